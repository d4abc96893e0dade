/*
 * Lets the user tick species of the group in a searchable list and shows, in a text browser, the
 * table of their differences followed by how each ticked species is told from the rest of the
 * group. Initialise must run before use: it builds the diagnoser, fills the list with its signals
 * blocked, then ticks the starting species. Each tick or untick reaches SpeciesListChange through
 * itemChanged, which keeps FChosen in ticking order and rebuilds the document in RefreshTable.
 * Copy and Print both work on that same document.
 */
#include "TDifferencesForm.h"

#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "core/TSpeciesDifferences.h"
#include "core/TSpeciesList.h"
#include "data/TServer.h"
#include "data/TTreeDefnServer.h"
#include "keygen/TGroupDiagnoser.h"
#include "looksrc/TDifferencesReport.h"
#include "platform/THelpViewer.h"
#include "printsrc/TDocumentClipboard.h"
#include "printsrc/TPrintExpForm.h"
#include "settings/TIniFiler.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

TDifferencesForm::TDifferencesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("DifferencesForm");
    setWindowTitle("Differences between species");
    // HelpBnClick reads this property back, so the help topic is set in this one place.
    setProperty("helpContext", cHelpDifferences);

    auto* chooser = new QWidget(this);
    FindEd = new QLineEdit(chooser);
    FindEd->setObjectName("FindEd");
    FindEd->setPlaceholderText("Type part of a name");
    FindEd->setClearButtonEnabled(true);
    auto* findLbl = new QLabel("&Find:", chooser);
    findLbl->setBuddy(FindEd);
    SpeciesList = new QListWidget(chooser);
    SpeciesList->setObjectName("SpeciesList");
    auto* listLbl = new QLabel("&Species to compare (two to five):", chooser);
    listLbl->setBuddy(SpeciesList);
    auto* find = new QHBoxLayout;
    find->addWidget(findLbl);
    find->addWidget(FindEd, 1);
    auto* left = new QVBoxLayout(chooser);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(find);
    left->addWidget(listLbl);
    left->addWidget(SpeciesList, 1);

    TableView = new QTextBrowser(this);
    TableView->setObjectName("TableView");
    // Tab moves focus out of the browser rather than stopping in it, so the tab order set below
    // holds.
    TableView->setTabChangesFocus(true);
    // A narrow column breaks between words, never inside a feature's or a species' name; the
    // table scrolls sideways instead. The printed copy keeps the same rule.
    TableView->setWordWrapMode(QTextOption::WordWrap);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(chooser);
    split->addWidget(TableView);
    split->setStretchFactor(1, 1);
    // These are only the starting widths; when the dialog is widened, only the table grows, by its
    // stretch factor.
    split->setSizes({260, 560});

    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName("StatusLbl");
    CloseBn = new QPushButton("&Close", this);
    CloseBn->setObjectName("CloseBn");
    // Enter closes the dialog. Copy and Print are kept from becoming the default button when they
    // take focus.
    CloseBn->setDefault(true);
    HelpBn = new QPushButton("&Help", this);
    HelpBn->setObjectName("HelpBn");
    CopyBn = new QPushButton("C&opy", this);
    CopyBn->setObjectName("CopyBn");
    CopyBn->setAutoDefault(false);
    PrintBn = new QPushButton("&Print...", this);
    PrintBn->setObjectName("PrintBn");
    PrintBn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addWidget(StatusLbl, 1);
    buttons->addWidget(CopyBn);
    buttons->addWidget(PrintBn);
    buttons->addWidget(CloseBn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(860, 520);

    setTabOrder(FindEd, SpeciesList);
    setTabOrder(SpeciesList, TableView);
    setTabOrder(TableView, HelpBn);
    setTabOrder(HelpBn, CopyBn);
    setTabOrder(CopyBn, PrintBn);
    setTabOrder(PrintBn, CloseBn);

    connect(FindEd, &QLineEdit::textChanged, this, &TDifferencesForm::FindEdChange);
    // itemChanged fires on every change to an item, a tick included, so both Tick and the user's
    // clicks end in SpeciesListChange. Code that edits items without meaning a tick blocks the
    // list's signals, as FillSpecies does.
    connect(SpeciesList, &QListWidget::itemChanged, this, &TDifferencesForm::SpeciesListChange);
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBn, &QPushButton::clicked, this, &TDifferencesForm::HelpBnClick);
    connect(CopyBn, &QPushButton::clicked, this, &TDifferencesForm::CopyBnClick);
    connect(PrintBn, &QPushButton::clicked, this, &TDifferencesForm::PrintBnClick);
}

TDifferencesForm::~TDifferencesForm() = default;

void TDifferencesForm::Initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer)
{
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    // The diagnoser must exist before the ticks below: each tick reaches RefreshTable through
    // itemChanged, and so WriteDiagnoses, which uses it.
    FDiagnoser = std::make_unique<TGroupDiagnoser>(treeDefnServer->GetServer()->Session(),
                                                   *treeDefnServer->GetDefn());
    FillSpecies();
    // Each Tick refreshes the table on its own. The last RefreshTable covers the case where no
    // species starts ticked, so the prompt and the disabled buttons still show.
    for (int id : StartingSpecies())
        Tick(id, true);
    RefreshTable();
}

// Without a search every species is in play, and ticking them all would say nothing.
std::vector<int> TDifferencesForm::StartingSpecies() const
{
    const TSpeciesList& species = *FTreeDefnServer->GetSpeciesList();
    std::vector<int> starting;
    // A selection that is not a species adds nothing here.
    if (FIniFiler->GetSelectLevel() == ltSpecies)
        starting.push_back(FIniFiler->GetSelectId());
    std::vector<int> matching;
    for (int i = 0; i < species.Count(); ++i)
        if (!species.GetHiddenIndex(i))
            matching.push_back(species.GetId(i));
    // Example: in a group of 40, a search that leaves 3 shown gives those 3, the selected species
    // first and not repeated. A search that leaves all 40, fewer than cMinSpecies or more than
    // cMaxSpecies gives only the selected species. An empty group counts as all shown.
    const int count = int(matching.size());
    if (count == species.Count() || count < TSpeciesDifferences::cMinSpecies ||
        count > TSpeciesDifferences::cMaxSpecies)
        return starting;
    // The cap matters when the selected species is itself hidden: it takes a slot, so the last
    // shown species may be left out.
    for (int id : matching)
        if (int(starting.size()) < TSpeciesDifferences::cMaxSpecies &&
            std::find(starting.begin(), starting.end(), id) == starting.end())
            starting.push_back(id);
    return starting;
}

// Every species of the group by name, those the search leaves first; the others are greyed.
void TDifferencesForm::FillSpecies()
{
    // Signals stay blocked until the function ends, so setting the check states below never
    // reaches SpeciesListChange and FChosen is left alone.
    const QSignalBlocker quiet(SpeciesList);
    SpeciesList->clear();
    const TSpeciesList& species = *FTreeDefnServer->GetSpeciesList();
    for (int i = 0; i < species.Count(); ++i) {
        auto* item = new QListWidgetItem(species.GetName(i), SpeciesList);
        item->setData(Qt::UserRole, species.GetId(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Hidden species are drawn in the disabled text colour but stay checkable.
        if (species.GetHiddenIndex(i))
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QListWidgetItem*> items;
    // The items are taken out, sorted and put back, so the order can put shown species before
    // hidden ones and compare names with a case-insensitive collator.
    while (SpeciesList->count() > 0)
        items << SpeciesList->takeItem(0);
    const auto excluded = [&species](const QListWidgetItem* item) {
        return species.GetHiddenId(item->data(Qt::UserRole).toInt());
    };
    // Example: a hidden "Abies" and a shown "Pinus" sort as Pinus, Abies, since excluded(b) is
    // true when only b is hidden. The stable sort keeps the group's order among names the collator
    // finds equal.
    std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) {
        if (excluded(a) != excluded(b))
            return excluded(b);
        return collator.compare(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : items)
        SpeciesList->addItem(item);
    // The first row becomes current, so keyboard movement starts from the top of the list.
    if (SpeciesList->count() > 0)
        SpeciesList->setCurrentRow(0);
}

QListWidgetItem* TDifferencesForm::itemOf(int id) const
{
    // A linear search on the id kept in Qt::UserRole. Rows that the find box has hidden are still
    // found.
    for (int row = 0; row < SpeciesList->count(); ++row)
        if (SpeciesList->item(row)->data(Qt::UserRole).toInt() == id)
            return SpeciesList->item(row);
    return nullptr;
}

bool TDifferencesForm::Tick(int id, bool ticked)
{
    QListWidgetItem* item = itemOf(id);
    if (!item)
        return false;
    // This emits itemChanged, so SpeciesListChange may accept the tick or undo it.
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // The state is read back after the handler has run: a sixth tick that SpeciesListChange undid
    // returns false.
    return (item->checkState() == Qt::Checked) == ticked;
}

void TDifferencesForm::FindEdChange(const QString& text)
{
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < SpeciesList->count(); ++row) {
        QListWidgetItem* item = SpeciesList->item(row);
        // A blank search is contained in every name, so it shows every row. Hiding a row leaves
        // its tick and FChosen as they are.
        const bool shown = item->text().contains(text.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // When nothing matches, the current item stays where it was.
    if (first)
        SpeciesList->setCurrentItem(first);
}

// A sixth tick is refused: the table has room for five species.
void TDifferencesForm::SpeciesListChange(QListWidgetItem* item)
{
    const int id = item->data(Qt::UserRole).toInt();
    const auto at = std::find(FChosen.begin(), FChosen.end(), id);
    const bool ticked = item->checkState() == Qt::Checked;
    // itemChanged also fires for changes other than the check state. The two tests act only when
    // the tick and FChosen disagree, so such a signal just redraws the table.
    if (ticked && at == FChosen.end()) {
        if (int(FChosen.size()) >= TSpeciesDifferences::cMaxSpecies) {
            // The signals are blocked so that the undo does not come back here as an untick;
            // FChosen never held this id.
            const QSignalBlocker quiet(SpeciesList);
            item->setCheckState(Qt::Unchecked);
            StatusLbl->setText(QStringLiteral("At most %1 species: untick one first.")
                                   .arg(TSpeciesDifferences::cMaxSpecies));
            return;
        }
        FChosen.push_back(id);
    } else if (!ticked && at != FChosen.end()) {
        // Unticking removes that species' column; the other columns keep their order.
        FChosen.erase(at);
    }
    RefreshTable();
}

void TDifferencesForm::RefreshTable()
{
    const int count = int(FChosen.size());
    // Only a table is worth copying or printing.
    CopyBn->setEnabled(count >= TSpeciesDifferences::cMinSpecies);
    PrintBn->setEnabled(count >= TSpeciesDifferences::cMinSpecies);
    // Example: with one species ticked and a cMinSpecies of two, the status reads "Tick 1 more
    // species to compare."
    StatusLbl->setText(count < TSpeciesDifferences::cMinSpecies
                           ? QStringLiteral("Tick %1 more species to compare.")
                                 .arg(TSpeciesDifferences::cMinSpecies - count)
                           : QStringLiteral("%1 species compared.").arg(count));
    std::vector<const TSpeciesItem*> species;
    for (int id : FChosen)
        species.push_back(FTreeDefnServer->GetSpeciesList()->Find(id));
    try {
        // setHtml replaces the whole document, so the diagnoses from an earlier refresh do not
        // pile up under the prompt.
        if (count < TSpeciesDifferences::cMinSpecies)
            TableView->setHtml(QStringLiteral("<p>Tick two to five species in the list to see "
                                              "the features on which their records differ.</p>"));
        else
            TDifferencesReport::Build(*TableView->document(), *FTreeDefnServer->DefnStrings(),
                                      species, FIniFiler->FComName);
        // One species ticked is already told from the others.
        WriteDiagnoses();
    } catch (const std::exception& e) {
        // A standard exception from building the report is shown in a dialog, prefixed with where
        // it came from, instead of escaping the slot.
        ErrorDlg(QStringLiteral("TDifferencesForm.RefreshTable\r\n") + QString::fromUtf8(e.what()));
    }
}

void TDifferencesForm::WriteDiagnoses()
{
    if (FChosen.empty())
        return;
    QTextDocument& document = *TableView->document();
    const TSpeciesList& group = *FTreeDefnServer->GetSpeciesList();
    // The weight is set to normal explicitly, so text inserted after a bold name does not carry
    // the bold on.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCursor cursor(&document);
    // Appended at the end, after whatever RefreshTable put in, so the diagnoses go under the table
    // or under the prompt.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), bold);
    cursor.insertText(QStringLiteral("How to tell each from the rest of the group"), bold);
    for (int id : FChosen) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), plain);
        // Each species gets its own block: its name in bold, then the diagnoser's text in the
        // plain format.
        cursor.insertText(TDifferencesReport::SpeciesName(*group.Find(id), FIniFiler->FComName),
                          bold);
        FDiagnoser->Write(document, group, id, plain);
    }
}

void TDifferencesForm::CopyBnClick()
{
    // Copies the whole document, including the diagnoses under the table.
    TDocumentClipboard::Copy(*TableView->document());
    StatusLbl->setText(QStringLiteral("The table is on the clipboard."));
}

void TDifferencesForm::PrintBnClick()
{
    try {
        // Only EVelloraError is caught here; any other exception from printing propagates to the
        // caller.
        TPrintExpForm report(this);
        report.initialise(FIniFiler);
        report.SetNames(QStringLiteral("Vellora species differences"),
                        QStringLiteral("Print species differences"));
        report.Print(*TableView->document());
    } catch (const EVelloraError& e) {
        ErrorDlg(QStringLiteral("TDifferencesForm.Print\r\n") + e.message());
    }
}

void TDifferencesForm::HelpBnClick()
{
    THelpViewer::ShowHelp(property("helpContext").toInt(), this);
}
