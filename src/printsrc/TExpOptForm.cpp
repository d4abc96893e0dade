/*
 * A dialog that builds a species report, then prints, previews, saves it as RTF or copies it. The
 * user fills DstList with the chosen species and ticks the sections to include. RunAction copies
 * the chosen ids into FIntList. Build then walks the species tree from its root through GetChild,
 * GoDown and GetSpecies, writing each chosen species once and removing it from FIntList. An
 * emptied FIntList ends the walk early, which is how Cancel stops it, since the walk keeps
 * processing events and FBusy keeps a second action out meanwhile.
 */
#include "TExpOptForm.h"

#include "TDocumentClipboard.h"
#include "TPrintDefnServer.h"
#include "TPrintExpForm.h"
#include "TReportPage.h"
#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/TDefn.h"
#include "core/Vocabulary.h"
#include "data/TDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/TListSelection.h"
#include "globalsrc/TOverrideCursor.h"
#include "platform/THelpViewer.h"
#include "platform/TRtfDocumentWriter.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {
const QString cTitle = QStringLiteral("Vellora species report ");
const QString cClosingNotice =
    QStringLiteral("Produced with Vellora, a key to Australian mammals by their hair. Check an "
                   "identification against reference samples before relying on it.");

// An empty family leaves the family unset, so the document's default font, Arial from the
// constructor, shows through. The colour is set to black explicitly.
QTextCharFormat LineFormat(const QString& family, qreal points, bool bold)
{
    QTextCharFormat format;
    if (!family.isEmpty())
        format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(Qt::black);
    return format;
}

// Writes a line where the cursor stands, at the start of the document's last, empty line.
void AddLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // insertBlock ends the line and gives the new line a plain 12-point format, so the next text
    // does not carry on in this line's size or weight.
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), LineFormat(QString(), 12, false));
}

void AddEmptyLine(QTextCursor& cursor)
{
    AddLine(cursor, QString(), LineFormat(QString(), 12, false));
}

// The species id that FillList stored with the item.
int IdOf(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toInt();
}

QPushButton* TransferButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    // Sized to "M>>M" plus a margin, so all four transfer buttons are equally wide whatever their
    // text.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("M>>M")) + 16);
    return button;
}
} // namespace

// FRichEdit holds the report between building it and the action that uses it; the dialog owns it.
TExpOptForm::TExpOptForm(QWidget* parent)
    : QDialog(parent), FRichEdit(std::make_unique<QTextDocument>()),
      FIntList(TIniFiler::SortedIntList())
{
    setObjectName("ExpOptForm");
    setWindowTitle("Print and save species information");
    setProperty("helpContext", cHelpPrint);
    FRichEdit->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    // Tabs every half inch, as word processors set them, so that the title's date stays on
    // the title's line on the page as in the saved file.
    QTextOption tabs = FRichEdit->defaultTextOption();
    // 48 pixels are half an inch at 96 pixels per inch.
    tabs.setTabStopDistance(48);
    FRichEdit->setDefaultTextOption(tabs);
    buildLayout();
}

TExpOptForm::~TExpOptForm()
{
    // Exists only once initialise has run; its data sets are closed when the dialog goes.
    if (FPrintDefnServer)
        FPrintDefnServer->CloseDataSets();
}

QWidget* TExpOptForm::actionRow(QPushButton* button, const QString& label, QLabel** labelOut)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each action button gets the width of "Clipboard" plus 32, so the column of buttons lines up.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Clipboard")) +
                            32);
    auto* text = new QLabel(label, row);
    layout->addWidget(button);
    layout->addWidget(text, 1);
    // Hands the label back when asked, for the Done row whose text EnableButtons changes.
    if (labelOut)
        *labelOut = text;
    return row;
}

void TExpOptForm::buildLayout()
{
    ChooseRg = new QGroupBox("Choose the species to print or save", this);
    SelectedRb = new QRadioButton("&Only the currently selected species", ChooseRg);
    VisibleRb = new QRadioButton("&All species visible in the Species Explorer", ChooseRg);
    SelectedRb->setChecked(true);
    auto* choose = new QButtonGroup(ChooseRg);
    choose->addButton(SelectedRb, 0);
    choose->addButton(VisibleRb, 1);
    auto* chooseLayout = new QVBoxLayout(ChooseRg);
    chooseLayout->addWidget(SelectedRb);
    chooseLayout->addWidget(VisibleRb);

    GroupBox1 = new QGroupBox("Options", this);
    NotesCb = new QCheckBox("Include the default &notes", GroupBox1);
    NotesCb->setChecked(true);
    UserCb = new QCheckBox("Include your &user notes", GroupBox1);
    HairCb = new QCheckBox("&Include the hair characteristics", GroupBox1);
    HairCb->setChecked(true);
    DiagnosisCb = new QCheckBox("Include how to &tell each species apart", GroupBox1);
    auto* optionsLayout = new QVBoxLayout(GroupBox1);
    for (QCheckBox* option : {NotesCb, UserCb, HairCb, DiagnosisCb})
        optionsLayout->addWidget(option);

    GroupBox2 = new QGroupBox("Change the chosen species", this);
    SrcLabel = new QLabel("A&vailable species:", GroupBox2);
    DstLabel = new QLabel("&Species chosen:", GroupBox2);
    SrcList = new QListWidget(GroupBox2);
    DstList = new QListWidget(GroupBox2);
    for (QListWidget* list : {SrcList, DstList}) {
        // Both lists sort themselves by name, so items moved in land in alphabetical place.
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(200, 220);
    }
    SrcLabel->setBuddy(SrcList);
    DstLabel->setBuddy(DstList);
    IncludeBtn = TransferButton(">", "Add the selected species to those chosen", GroupBox2);
    IncAllBtn = TransferButton(">>", "Choose every available species", GroupBox2);
    ExcludeBtn = TransferButton("<", "Take the selected species out of those chosen", GroupBox2);
    ExAllBtn = TransferButton("<<", "Take every species out of those chosen", GroupBox2);
    auto* transfer = new QVBoxLayout;
    transfer->addStretch();
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        transfer->addWidget(button);
    transfer->addStretch();
    auto* lists = new QGridLayout(GroupBox2);
    lists->addWidget(SrcLabel, 0, 0);
    lists->addWidget(DstLabel, 0, 2);
    lists->addWidget(SrcList, 1, 0);
    lists->addLayout(transfer, 1, 1);
    lists->addWidget(DstList, 1, 2);

    PrintBn = new QPushButton("&Print", this);
    PreviewBn = new QPushButton("P&review", this);
    FileBn = new QPushButton("&File", this);
    ClipBn = new QPushButton("&Clipboard", this);
    HelpBn = new QPushButton("&Help", this);
    DoneBn = new QPushButton("&Done", this);
    DoneBn->setDefault(true);
    auto* actions = new QVBoxLayout;
    actions->addWidget(actionRow(PrintBn, "Print "));
    actions->addWidget(actionRow(PreviewBn, "Print preview"));
    actions->addWidget(actionRow(FileBn, "Save to file"));
    actions->addWidget(actionRow(ClipBn, "Save to clipboard"));
    actions->addWidget(actionRow(HelpBn, "Help on this dialog"));
    actions->addStretch();
    actions->addWidget(actionRow(DoneBn, "Close this dialog", &DoneLabel));
    // Made wide enough for the busy text from the start, so the column does not widen when work
    // begins.
    DoneLabel->setMinimumWidth(DoneLabel->fontMetrics().horizontalAdvance("Cancel this operation"));

    ProgressLabel = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    // The room for the progress is kept while it is hidden, so the dialog does not jump.
    for (QWidget* progress : std::initializer_list<QWidget*>{ProgressLabel, ProgressBar}) {
        QSizePolicy policy = progress->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        progress->setSizePolicy(policy);
        progress->hide();
    }

    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(ChooseRg, 3);
    top->addWidget(GroupBox1, 2);
    left->addLayout(top);
    left->addWidget(GroupBox2, 1);
    left->addWidget(ProgressLabel);
    left->addWidget(ProgressBar);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(8);
    layout->addLayout(actions);

    const QList<QWidget*> order = {SelectedRb,  VisibleRb, NotesCb,    UserCb,    HairCb,
                                   DiagnosisCb, SrcList,   IncludeBtn, IncAllBtn, ExcludeBtn,
                                   ExAllBtn,    DstList,   PrintBn,    PreviewBn, FileBn,
                                   ClipBn,      HelpBn,    DoneBn};
    // Chains the tab order in pairs, each widget to the next one in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(choose, &QButtonGroup::idClicked, this, [this] { ChooseRgClick(); });
    connect(IncludeBtn, &QPushButton::clicked, this, &TExpOptForm::IncludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &TExpOptForm::IncAllBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TExpOptForm::ExcludeBtnClick);
    connect(ExAllBtn, &QPushButton::clicked, this, &TExpOptForm::ExAllBtnClick);
    // The double-clicked item is not passed on; the slots act on the current selection.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &TExpOptForm::IncludeBtnClick);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &TExpOptForm::ExcludeBtnClick);
    connect(PrintBn, &QPushButton::clicked, this, [this] { RunAction(acPrint); });
    connect(PreviewBn, &QPushButton::clicked, this, [this] { RunAction(acPreview); });
    connect(FileBn, &QPushButton::clicked, this, [this] { RunAction(acFile); });
    connect(ClipBn, &QPushButton::clicked, this, [this] { RunAction(acClipboard); });
    connect(HelpBn, &QPushButton::clicked, this, &TExpOptForm::HelpBnClick);
    connect(DoneBn, &QPushButton::clicked, this, &TExpOptForm::DoneBnClick);
}

void TExpOptForm::initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer,
                             TDefnServer* defnServer, TSppTreeView* treeView)
{
    FiniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    FDefnServer = defnServer;
    FTreeView = treeView;
    // The options are the user's choice from the last report on.
    const struct
    {
        QCheckBox* box;
        bool& setting;
    } options[] = {{NotesCb, iniFiler->FReportNotes},
                   {UserCb, iniFiler->FReportUserNotes},
                   {HairCb, iniFiler->FReportHair},
                   {DiagnosisCb, iniFiler->FReportDiagnosis}};
    // Each box is set from its setting before being connected, then each toggle writes straight
    // into the ini filer. The write goes through a reference, so iniFiler has to outlive the
    // dialog.
    for (const auto& option : options) {
        option.box->setChecked(option.setting);
        connect(option.box, &QCheckBox::toggled, this,
                [&setting = option.setting](bool on) { setting = on; });
    }
    SrcList->setFont(iniFiler->FStdFont);
    DstList->setFont(iniFiler->FStdFont);
    // Made here, so a dialog that was never initialised has none and the destructor skips it.
    FPrintDefnServer = std::make_unique<TPrintDefnServer>();
    FPrintDefnServer->initialise(treeDefnServer->MainForm(), iniFiler, defnServer);
    // The available list is filled unfiltered; ChooseRgClick then fills the chosen list as the
    // radio buttons say.
    FillList(SrcList, false);
    ChooseRgClick();
}

void TExpOptForm::FillList(QListWidget* list, bool selectedOnly)
{
    QList<TSpeciesName> names;
    FPrintDefnServer->FillListBox(names, FiniFiler->FSpecIds, selectedOnly);
    list->clear();
    for (const TSpeciesName& name : names) {
        auto* item = new QListWidgetItem(name.Name);
        // The id rides under Qt::UserRole, where IdOf reads it back and item clones carry it
        // along.
        item->setData(Qt::UserRole, name.Id);
        list->addItem(item);
    }
}

void TExpOptForm::ChooseRgClick()
{
    // Refills the chosen list from scratch, dropping any changes made by hand.
    FillList(DstList, SelectedRb->isChecked());
    SetButtons();
}

void TExpOptForm::SetButtons()
{
    // The transfer buttons follow what the lists hold, not what is selected in them.
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

void TExpOptForm::IncludeBtnClick()
{
    // The chosen ids are collected first, so a species is never listed twice. With 3 and 7 chosen,
    // selecting 7 and 9 adds only 9.
    QList<int> chosen;
    for (int row = 0; row < DstList->count(); ++row)
        chosen << IdOf(DstList->item(row));
    for (const QListWidgetItem* item : SrcList->selectedItems()) {
        if (!chosen.contains(IdOf(item))) {
            DstList->addItem(item->clone());
            chosen << IdOf(item);
        }
    }
    // Keeps a selection in the source list, at the first row that was selected.
    TListSelection::Reselect(SrcList, TListSelection::FirstSelected(SrcList));
    SetButtons();
}

void TExpOptForm::IncAllBtnClick()
{
    // Replaces the chosen list with copies of every available item rather than merging.
    DstList->clear();
    for (int row = 0; row < SrcList->count(); ++row)
        DstList->addItem(SrcList->item(row)->clone());
    TListSelection::Reselect(SrcList, 0);
    SetButtons();
}

void TExpOptForm::ExcludeBtnClick()
{
    // The first selected row is taken before deletion, so the selection can return near the
    // removed rows. Deleting an item also removes it from its list.
    const int first = TListSelection::FirstSelected(DstList);
    qDeleteAll(DstList->selectedItems());
    TListSelection::Reselect(DstList, first);
    SetButtons();
}

void TExpOptForm::ExAllBtnClick()
{
    DstList->clear();
    SetButtons();
}

void TExpOptForm::EnableButtons(bool idle)
{
    // Starting work clears any earlier cancel, so a past Cancel cannot stop this run.
    FBusy = !idle;
    if (!idle)
        FCancel = false;
    for (QPushButton* button : {PrintBn, PreviewBn, FileBn, ClipBn})
        button->setEnabled(idle);
    DoneBn->setText(idle ? QStringLiteral("&Done") : QStringLiteral("&Cancel"));
    DoneLabel->setText(idle ? QStringLiteral("Close this dialog")
                            : QStringLiteral("Cancel this operation"));
    ProgressLabel->setVisible(!idle);
    ProgressBar->setVisible(!idle);
    if (!idle) {
        ProgressLabel->clear();
        // A range of 0 to 0 shows a busy bar until FillRichEdit sets the real count.
        ProgressBar->setRange(0, 0);
        // Focus goes to the button that now reads Cancel, so the keyboard reaches it directly.
        DoneBn->setFocus();
    }
}

void TExpOptForm::RunAction(TAction action)
{
    // The report is built while events are processed, so without this check a click on another
    // action would start a second run inside the first.
    if (FBusy)
        return;
    EnableButtons(false);
    try {
        // FIntList is refilled from the chosen list on every run, since the walk empties it;
        // nothing happens when no species is chosen.
        FIntList.ClearList();
        for (int row = 0; row < DstList->count(); ++row)
            FIntList.AddInt(IdOf(DstList->item(row)));
        if (FIntList.Count() > 0) {
            if (action == acFile)
                SaveToFile();
            else if (action == acClipboard)
                CopyToClipboard();
            else
                PrintOrPreview(action == acPreview);
        }
    } catch (const EVelloraError& error) {
        EnableButtons(true);
        // Errors from any of the actions arrive here and are shown with the print help topic.
        ErrorDlg(error.message(), cHelpPrint);
    }
    EnableButtons(true);
}

// Builds the report, with the hourglass shown; false when the user cancelled it.
bool TExpOptForm::Build()
{
    {
        // The wait cursor is restored at the end of this block, before events are processed.
        const TOverrideCursor wait(Qt::WaitCursor);
        FillRichEdit();
    }
    // Lets a queued Cancel click run before the result is judged.
    QApplication::processEvents();
    return !FCancel;
}

void TExpOptForm::SaveToFile()
{
    QFileDialog dialog(this, QStringLiteral("Save species descriptions"),
                       FiniFiler->GetExportDir());
    dialog.setObjectName("SaveDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    dialog.setNameFilter(QStringLiteral("Rich Text Format (*.rtf *.RTF)"));
    dialog.selectFile(QStringLiteral("Vellora.rtf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The report is built only after a file is chosen, so declining the dialog costs no work.
    if (!Build())
        return;
    const TOverrideCursor wait(Qt::WaitCursor);
    WriteFileAtomic(dialog.selectedFiles().constFirst(),
                    TRtfDocumentWriter::Write(*FRichEdit, TReportPage::Default()),
                    QStringLiteral("TExpOptForm.FileBnClick"));
}

void TExpOptForm::CopyToClipboard()
{
    if (Build())
        TDocumentClipboard::Copy(*FRichEdit);
}

void TExpOptForm::PrintOrPreview(bool preview)
{
    if (!Build())
        return;
    try {
        TPrintExpForm report(this);
        report.initialise(FiniFiler);
        if (preview)
            report.Preview(*FRichEdit, QStringLiteral("Export species data"));
        else
            report.Print(*FRichEdit);
    } catch (const EVelloraError& error) {
        // Failures in the report window are raised again with this method's name in front, for
        // RunAction to show.
        throw EVelloraError(QStringLiteral("TExpOptForm.Print\r\n") + error.message());
    }
}

void TExpOptForm::DoneBnClick()
{
    // Emptying FIntList makes the tree walk stop at its next check, and FCancel makes Build report
    // the cancel. While work runs, the dialog stays open, so Done acts as Cancel.
    FIntList.ClearList();
    FCancel = true;
    if (!FBusy)
        accept();
}

void TExpOptForm::reject()
{
    // Escape during work cancels the work instead of closing the dialog under the running walk.
    if (FBusy) {
        DoneBnClick();
        return;
    }
    QDialog::reject();
}

void TExpOptForm::closeEvent(QCloseEvent* event)
{
    if (FBusy) {
        DoneBnClick();
        // The close is ignored while busy; the cancel ends the work, and the user can then close
        // again.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TExpOptForm::HelpBnClick()
{
    THelpViewer::ShowTopic(FiniFiler->GetHelpFile(), cHelpPrint, this);
}

void TExpOptForm::keyPressEvent(QKeyEvent* event)
{
    // F1 on its own opens the help topic; with any modifier the key goes to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpBnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TExpOptForm::FillRichEdit()
{
    FRichEdit->clear();
    if (FIntList.Count() == 0)
        return;
    // FChosen keeps the starting count, because FIntList shrinks as species are written and
    // progress is the difference.
    FChosen = FIntList.Count();
    ProgressBar->setRange(0, FChosen);
    ShowProgress();
    QTextCursor cursor(FRichEdit.get());
    WriteTitle(cursor);
    AddEmptyLine(cursor);
    const TSppTreeModel& model = *FTreeView->Model();
    // Each root child starts a heading "(Subclass: " plus its text. Lower groups add ", " with the
    // level name, ": " and their text, and GetChild closes it with ")". The result reads like
    // "(Subclass: A, <level>: B)".
    for (const int root : model.Node(TSppTreeModel::cRoot).Children) {
        QApplication::processEvents();
        if (FIntList.Count() == 0)
            break;
        GetChild(root, QStringLiteral("(Subclass: ") + model.Node(root).Text);
    }
    // Species were appended through other cursors meanwhile, so this cursor is moved to the end
    // before the closing notice.
    cursor.movePosition(QTextCursor::End);
    AddEmptyLine(cursor);
    cursor.insertText(cClosingNotice, LineFormat(QStringLiteral("Arial"), 8, false));
}

// The title in large type, then the date in small type after tabs that push it to the right.
void TExpOptForm::WriteTitle(QTextCursor& cursor) const
{
    // The title line is left open, so the date follows on the same line, and AddLine then ends it.
    cursor.insertText(cTitle, LineFormat(QStringLiteral("Times New Roman"), 24, true));
    AddLine(cursor,
            QStringLiteral("\t\t\t\t") +
                QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
            LineFormat(QStringLiteral("Arial"), 10, false));
}

// Every species of a sibling list is written by the first call for that list, so the later
// species of the list are passed over rather than walked again.
void TExpOptForm::GoDown(const std::vector<int>& nodes, const QString& prefix)
{
    const TSppTreeModel& model = *FTreeView->Model();
    bool speciesDone = false;
    // Suppose the children are species A, species B and a group C. GetChild(A) writes A and, if
    // chosen, B through GetSpecies; B is then passed over, and C is walked with its level and text
    // added to the heading.
    for (const int node : nodes) {
        QApplication::processEvents();
        if (FIntList.Count() == 0)
            return;
        const TSppTreeNode& item = model.Node(node);
        if (item.Children.empty()) {
            if (!speciesDone)
                GetChild(node, prefix);
            speciesDone = true;
            continue;
        }
        GetChild(node, prefix + QStringLiteral(", ") +
                           FDefnServer->GetDefn()->LevelToName(item.Data.FLevel) +
                           QStringLiteral(": ") + item.Text);
    }
}

// A group is walked child by child. A leaf starts GetSpecies at its own place among its parent's
// children, so only it and the siblings after it are written, under the heading closed with ')'.
void TExpOptForm::GetChild(int node, const QString& text)
{
    const TSppTreeModel& model = *FTreeView->Model();
    const TSppTreeNode& item = model.Node(node);
    if (!item.Children.empty()) {
        GoDown(item.Children, text);
        return;
    }
    const std::vector<int>& siblings = model.Node(item.Parent).Children;
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    GetSpecies(siblings, size_t(at - siblings.begin()), text + ')');
}

void TExpOptForm::GetSpecies(const std::vector<int>& siblings, size_t from, const QString& heading)
{
    const TSppTreeModel& model = *FTreeView->Model();
    QTextCursor cursor(FRichEdit.get());
    bool headingPrinted = false;
    // Walks from the given place to the end of the siblings, stopping once FIntList is empty. A
    // node counts only when it is at species level and still in FIntList.
    for (size_t i = from; i < siblings.size() && FIntList.Count() > 0; ++i) {
        const THwNodeData& data = model.Node(siblings[i]).Data;
        const int index = data.FLevel == ltSpecies ? FIntList.InList(data.FId) : -1;
        if (index < 0)
            continue;
        cursor.movePosition(QTextCursor::End);
        AddEmptyLine(cursor);
        // The heading goes in before the first species found, so a group with no chosen species
        // leaves no heading.
        if (!headingPrinted)
            AddLine(cursor, heading, LineFormat(QString(), 10, true));
        headingPrinted = true;
        // Removing the id means the species is written once however often the walk meets it, and
        // the shrinking count drives both the progress and the early stop.
        FIntList.RemoveIndex(index);
        // The print server appends the species' description to the report, with the sections the
        // check boxes ask for.
        FPrintDefnServer->GetData(data.FId, *FRichEdit,
                                  {.notes = NotesCb->isChecked(),
                                   .userNotes = UserCb->isChecked(),
                                   .hair = HairCb->isChecked(),
                                   .diagnosis = DiagnosisCb->isChecked()});
        ShowProgress();
        // Events are processed after each species, so the progress shows and Cancel can be
        // clicked.
        QApplication::processEvents();
    }
}

void TExpOptForm::ShowProgress()
{
    // With 12 chosen and 9 left, the label reads 3 of 12 and the bar stands at 3.
    const int done = FChosen - FIntList.Count();
    ProgressLabel->setText(
        QStringLiteral("Writing the species descriptions: %1 of %2").arg(done).arg(FChosen));
    ProgressBar->setValue(done);
}
