/*
 * Edits a species' names and its sub-class, order and family. The taxon lists are read once from
 * the reader. FPlaces records under which parent each taxon is placed and is read again for the
 * species on Load. When the sub-class or order chooser changes, the next level is offered only the
 * taxa that Fitting lets under it, so the three choosers narrow one another.
 */
#include "TNamesPage.h"

#include "TTaxonChooser.h"
#include "refdata/TRecordProblem.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesValidator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// FPlaces starts with the places read for id 0 until Load reads those of the species shown.
TNamesPage::TNamesPage(const TSpeciesReader& reader, QWidget* parent)
    : TEditPage(parent), FReader(reader), FPlaces(reader.Places(0)), FOrders(reader.Taxa(ltOrder)),
      FFamilies(reader.Taxa(ltFamily))
{
    setObjectName("NamesPage");
    LatinEd = new QLineEdit(this);
    LatinEd->setObjectName("LatinEd");
    LatinEd->setPlaceholderText(tr("Genus species (subspecies)"));
    CommonEd = new QLineEdit(this);
    CommonEd->setObjectName("CommonEd");
    // The table's sizes, kept as the names are typed rather than refused at OK.
    for (const auto& [edit, latin] : {std::pair{LatinEd, true}, std::pair{CommonEd, false}}) {
        edit->setMaxLength(TSpeciesValidator::SpeciesNameSize(latin));
        edit->setToolTip(tr("At most %1 characters").arg(edit->maxLength()));
    }
    setFocusProxy(LatinEd);
    SubClass = new TTaxonChooser("SubClass", false, this);
    Order = new TTaxonChooser("Order", true, this);
    Family = new TTaxonChooser("Family", true, this);
    SubClass->SetTaxa(reader.Taxa(ltSubClass));
    connect(SubClass, &TTaxonChooser::Changed, this, &TNamesPage::OfferOrders);
    connect(Order, &TTaxonChooser::Changed, this, &TNamesPage::OfferFamilies);
    // Fills the order list from the start; the family list is filled only by OfferFamilies or
    // Load.
    OfferOrders();

    auto* form = new QFormLayout(this);
    const auto addRow = [this, form](const QString& caption, QWidget* field, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(buddy);
        form->addRow(label, field);
    };
    addRow(tr("&Latin name:"), LatinEd, LatinEd);
    addRow(tr("Co&mmon name:"), CommonEd, CommonEd);
    addRow(tr("&Sub-class:"), SubClass, SubClass->Box());
    addRow(tr("O&rder:"), Order, Order->Box());
    addRow(tr("&Family:"), Family, Family->Box());
    auto* note = new QLabel(tr("The lists hold the orders of the sub-class chosen and the families "
                               "of the order chosen. Type the Latin name of one they do not hold "
                               "to add it there, with its common name beside."),
                            this);
    note->setWordWrap(true);
    form->addRow(note);
}

void TNamesPage::Load(const TSpeciesRecord& record)
{
    LatinEd->setText(record.Latin);
    CommonEd->setText(record.Common);
    // The species' own taxa go where it takes them.
    FPlaces = FReader.Places(record.Id);
    // Blocked so that setting a chooser does not run OfferOrders or OfferFamilies, which would
    // refill the next level without keeping the record's own taxon; each list is built here with
    // that taxon kept.
    const QSignalBlocker subClassBlocker(SubClass);
    const QSignalBlocker orderBlocker(Order);
    SubClass->SetTaxon(record.SubClass);
    Order->SetTaxa(Fitting(ltOrder, record.SubClass, record.Order));
    Order->SetTaxon(record.Order);
    Family->SetTaxa(Fitting(ltFamily, record.Order, record.Family));
    Family->SetTaxon(record.Family);
}

// A species saved before its taxa were checked may hold one under another parent: it stays
// listed, so that what was saved shows, and saving names the mismatch.
QList<TTaxon> TNamesPage::Fitting(TLevelType level, const TTaxon& parent, const TTaxon& keep) const
{
    const QList<TTaxon>& all = level == ltOrder ? FOrders : FFamilies;
    // Before a parent is chosen any child may be, and choosing the parent then sorts them.
    if (parent.IsNew() && parent.Latin.isEmpty())
        return all;
    // A new parent that has a Latin name has no id yet, so only unplaced taxa and keep fit under
    // it.
    QList<TTaxon> fitting;
    for (const TTaxon& taxon : all) {
        // 0 means that no species places the taxon yet. For example, with order 7 chosen, a family
        // placed under 7 or under 0 is offered, and one placed under 9 only if it is the record's
        // own family.
        const int placed = FPlaces.ParentOf(level, taxon.Id);
        if (placed == 0 || (placed == parent.Id && !parent.IsNew()) ||
            (taxon.Id == keep.Id && !keep.IsNew()))
            fitting << taxon;
    }
    return fitting;
}

void TNamesPage::OfferOrders()
{
    Order->Offer(Fitting(ltOrder, SubClass->Taxon()));
}

void TNamesPage::OfferFamilies()
{
    Family->Offer(Fitting(ltFamily, Order->Taxon()));
}

void TNamesPage::Store(TSpeciesRecord& record) const
{
    // simplified trims the ends and collapses inner runs of spaces, so "  Ursus   arctos " is
    // stored as "Ursus arctos".
    record.Latin = LatinEd->text().simplified();
    record.Common = CommonEd->text().simplified();
    record.SubClass = SubClass->Taxon();
    record.Order = Order->Taxon();
    record.Family = Family->Taxon();
}

bool TNamesPage::ShowProblem(const TRecordProblem& problem)
{
    QWidget* field = nullptr;
    switch (problem.Field) {
    case rfLatin:
        field = LatinEd;
        break;
    case rfCommon:
        field = CommonEd;
        break;
    case rfSubClass:
        // The focus goes to the chooser's box, the same control its label names.
        field = SubClass->Box();
        break;
    case rfOrder:
        field = Order->Box();
        break;
    case rfFamily:
        field = Family->Box();
        break;
    default:
        return false;
    }
    field->setFocus(Qt::OtherFocusReason);
    return true;
}
