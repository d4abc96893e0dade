/*
 * Lets the user pick one taxon from a combo box filled by SetTaxa or Offer and, when new names are
 * allowed, type a Latin name the list does not hold, with its common name in a line edit beside
 * it. Taxon reads the choice back through Listed, which matches the box's text against the list,
 * and otherwise builds a taxon with Id 0. Changed fires on each index change and, in an editable
 * box, on each edit. Offer blocks the box's signals while it refills, so listeners see a single
 * Changed.
 */
#include "TTaxonChooser.h"

#include "core/TEnterAccepts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

TTaxonChooser::TTaxonChooser(const QString& name, bool allowNew, QWidget* parent) : QWidget(parent)
{
    setObjectName(name + "Chooser");
    FBox = new QComboBox(this);
    FBox->setObjectName(name + "Cb");
    // Only a box that allows new names is editable, and NoInsert keeps typed text out of the list,
    // so a new name stays recognisable as new.
    FBox->setEditable(allowNew);
    FBox->setInsertPolicy(QComboBox::NoInsert);
    FBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 2 here against 1 for the common-name edit gives the box two thirds of the spare
    // width.
    row->addWidget(FBox, 2);
    connect(FBox, &QComboBox::currentIndexChanged, this, &TTaxonChooser::Changed);
    if (!allowNew)
        return;
    // FCommonEd exists only past this point, so the methods that touch it rely on the box being
    // editable only when it exists.
    TEnterAccepts::Install(FBox);
    FCommonEd = new QLineEdit(this);
    FCommonEd->setObjectName(name + "CommonEd");
    FCommonEd->setPlaceholderText(tr("Common name of a new one"));
    FCommonEd->setAccessibleName(tr("Common name of the new %1").arg(name.toLower()));
    row->addWidget(FCommonEd, 1);
    connect(FBox, &QComboBox::editTextChanged, this, &TTaxonChooser::TextChanged);
    connect(FBox, &QComboBox::editTextChanged, this, &TTaxonChooser::Changed);
    // Sets the edit's enabled state for the empty text the box starts with.
    TextChanged();
}

QString TTaxonChooser::ItemText(const TTaxon& taxon)
{
    // A taxon with Latin "Genus species" and common name "name" shows as "Genus species (name)";
    // an empty common name shows the Latin alone.
    return taxon.Common.isEmpty() ? taxon.Latin : taxon.Latin + " (" + taxon.Common + ")";
}

void TTaxonChooser::SetTaxa(const QList<TTaxon>& taxa)
{
    FTaxa = taxa;
    FBox->clear();
    for (const TTaxon& taxon : taxa)
        FBox->addItem(ItemText(taxon));
    FBox->setCurrentIndex(-1);
}

void TTaxonChooser::Offer(const QList<TTaxon>& taxa)
{
    // Read before SetTaxa clears the list, which would lose the choice.
    const TTaxon current = Taxon();
    // A typed new name is kept whatever the list holds; a listed taxon is kept only when the new
    // list has its Id.
    const bool keep =
        current.IsNew() ||
        std::any_of(taxa.begin(), taxa.end(), [&](const TTaxon& t) { return t.Id == current.Id; });
    {
        const QSignalBlocker blocker(FBox);
        SetTaxa(taxa);
        if (keep)
            SetTaxon(current);
    }
    if (FCommonEd)
        TextChanged();
    emit Changed();
}

void TTaxonChooser::SetTaxon(const TTaxon& taxon)
{
    for (int i = 0; i < FTaxa.size(); ++i) {
        // Id 0 never matches, so a new taxon falls through to the typed-name path below.
        if (taxon.Id != 0 && FTaxa.at(i).Id == taxon.Id) {
            FBox->setCurrentIndex(i);
            return;
        }
    }
    // In a box that is not editable, this leaves no taxon chosen.
    FBox->setCurrentIndex(-1);
    if (!FBox->isEditable())
        return;
    FBox->setEditText(taxon.Latin);
    FCommonEd->setText(taxon.Common);
}

const TTaxon* TTaxonChooser::Listed() const
{
    if (!FBox->isEditable())
        return FBox->currentIndex() >= 0 ? &FTaxa.at(FBox->currentIndex()) : nullptr;
    // Text counts as listed when it equals the shown item text or, ignoring case, the Latin name
    // alone, so typing a listed Latin name picks that taxon rather than naming a new one.
    const QString text = FBox->currentText().trimmed();
    for (const TTaxon& taxon : FTaxa)
        if (text == ItemText(taxon) || text.compare(taxon.Latin, Qt::CaseInsensitive) == 0)
            return &taxon;
    return nullptr;
}

TTaxon TTaxonChooser::Taxon() const
{
    if (const TTaxon* listed = Listed())
        return *listed;
    if (!FBox->isEditable())
        return {};
    // Id 0 marks the taxon as new; text that is blank after trimming gives an empty Latin name.
    return {0, FBox->currentText().trimmed(), FCommonEd->text().trimmed()};
}

// The common-name box serves only a taxon that is not listed yet.
void TTaxonChooser::TextChanged()
{
    // Whitespace alone counts as empty, so the common-name edit stays disabled.
    const bool isNew = !FBox->currentText().trimmed().isEmpty() && !Listed();
    FCommonEd->setEnabled(isNew);
}
