/*
 * Builds and runs the Look mode view: a vertical splitter whose upper panel holds six pages
 * (notes, three microscope-image pages, hair profile and distribution map) and whose lower panel
 * holds the drawn summary and a diagnosis line. The constructor only creates widgets; initialise
 * must run next to attach the servers, settings and toolbars, create the tab list that manages
 * each page's content by page index, and install the event filters and page handlers. A selection
 * change runs through SelectChanged, which picks the pages, saves any open user notes, tells the
 * server and the tab list, and posts a deferred rebuild of the summary. FCurrentId holds the level
 * id that open user notes belong to; it moves only when CloseUserNotes succeeds. When no family or
 * species is selected, or the search leaves nothing to show, a message label covers the pages.
 */
#include "TLookForm.h"

#include "TLookDefnServer.h"
#include "TLookHint.h"
#include "TLookTabList.h"
#include "TRichEdit98Editor.h"
#include "core/ErrorDlg.h"
#include "core/TMainFormLink.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "globalsrc/THintMenu.h"
#include "keygen/TGroupDiagnoser.h"
#include "searchsrc/ModeFormParts.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TRichDrawPanel.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "twainsrc/TTwainForm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcSummary, "vellora.summary", QtInfoMsg)

const char* const cTaxGroupMsg =
    "The species in the Vellora database are shown in \r\ntaxonomic groupings in the Species "
    "Explorer.\r\n\r\nTo view information about a species, click on \r\nthe plus signs to "
    "expand the taxonomic groups \r\nand select from the lists of species names.\r\n";
const char* const cEmptyMsg =
    "None of the species in the Vellora databases \r\nmatch the value of your current Search "
    "Key.\r\n\r\nTo view species, go to Search Mode and select \r\ndifferent values for your "
    "Search Key. \r\n\r\nYou can also click on the 'Show all' button, which will\r\nignore the "
    "Search Key and show all of the species in the database.\r\n";

// The message is as wide as fifty letters "w".
constexpr int cMsgLetters = 50;

// Pages 1 to 5 stand for the active-page settings apXct to apLoc; every other setting opens
// the Notes page.
int PageOf(TActivePage page)
{
    // For settings in that range, the page index is the setting's distance from apNotes.
    if (page >= apXct && page <= apLoc)
        return page - apNotes;
    return TLookForm::cNotesTab;
}

TActivePage ActivePageOf(int page)
{
    // Undoes PageOf for the pages it produces; ActivePageOf(0) gives apNotes.
    return TActivePage(page + apNotes);
}

void SetColour(QWidget* control, const QColor& colour)
{
    // Without automatic fill, the palette's Window colour is not painted behind the widget.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
}
} // namespace

// Both callbacks run later, not when posted: FRichEditPost rebuilds the summary, and FResizePost
// lays the pages out again after a resize.
TLookForm::TLookForm(QWidget* parent)
    : QWidget(parent), FRichEditPost(this, [this] { WmUpdateRichEdit(); }),
      FResizePost(this, [this] { FormResize(); })
{
    FormCreate();
}

TLookForm::~TLookForm()
{
    // The server outlives the form; it must not keep the documents of controls freed here.
    if (FLookDefnServer) {
        FLookDefnServer->SetNotesEdit(nullptr);
        FLookDefnServer->SetUserNotesEdit(nullptr);
    }
}

void TLookForm::FormCreate()
{
    setObjectName("LookForm");
    setProperty("helpContext", cHelpLook);
    setMinimumSize(100, 100);
    auto* layout = NoMargins(new QVBoxLayout(this));
    LookSplit = new QSplitter(Qt::Vertical, this);
    LookSplit->setObjectName("LookSplit");
    LookSplit->setChildrenCollapsible(false);
    // The exclusion line sits above the splitter and stays hidden until ShowExclusion has
    // something to show.
    ExcludedLbl = new QLabel(this);
    ExcludedLbl->setObjectName("ExcludedLbl");
    ExcludedLbl->setWordWrap(true);
    ExcludedLbl->setMargin(4);
    ExcludedLbl->setStyleSheet("font-weight: bold;");
    ExcludedLbl->hide();
    layout->addWidget(ExcludedLbl);
    layout->addWidget(LookSplit);

    TopPanel = new QWidget(LookSplit);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setMinimumSize(50, 50);
    auto* top = new QGridLayout(TopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    // The panel's caption, seen only where neither the pages nor the message cover it.
    TopCaption = new QLabel(tr("Select a species to view"), TopPanel);
    TopCaption->setObjectName("TopCaption");
    TopCaption->setAlignment(Qt::AlignCenter);
    TopCaption->setStyleSheet("color: blue; font-weight: bold;");
    top->addWidget(TopCaption, 0, 0);
    LookPageControl = new THidPageControl(TopPanel);
    LookPageControl->setObjectName("LookPageControl");
    // Shares grid cell 0,0 with the caption and is created after it, so it is drawn over the
    // caption.
    top->addWidget(LookPageControl, 0, 0);

    // Pages are added as Notes, Cross-section, Medulla, Cuticle scale, Hair profile, Distribution;
    // FillTabList adds the tab list's entries in the same order.
    NotesTab = AddPage(LookPageControl, "NotesTab", tr("Notes"));
    NotesEdit = new QTextBrowser(NotesTab);
    NotesEdit->setObjectName("NotesEdit");
    NotesEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Addresses linked in the notes open outside the application.
    NotesEdit->setOpenExternalLinks(true);
    // Tab moves on through the form, so the keyboard never gets stuck in the notes.
    NotesEdit->setTabChangesFocus(true);
    NotesTab->layout()->addWidget(NotesEdit);
    XctTab = AddPage(LookPageControl, "XctTab", tr("Cross-section"));
    MedullaTab = AddPage(LookPageControl, "MedullaTab", tr("Medulla"));
    CuticleTab = AddPage(LookPageControl, "CuticleTab", tr("Cuticle scale"));
    ProfileTab = AddPage(LookPageControl, "ProfileTab", tr("Hair profile"));
    ProfileScroll = new THwScrollBox(ProfileTab);
    ProfileScroll->setObjectName("ProfileScroll");
    SetColour(ProfileScroll, gBgColor);
    SetColour(ProfileScroll->Box(), gBgColor);
    ProfileTab->layout()->addWidget(ProfileScroll);
    LocationTab = AddPage(LookPageControl, "LocationTab", tr("Distribution"));
    LocMapPanel = new QWidget(LocationTab);
    LocMapPanel->setObjectName("LocMapPanel");
    LocationTab->layout()->addWidget(LocMapPanel);

    BottomPanel = new QWidget(LookSplit);
    BottomPanel->setObjectName("BottomPanel");
    BottomPanel->setMinimumSize(50, 50);
    RichDrawScroll = new QScrollArea(BottomPanel);
    RichDrawScroll->setObjectName("RichDrawScroll");
    // The summary follows the panel's width and scrolls only vertically.
    RichDrawScroll->setWidgetResizable(true);
    RichDrawScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichDrawScroll->setBackgroundRole(QPalette::Base);
    auto* bottom = NoMargins(new QVBoxLayout(BottomPanel));
    bottom->addWidget(RichDrawScroll);
    DiagnosisLbl = new QLabel(BottomPanel);
    DiagnosisLbl->setObjectName("DiagnosisLbl");
    DiagnosisLbl->setWordWrap(true);
    DiagnosisLbl->setMargin(4);
    // Plain text, so names and words in the line are never read as markup.
    DiagnosisLbl->setTextFormat(Qt::PlainText);
    DiagnosisLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A narrow window keeps the summary readable: the line wraps to three lines at most, and
    // the whole of it is its tooltip.
    DiagnosisLbl->setMaximumHeight(3 * DiagnosisLbl->fontMetrics().lineSpacing() +
                                   2 * DiagnosisLbl->margin());
    DiagnosisLbl->hide();
    bottom->addWidget(DiagnosisLbl);
    // A taller window gives the room to the pages; the summary keeps its height.
    LookSplit->setStretchFactor(0, 1);
    LookSplit->setStretchFactor(1, 0);
}

void TLookForm::initialise(TMainFormLink* mainForm, TLookDefnServer* lookDefnServer,
                           TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                           TIniFiler* iniFiler, QToolBar* lookTBar)
{
    FOndrelMainForm = mainForm;
    FLookDefnServer = lookDefnServer;
    FTwainDefnServer = twainDefnServer;
    FTwainTBar = twainTBar;
    FIniFiler = iniFiler;
    FLookTBar = lookTBar;
    // The diagnoser is made before the try block; on failure only the tab list is released before
    // the exception goes on.
    FDiagnoser = std::make_unique<TGroupDiagnoser>(lookDefnServer->GetServer()->Session(),
                                                   *lookDefnServer->GetDefn());
    try {
        FRichDraw = CreateSummary(RichDrawScroll, iniFiler, [this] { FMouseDown("RichDraw"); });
        FTabList = std::make_unique<TLookTabList>();
        FTabList->initialise(this, lookDefnServer);
        // The tab list is filled before ReadIniFiler, which passes the stored settings on to it.
        FillTabList();
        ReadIniFiler();
        SetToolButtons();
        CreateNotesEditor();
        SummaryLastInTabOrder(TopPanel, RichDrawScroll);
        for (QWidget* view :
             {static_cast<QWidget*>(LookPageControl), TopPanel, static_cast<QWidget*>(NotesEdit)})
            THintMenu::Offer(view, [this](const QPoint&) { FMouseDown("LookView"); });
        SetColour(TopPanel, gBgColor);
        SetColour(LocMapPanel, gMapColor);
        FTaxGroupMsg = QString::fromLatin1(cTaxGroupMsg);
        FEmptyMsg = QString::fromLatin1(cEmptyMsg);
        CreateMsgLabel();
        // The label must exist before this filter is installed, because eventFilter asks whether
        // FMsgLabel is hidden on each resize of the top panel.
        TopPanel->installEventFilter(this);
        LookPageControl->installEventFilter(this);
        // Connected only once the tab list is filled, since both handlers pass page indices to it.
        connect(LookPageControl, &THidPageControl::Changing, this,
                &TLookForm::LookPageControlChanging);
        connect(LookPageControl, &THidPageControl::Change, this, &TLookForm::LookPageControlChange);
    } catch (...) {
        FTabList.reset();
        throw;
    }
}

// The editor lives on the Notes page and stands in for the notes while it is open.
void TLookForm::CreateNotesEditor()
{
    FNotesEditor = new TRichEdit98Editor(NotesTab);
    FNotesEditor->hide();
    NotesTab->layout()->addWidget(FNotesEditor);
    // From here on the server loads and saves user notes through this document; after a failure
    // detaches it, CloseUserNotes and SaveOpenNotes attach it again.
    FLookDefnServer->SetUserNotesEdit(FNotesEditor->Editor()->document());
}

void TLookForm::CreateMsgLabel()
{
    FMsgLabel = new QLabel(TopPanel);
    FMsgLabel->setObjectName("MsgLabel");
    FMsgLabel->hide();
    FMsgLabel->setWordWrap(true);
    FMsgLabel->setTextFormat(Qt::PlainText);
    FMsgLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetColour(FMsgLabel, gBgColor);
    QPalette palette = FMsgLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::darkGreen);
    FMsgLabel->setPalette(palette);
    QFont font = FMsgLabel->font();
    font.setPointSize(10);
    FMsgLabel->setFont(font);
    // Sized at once against the panel's current width.
    PlaceMsgLabel();
}

// The buttons by their place on the Look toolbar: show all, small images, user notes,
// location map, recorded images.
void TLookForm::SetToolButtons()
{
    const QList<QAction*> buttons = FLookTBar->actions();
    // QList::value gives a null pointer past the end, so a toolbar with fewer than five actions
    // leaves the later fields null.
    QAction** fields[] = {&FShowAllBn, &FSmallImageBn, &FUserNotesBn, &FLocMapBn, &FTwainBn};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = buttons.value(i);
    // The small-images button is the one left without a hint menu; each hint names its button by
    // object name.
    for (QAction* button : {FShowAllBn, FTwainBn, FLocMapBn, FUserNotesBn})
        if (QWidget* widget = FLookTBar->widgetForAction(button))
            THintMenu::Offer(
                widget, [this, name = button->objectName()](const QPoint&) { FMouseDown(name); });
}

void TLookForm::FMouseDown(const QString& control)
{
    TLookHint::Set(control);
}

void TLookForm::FillTabList()
{
    // Entries are added in page order, Notes first, so tab list entry and page index match.
    FTabList->AddNotesTab(NotesEdit);
    const std::pair<QWidget*, TDiagFeature> photographs[] = {
        {XctTab, dfXct}, {MedullaTab, dfMedulla}, {CuticleTab, dfCuticle}};
    for (const auto& [page, feature] : photographs)
        FTabList->AddTwainTab(page, FIniFiler, FTwainDefnServer, FTwainTBar, feature);
    FTabList->AddImageTab(ProfileScroll, dfProfile);
    FTabList->AddMapImageTab(LocMapPanel);
}

int TLookForm::Page() const
{
    return LookPageControl->currentIndex();
}

bool TLookForm::ComparePage() const
{
    // True on the pages from cXctTab to cCutTab, the three pages given twain tabs in FillTabList.
    return Page() >= cXctTab && Page() <= cCutTab;
}

bool TLookForm::FamilySelected() const
{
    return FIniFiler->GetSelectLevel() == ltFamily;
}

bool TLookForm::SpeciesSelected() const
{
    return FIniFiler->GetSelectLevel() == ltSpecies;
}

void TLookForm::ActivatePage(int page)
{
    // While FChangeDetached is set, LookPageControlChange returns at once, so a page chosen by
    // code neither overwrites the stored page nor relays the page; LookPageControlChanging is not
    // guarded and still hides the old page.
    FChangeDetached = true;
    LookPageControl->SetActiveIndex(page);
    FChangeDetached = false;
}

// A family shows only its notes: the page the user chose for species is kept for the next one.
void TLookForm::StoreActivePage()
{
    if (!FamilySelected())
        FIniFiler->FActivePage = ActivePageOf(Page());
}

void TLookForm::ReadIniFiler()
{
    SetBottomHeight(LookSplit, FIniFiler->FLookSplit);
    SetTabPos();
    FTabList->ReadIniFiler();
}

bool TLookForm::WriteIniFiler()
{
    // Settings are written only when the open notes were saved or let go; false tells the caller
    // they were kept back.
    if (!SaveOpenNotes())
        return false;
    WriteSettings();
    return true;
}

// Open notes are saved and the user goes on writing them. Notes that cannot be saved hold
// the settings back unless the user lets them go.
bool TLookForm::SaveOpenNotes()
{
    if (!FUserNotesBn->isChecked())
        return true;
    // After a save the editor is reopened on the saved notes, so writing the settings does not end
    // the user's editing.
    if (CloseUserNotes()) {
        FUserNotesBn->setChecked(true);
        FLookDefnServer->GetUserNotes();
        ShowUserNotesEditor(true);
        return true;
    }
    if (QMessageBox::question(this, QApplication::applicationName(),
                              tr("Your notes are still in the editor. Go on without them?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return false;
    // CloseUserNotes detached the document when it failed; it is attached again before the editor
    // is emptied, which throws the unsaved text away.
    FLookDefnServer->SetUserNotesEdit(FNotesEditor->Editor()->document());
    FNotesEditor->Editor()->clear();
    ShowUserNotesEditor(false);
    FUserNotesBn->setChecked(false);
    return true;
}

void TLookForm::WriteSettings()
{
    // The splitter position is stored as the bottom panel's height, the value ReadIniFiler hands
    // to SetBottomHeight.
    FIniFiler->FLookSplit = BottomPanel->height();
    FTabList->WriteIniFiler();
}

// Tab position 0 puts the tabs on top, 1 at the bottom; other values leave them.
void TLookForm::SetTabPos()
{
    if (FIniFiler->FTabPos == 0)
        LookPageControl->setTabPosition(QTabWidget::North);
    else if (FIniFiler->FTabPos == 1)
        LookPageControl->setTabPosition(QTabWidget::South);
}

void TLookForm::EnterMode(bool startup)
{
    ActivatePage(PageOf(FIniFiler->FActivePage));
    FTabList->ResetFlags(Page());
    SetButtonState();
    SelectChanged();
    FOndrelMainForm->UpdateDisplay({cUpdateTree, cOptShowAll});
    FTabList->EnterMode();
    PostUpdateRichEdit();
    // At startup the form is prepared but stays hidden, and no page content is shown.
    if (startup)
        return;
    FTabList->Hide(Page(), false);
    show();
}

bool TLookForm::ExitMode()
{
    hide();
    FTabList->Hide(Page(), true);
    FTabList->ExitMode();
    // Returns true whether or not the notes were saved; unsaved notes stay in the editor and
    // FCurrentId keeps the id they belong to.
    if (CloseUserNotes())
        FCurrentId = FIniFiler->FSelectLevelId;
    StoreActivePage();
    WriteSettings();
    return true;
}

void TLookForm::SelectChanged()
{
    // A family gets only the Notes page; a species gets every tab back and the page stored for
    // species. Any other selection leaves the page as it is, and ShowPagesOrMessage covers it with
    // a message.
    if (FamilySelected()) {
        FTabList->Hide(Page(), true);
        ActivatePage(cNotesTab);
        ToggleTabs(true);
    } else if (SpeciesSelected()) {
        ToggleTabs(false);
        ActivatePage(PageOf(FIniFiler->FActivePage));
    }
    DoSelectChanged();
    UpdateButtons();
    ShowPagesOrMessage();
    ShowExclusion();
}

// A species the search excluded can be looked at with "Show all" or from the excluded species
// in the tree; one kept with mismatches is in play, but not on every criterion.
void TLookForm::ShowExclusion()
{
    const TSpeciesItem* item =
        SpeciesSelected() ? FLookDefnServer->GetServer()->SpeciesLists()->FSelectList->Find(
                                FIniFiler->GetSelectId())
                          : nullptr;
    // A missing item gives 0, so the test below reads item only when there is one.
    const uint32_t failed = item ? item->FailedCriteriaFor(FIniFiler->FExactMatch) : 0;
    // The line shows only when some criterion failed and the species is either hidden by the
    // search or kept in play with mismatches.
    if (failed == 0 || (!item->FHidden && item->FFailed == 0)) {
        ExcludedLbl->hide();
        return;
    }
    const QString words = FLookDefnServer->GetFailedWords(failed);
    // QString::arg fills the lowest placeholder left: with 3 mismatches the plural becomes "In
    // play with 3 mismatches: %2" and the words then fill %2; with one mismatch the words fill %1.
    const QString mismatches = item->FFailed == 1
                                   ? tr("In play with 1 mismatch: %1")
                                   : tr("In play with %1 mismatches: %2").arg(item->FFailed);
    ExcludedLbl->setText(item->FHidden ? tr("Excluded by the search key: %1").arg(words)
                                       : QString(mismatches).arg(words));
    ExcludedLbl->show();
}

// Notes typed for one species are saved before another is shown. Notes that could not be
// saved stay in the editor, tied to the species they were written for.
void TLookForm::DoSelectChanged()
{
    FIniFiler->FEditSettor.FEdited = false;
    // CloseUserNotes posts under FCurrentId, still the previous selection's id, so it must run
    // before FCurrentId moves.
    if (CloseUserNotes())
        FCurrentId = FIniFiler->FSelectLevelId;
    FLookDefnServer->SelectChanged();
    FTabList->SelectChanged(Page());
    // The summary is rebuilt later, once the server and the tab list hold the new selection.
    PostUpdateRichEdit();
}

// With "Show all" on, every species can be looked at whatever the search key matches.
void TLookForm::ShowPagesOrMessage()
{
    if (FLookDefnServer->IsEmpty() && FIniFiler->FShowAll == 0) {
        ShowMessage(FEmptyMsg);
        return;
    }
    if (!FamilySelected() && !SpeciesSelected()) {
        ShowMessage(FTaxGroupMsg);
        return;
    }
    // The page is laid out before it is shown.
    FTabList->Layout(Page(), false);
    FTabList->Hide(Page(), false);
    FMsgLabel->hide();
    LookPageControl->show();
}

void TLookForm::ShowMessage(const QString& text)
{
    // The messages are written with \r\n breaks; the label takes \n.
    FMsgLabel->setText(QString(text).replace("\r\n", "\n"));
    PlaceMsgLabel();
    FMsgLabel->show();
    // Raised over the caption and the page control, which share TopPanel with it.
    FMsgLabel->raise();
    LookPageControl->hide();
}

void TLookForm::PlaceMsgLabel()
{
    const int panel = TopPanel->width();
    // With a panel 600 wide and a "w" 10 wide, the label is 500 wide at left 50; with a panel 400
    // wide, left comes out as -50, so the label takes the whole panel.
    int width = cMsgLetters * fontMetrics().horizontalAdvance(QLatin1Char('w'));
    int left = (panel - width) / 2;
    if (left < 0) {
        left = 0;
        width = panel;
    }
    FMsgLabel->setGeometry(left, 0, width, TopPanel->height());
}

void TLookForm::ToggleTabs(bool hide)
{
    // The Notes page becomes current before the other tabs are hidden, so the current page is
    // never a hidden tab.
    if (hide)
        ActivatePage(cNotesTab);
    for (int page = 0; page < LookPageControl->count(); ++page) {
        if (LookPageControl->widget(page) == NotesTab)
            continue;
        // Each other page's content is hidden either way; ShowPagesOrMessage shows the current
        // page again.
        FTabList->Hide(page, true);
        LookPageControl->setTabVisible(page, !hide);
    }
}

// Each button's hint names what its next click does.
void TLookForm::SetButtonState()
{
    SetButtonStates({
        {FShowAllBn, FIniFiler->FShowAll == 1, "Show matching species only", "Show all species"},
        {FTwainBn, FIniFiler->FLookTwain == 1, "Hide the microscope images",
         "Show the microscope images"},
        {FSmallImageBn, FIniFiler->FSmallImage == 1, "Show images at full size",
         "Show small images"},
        {FLocMapBn, FIniFiler->FLocStateMap, "Show location by region", "Show location by state"},
    });
    ShowTwainBar();
    // The user-notes button is offered only on the Notes page, and only while a family or species
    // is selected.
    FUserNotesBn->setVisible((FamilySelected() || SpeciesSelected()) && Page() == cNotesTab);
}

void TLookForm::UpdateButtons()
{
    // The buttons that depend on the page, and the twain toolbar, are hidden first; only those for
    // the current selection and page come back.
    for (QAction* button : {FUserNotesBn, FLocMapBn, FSmallImageBn, FTwainBn})
        button->setVisible(false);
    FTwainTBar->hide();
    if (FamilySelected()) {
        FUserNotesBn->setVisible(true);
        return;
    }
    if (!SpeciesSelected())
        return;
    if (Page() == cNotesTab) {
        FUserNotesBn->setVisible(true);
    } else if (ComparePage()) {
        FSmallImageBn->setVisible(true);
        FTwainBn->setVisible(true);
        ShowTwainBar();
    } else if (Page() == cLocTab) {
        FLocMapBn->setVisible(true);
    }
}

// The toolbar panel's layout keeps the recorded-images toolbar at its right edge and, in a
// window too narrow for both, directly after the Look toolbar.
void TLookForm::ShowTwainBar()
{
    FTwainTBar->setVisible(FIniFiler->FLookTwain == 1 && ComparePage() && SpeciesSelected() &&
                           FTwainBn->isChecked());
}

// Turns any std::exception from action into an error dialog naming TLookForm and the operation;
// other exception types pass through.
template <class Action> void TLookForm::Guarded(const char* operation, Action action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ErrorDlg(QStringLiteral("TLookForm.") + QLatin1String(operation) +
                 QStringLiteral("\r\nError: ") + QString::fromUtf8(e.what()));
    }
}

void TLookForm::ShowAllBnClick()
{
    Guarded("ShowAllBnClick", [this] {
        SetButtonState();
        FLookDefnServer->UpdateSelectSpecies();
        // A level id that differs from FCurrentId means the change moved the selection, so the
        // full selection change runs; otherwise only the pages or message are updated.
        if (FIniFiler->FSelectLevelId != FCurrentId)
            SelectChanged();
        else
            ShowPagesOrMessage();
    });
}

void TLookForm::SmallImageBnClick()
{
    Guarded("SmallImageBnClick", [this] {
        // The button's state comes from the setting, not from the click.
        FSmallImageBn->setChecked(FIniFiler->FSmallImage == 1);
        SetButtonState();
        // Every page is unlaid before the current page handles the click.
        FTabList->UnLayAll();
        FTabList->SmallImageBnClick(Page());
    });
}

void TLookForm::TwainBnClick()
{
    // Only the three photograph pages have recorded images to show or hide.
    if (!ComparePage())
        return;
    SetButtonState();
    FTabList->TwainBnClick(Page());
}

void TLookForm::CapBnClick()
{
    // Each twain button is passed on as a TTwainForm member, which the tab list runs for the
    // current page.
    FTabList->TwainCommand(Page(), &TTwainForm::CapBnClick);
}

void TLookForm::EdTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::EdTwainBnClick);
}

void TLookForm::IdTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::IdTwainBnClick);
}

void TLookForm::PrevBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::PrevBnClick);
}

void TLookForm::NextBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::NextBnClick);
}

void TLookForm::DelTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::DelTwainBnClick);
}

void TLookForm::UserNotesBnClick()
{
    Guarded("UserNotesBnClick", [this] {
        if (FUserNotesBn->isChecked()) {
            FLookDefnServer->GetUserNotes();
            ShowUserNotesEditor(true);
            FNotesEditor->Editor()->setFocus();
            return;
        }
        // The button stays down while the notes cannot be saved.
        FUserNotesBn->setChecked(true);
        // CloseUserNotes does nothing while the button is up, so it is put down again first;
        // CloseUserNotes lifts it only after a save.
        CloseUserNotes();
    });
}

void TLookForm::LocMapBnClick()
{
    SetButtonState();
    PostUpdateRichEdit();
}

bool TLookForm::CloseUserNotes()
{
    if (!FUserNotesBn->isChecked())
        return true;
    QTextDocument* notes = FNotesEditor->Editor()->document();
    // Attached again here, since a failed save detaches it.
    FLookDefnServer->SetUserNotesEdit(notes);
    try {
        // Posted for FCurrentId, the species the notes were opened for, which can differ from the
        // current selection.
        FLookDefnServer->PostUserNotes(FCurrentId);
    } catch (const std::exception& e) {
        // Nothing that loads notes may overwrite them while they wait in the editor.
        FLookDefnServer->SetUserNotesEdit(nullptr);
        ErrorDlg(QString::fromUtf8(e.what()));
        return false;
    }
    ShowUserNotesEditor(false);
    FUserNotesBn->setChecked(false);
    // The notes page shows what was just saved, whichever way the editor was left: the page
    // itself reloads only for another selection.
    Guarded("CloseUserNotes", [this] { RefreshNotes(); });
    return true;
}

void TLookForm::RefreshNotes()
{
    // Reloaded only while the selection is still the one the notes were saved for; another
    // selection reloads its own notes.
    if ((FamilySelected() || SpeciesSelected()) && FIniFiler->FSelectLevelId == FCurrentId)
        FLookDefnServer->RefreshNotes();
}

void TLookForm::ShowUserNotesEditor(bool show)
{
    FNotesEditor->setVisible(show);
    NotesEdit->setVisible(!show);
}

void TLookForm::LookPageControlChanging(int oldIndex)
{
    // The page being left is always hidden. Leaving the Notes page also closes the user notes, and
    // the change goes ahead even when they cannot be saved.
    FTabList->Hide(oldIndex, true);
    if (oldIndex != cNotesTab)
        return;
    FUserNotesBn->setVisible(false);
    Guarded("LookPageControlChanging", [this] { CloseUserNotes(); });
}

void TLookForm::LookPageControlChange()
{
    if (FChangeDetached)
        return;
    StoreActivePage();
    Guarded("LookPageControlChange", [this] {
        // At startup only the buttons follow the page; the page's content is neither reloaded nor
        // laid out.
        if (!FIniFiler->FStartup)
            FTabList->SelectChanged(Page());
        UpdateButtons();
        if (FIniFiler->FStartup)
            return;
        FTabList->Layout(Page(), true);
        FTabList->Hide(Page(), false);
    });
}

void TLookForm::UpdateDisplay(const TByteSet& codes)
{
    // Records read again may sit where the old ones did.
    if (codes.contains(cUpdatePaths) || codes.contains(cOptImport))
        FDiagnoser->Reset();
    if (codes.contains(cUpdateTree) || codes.contains(cUpdatePaths))
        SelectChanged();
    if (codes.contains(cUpdateLook)) {
        if (codes.contains(cOptSmallImage)) {
            FTabList->Layout(Page(), false);
            FTabList->Hide(Page(), false);
        }
        // A reload resets the page's flags and reloads its content before laying it out and
        // showing it.
        if (codes.contains(cOptReload)) {
            FTabList->ResetFlags(Page());
            FTabList->SelectChanged(Page());
            FTabList->Layout(Page(), false);
            FTabList->Hide(Page(), false);
        }
        // Lays out with the second argument true, as a page change by the user does.
        if (codes.contains(cOptStartup)) {
            FTabList->Layout(Page(), true);
            FTabList->Hide(Page(), false);
        }
    }
    if (codes.contains(cUpdateDesk)) {
        if (codes.contains(cOptStdFont)) {
            // The rows are measured in the new font.
            FRichDraw->UpdateDisplay(codes);
            PostUpdateRichEdit();
        }
        if (codes.contains(cOptTabPos))
            SetTabPos();
    }
}

void TLookForm::PostUpdateRichEdit()
{
    FRichEditPost.Post();
}

void TLookForm::WmUpdateRichEdit()
{
    qCDebug(lcSummary) << "WmUpdateRichEdit";
    try {
        FRichDraw->AddString(FLookDefnServer->GetDefnString());
    } catch (const std::exception& e) {
        // A summary that fails to load is reported on its own and does not stop the diagnosis line
        // below.
        ErrorDlg("TLookForm.UpdateRichEdit: failed to load definition strings\r\n" +
                 QString::fromUtf8(e.what()));
    }
    Guarded("ShowDiagnosis", [this] { ShowDiagnosis(); });
}

// The species is told from every species of the group, whatever the search leaves in play.
void TLookForm::ShowDiagnosis()
{
    // Cleared first, so anything but a species leaves the label empty and hidden.
    DiagnosisLbl->clear();
    if (SpeciesSelected())
        DiagnosisLbl->setText(FDiagnoser->Line(
            *FLookDefnServer->GetServer()->SpeciesLists()->FSelectList, FIniFiler->GetSelectId()));
    DiagnosisLbl->setToolTip(DiagnosisLbl->text());
    DiagnosisLbl->setVisible(!DiagnosisLbl->text().isEmpty());
}

void TLookForm::WMTwainResize()
{
    // A resize of the twain area lays the pages out as a form resize does.
    FormResize();
}

bool TLookForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    // isHidden, not isVisible: at start the panel is sized while the form is still hidden.
    if (watched == TopPanel && !FMsgLabel->isHidden())
        PlaceMsgLabel();
    // The pages are laid out again once the resize is over: laying out lets pending messages
    // run, which must not happen while the toolkit is still sizing the form's children.
    if (watched == LookPageControl)
        FResizePost.Post();
    return QWidget::eventFilter(watched, event);
}

void TLookForm::FormResize()
{
    // Resizes before initialise has made the tab list, and during startup, are ignored.
    if (!FTabList || FIniFiler->FStartup)
        return;
    // Every page is unlaid, only the current page is laid out and shown, and ShowTwainBar then
    // sets the toolbar's visibility again.
    FTabList->UnLayAll();
    FTabList->Layout(Page(), false);
    FTabList->Hide(Page(), false);
    ShowTwainBar();
}
