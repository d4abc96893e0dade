/*
 * Builds and runs the Search mode view: a vertical splitter with five description pages above and
 * a scrolling summary below. FormCreate builds the widgets in the constructor. initialise must
 * follow before any other call, since it stores the servers, settings and toolbars the other
 * methods dereference, and it builds the tab list and the summary. Page changes, mode entry and
 * exit, and toolbar clicks go to FTabList by page index, while the button visibility and hints are
 * kept in step with FIniFiler. Summary rebuilds and resize layouts are deferred through
 * TPostedCall members.
 */
#include "TSearchForm.h"

#include "ModeFormParts.h"
#include "TBestFeatureForm.h"
#include "THidPageControl.h"
#include "THwScrollBox.h"
#include "TImagePanelList.h"
#include "TRichDrawPanel.h"
#include "TSearchHint.h"
#include "TSearchTabList.h"
#include "core/ErrorDlg.h"
#include "core/TFeatureRanking.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "twainsrc/TTwainForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcSummary, "vellora.summary", QtInfoMsg)

// The page of each active-page setting, in page order.
const TActivePage cPageOf[] = {apXct, apMed, apCut, apProf, apLoc};

// Any setting not in cPageOf, apNone included, falls back to the cross-section page.
int PageIndexOf(TActivePage page)
{
    for (int i = 0; i < int(std::size(cPageOf)); ++i)
        if (cPageOf[i] == page)
            return i;
    return TSearchForm::cXctTab;
}
} // namespace

// Both posted calls are bound to this form before FormCreate. FTabList stays empty until
// initialise.
TSearchForm::TSearchForm(QWidget* parent)
    : QWidget(parent), FRichEditPost(this, [this] { WmUpdateRichEdit(); }),
      FResizePost(this, [this] { FormResize(); })
{
    FormCreate();
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::FormCreate()
{
    setObjectName("SearchForm");
    setProperty("helpContext", cHelpSearch);
    setMinimumSize(100, 100);
    resize(430, 306);
    auto* layout = NoMargins(new QVBoxLayout(this));
    SearchSplit = new QSplitter(Qt::Vertical, this);
    SearchSplit->setObjectName("SearchSplit");
    // Neither panel can be dragged shut.
    SearchSplit->setChildrenCollapsible(false);
    layout->addWidget(SearchSplit);

    TopPanel = new QWidget(SearchSplit);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setMinimumSize(50, 50);
    SearchPageControl = new THidPageControl(TopPanel);
    SearchPageControl->setObjectName("SearchPageControl");
    NoMargins(new QVBoxLayout(TopPanel))->addWidget(SearchPageControl);
    // The pages must be added in the order of cXctTab to cLocTab and of cPageOf, because page
    // indexes index into both.
    XctTab = AddPage(SearchPageControl, "XctTab", "Cross-section");
    MedTab = AddPage(SearchPageControl, "MedTab", "Medulla");
    CutTab = AddPage(SearchPageControl, "CutTab", "Cuticle scale ");
    ProfileTab = AddPage(SearchPageControl, "ProfileTab", "Hair profile");
    LocationTab = AddPage(SearchPageControl, "LocationTab", "Origin of sample");

    ProfSpinPanel = new QWidget(ProfileTab);
    ProfSpinPanel->setObjectName("ProfSpinPanel");
    ProfSpinPanel->setFixedWidth(268);
    ProfSpinPanel->setAutoFillBackground(true);
    TLegibleColours::OwnBackground(ProfSpinPanel, QPalette::Window, gBgColor);
    ProfScroll = new THwScrollBox(ProfileTab);
    ProfScroll->setObjectName("ProfScroll");
    ProfScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page tabs straight to the pictures.
    ProfScroll->setFocusPolicy(Qt::NoFocus);
    auto* profile = NoMargins(new QHBoxLayout);
    profile->addWidget(ProfSpinPanel);
    profile->addWidget(ProfScroll, 1);
    static_cast<QBoxLayout*>(ProfileTab->layout())->addLayout(profile);

    BottomPanel = new QWidget(SearchSplit);
    BottomPanel->setObjectName("BottomPanel");
    BottomPanel->setMinimumSize(50, 50);
    RichDrawScroll = new QScrollArea(BottomPanel);
    RichDrawScroll->setObjectName("RichDrawScroll");
    // The panel is resized with the viewport, so its width follows the scroll area and its own
    // resize handling re-wraps the text.
    RichDrawScroll->setWidgetResizable(true);
    RichDrawScroll->setBackgroundRole(QPalette::Base);
    NoMargins(new QVBoxLayout(BottomPanel))->addWidget(RichDrawScroll);
    // A taller window gives the room to the pages; the summary keeps its height.
    SearchSplit->setStretchFactor(0, 1);
    SearchSplit->setStretchFactor(1, 0);
}

void TSearchForm::initialise(TMainFormLink* mainForm, TSearchDefnServer* searchDefnServer,
                             TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                             TIniFiler* iniFiler, QToolBar* searchTBar)
{
    FOndrelMainForm = mainForm;
    FSearchDefnServer = searchDefnServer;
    FTwainDefnServer = twainDefnServer;
    FTwainTBar = twainTBar;
    FIniFiler = iniFiler;
    FSearchTBar = searchTBar;
    // If any step throws, the partly built tab list is released before the exception goes on,
    // leaving FTabList null as FormResize expects.
    try {
        SetToolButtons();
        FRichDraw = CreateSummary(RichDrawScroll, iniFiler, [this] { FMouseDown("RichDraw"); });
        FTabList = std::make_unique<TSearchTabList>();
        FTabList->initialise(this, searchDefnServer);
        FillTabList();
        SummaryLastInTabOrder(TopPanel, RichDrawScroll);
        // Needs FTabList, so it comes after the tab list is filled.
        ReadIniFiler();
        for (QWidget* view : {static_cast<QWidget*>(SearchPageControl), TopPanel})
            THintMenu::Offer(view, [this](const QPoint&) { FMouseDown("SearchPageControl"); });
        // Connected last, so no page handler runs before the tab list exists.
        connect(SearchPageControl, &THidPageControl::Changing, this,
                &TSearchForm::SearchPageControlChanging);
        connect(SearchPageControl, &THidPageControl::Change, this,
                &TSearchForm::SearchPageControlChange);
    } catch (...) {
        FTabList.reset();
        throw;
    }
}

// The buttons by their place on the Search toolbar: Group, Exact, Reset, Photos, Where, Compare.
void TSearchForm::SetToolButtons()
{
    // Buttons are taken by position. value(i) gives null past the end, so a shorter toolbar leaves
    // the remaining fields null and offers them no hint.
    const QList<QAction*> buttons = FSearchTBar->actions();
    QAction** fields[] = {&FGroupBn,     &FExactMatchBn, &FResetBn,
                          &FUsePhotosBn, &FLocMapBn,     &FTwainBn};
    for (int i = 0; i < int(std::size(fields)); ++i) {
        QAction* button = buttons.value(i);
        *fields[i] = button;
        if (QWidget* widget = button ? FSearchTBar->widgetForAction(button) : nullptr)
            THintMenu::Offer(
                widget, [this, name = button->objectName()](const QPoint&) { FMouseDown(name); });
    }
}

void TSearchForm::FMouseDown(const QString& control)
{
    // The page control's name selects the image-list key hint. Any other name is looked up in the
    // hint table, and an unknown name leaves the global hint as it was.
    if (control == SearchPageControl->objectName()) {
        TImagePanelList::SetSearchKeyHint();
        return;
    }
    if (const TSearchHint* hint = TSearchHint::Of(control)) {
        gHintCaption = hint->caption;
        gHintString = hint->text;
    }
}

// Each button's hint names what its next click does.
void TSearchForm::SetButtonState()
{
    // Each entry pairs a button and its setting's state with a hint text for each state.
    // ShowTwainBar follows because the image toolbar depends on the same setting.
    SetButtonStates({
        {FExactMatchBn, FIniFiler->FExactMatch == 1,
         "Select species based on APPROXIMATE match of search criteria.",
         "Select species based on EXACT match of search criteria."},
        {FUsePhotosBn, FIniFiler->FUsePhotos == 1, "Show line drawings of hair features.",
         "Show photographs of hair features."},
        {FTwainBn, FIniFiler->FSearchTwain == 1, "Hide the microscope images",
         "Show the microscope images"},
        {FLocMapBn, FIniFiler->FLocStateMap, "Specify search location by region",
         "Specify search location by Australian states"},
    });
    ShowTwainBar();
}

// The toolbar panel's layout keeps the sample-image toolbar at its right edge and, in a window
// too narrow for both, directly after the Search toolbar.
void TSearchForm::ShowTwainBar()
{
    // The toolbar is shown only on the three compare pages, and only when the setting is exactly
    // 1.
    FTwainTBar->setVisible(FIniFiler->FSearchTwain == 1 && ComparePage());
}

void TSearchForm::FillTabList()
{
    // A failure is shown in a dialog and not rethrown, so initialise continues with the pages
    // added so far.
    try {
        FTabList->AddTwainTab(XctTab, FIniFiler, FTwainDefnServer, FTwainTBar, {dfXct});
        FTabList->AddTwainTab(MedTab, FIniFiler, FTwainDefnServer, FTwainTBar, {dfMedulla});
        FTabList->AddTwainTab(CutTab, FIniFiler, FTwainDefnServer, FTwainTBar,
                              {dfScMargin, dfScDistance, dfScPattern});
        FTabList->AddProfileTab(ProfSpinPanel, {dfDiameter, dfLength}, ProfScroll,
                                {dfProfile, dfHairTip});
        FTabList->AddLocationTab(LocationTab);
    } catch (const std::exception& e) {
        ErrorDlg("TSearchForm.FillTabList\r\n" + QString::fromStdString(e.what()));
    }
}

int TSearchForm::Page() const
{
    return SearchPageControl->currentIndex();
}

bool TSearchForm::ComparePage() const
{
    // Cross-section, medulla and cuticle, indexes 0 to 2.
    return Page() >= cXctTab && Page() <= cCutTab;
}

void TSearchForm::StoreActivePage()
{
    // currentIndex is -1 when no page is shown, which is stored as apNone.
    FIniFiler->FActivePage = Page() < 0 ? apNone : cPageOf[Page()];
}

void TSearchForm::SearchPageControlChanging(int oldIndex)
{
    // The page being left is hidden before the switch.
    FTabList->Hide(oldIndex, true);
}

void TSearchForm::SearchPageControlChange()
{
    // The three page-specific buttons and the image toolbar are hidden first. The compare pages
    // then show the recorded-images and photo buttons, and the location page shows the Where
    // button.
    for (QAction* button : {FLocMapBn, FTwainBn, FUsePhotosBn})
        button->setVisible(false);
    FTwainTBar->hide();
    if (ComparePage()) {
        FTwainBn->setVisible(true);
        FUsePhotosBn->setVisible(true);
        // Compare may have been set on another page: the hint follows it here.
        SetButtonState();
    } else if (Page() == cLocTab) {
        FLocMapBn->setVisible(true);
    }
    StoreActivePage();
    // During startup only the page setting is stored, and layout and showing wait.
    if (FIniFiler->FStartup)
        return;
    FTabList->Layout(Page(), true);
    FTabList->Hide(Page(), false);
}

void TSearchForm::EnterMode()
{
    // Search mode shows only the matching species; Look mode's choice waits here. The match is
    // recomputed whatever show-all was: Look mode's Where button may have switched the
    // location criterion in effect between the state and the region map.
    FShowAll = FIniFiler->FShowAll;
    FIniFiler->FShowAll = 0;
    FOndrelMainForm->UpdateDisplay({cUpdateTree, cOptShowAll});
    PostUpdateRichEdit();
    SetButtonState();
    SearchPageControl->SetActiveIndex(PageIndexOf(FIniFiler->FActivePage));
    FTabList->EnterMode();
    if (FIniFiler->FStartup)
        return;
    FTabList->Hide(Page(), false);
    show();
}

bool TSearchForm::ExitMode()
{
    // Undoes EnterMode: the form is hidden, the parked show-all value is restored, and the page
    // and splitter are saved.
    hide();
    FTabList->Hide(Page(), true);
    FTabList->ExitMode();
    FIniFiler->FShowAll = FShowAll;
    StoreActivePage();
    return WriteIniFiler();
}

bool TSearchForm::WriteIniFiler()
{
    // The splitter is saved as the bottom panel's height, which ReadIniFiler gives back to
    // SetBottomHeight.
    FIniFiler->FSearchSplit = BottomPanel->height();
    FTabList->WriteIniFiler();
    // The parked value is written rather than the 0 in effect, so the settings keep the user's
    // show-all choice.
    FIniFiler->FShowAll = FShowAll;
    return true;
}

void TSearchForm::KeepShowAllParked()
{
    // The same parking as EnterMode, without a redisplay.
    FShowAll = FIniFiler->FShowAll;
    FIniFiler->FShowAll = 0;
}

void TSearchForm::ReadIniFiler()
{
    SetBottomHeight(SearchSplit, FIniFiler->FSearchSplit);
    FTabList->ReadIniFiler();
    SetTabPos();
}

void TSearchForm::SetTabPos()
{
    // 1 puts the tabs at the bottom, and any other value at the top.
    SearchPageControl->setTabPosition(FIniFiler->FTabPos == 1 ? QTabWidget::South
                                                              : QTabWidget::North);
}

void TSearchForm::PostUpdateRichEdit()
{
    FRichEditPost.Post();
}

void TSearchForm::WmUpdateRichEdit()
{
    qCDebug(lcSummary) << "WmUpdateRichEdit";
    // Errors from the definition server are shown in a dialog and do not leave the posted call.
    try {
        FRichDraw->AddString(FSearchDefnServer->GetDefnString());
    } catch (const std::exception& e) {
        ErrorDlg("TSearchForm.WmUpdateRichEdit\r\n" + QString::fromStdString(e.what()));
    }
}

void TSearchForm::UpdateDisplay(const TByteSet& codes)
{
    // Criteria are redrawn only once the tab list exists. Tree and path updates both rebuild the
    // summary.
    if (FTabList && codes.contains(cUpdateTree))
        FTabList->ShowCriteria();
    if (codes.contains(cUpdateTree) || codes.contains(cUpdatePaths))
        PostUpdateRichEdit();
    if (codes.contains(cUpdateSearch)) {
        if (codes.contains(cOptStats))
            PostUpdateRichEdit();
        // A reset clears the pages' criteria before the summary is rebuilt.
        if (codes.contains(cOptResetSearch)) {
            FTabList->ResetSearch();
            PostUpdateRichEdit();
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

void TSearchForm::ExactMatchBnClick()
{
    // The hint swaps to the other state, and the summary is rebuilt for the new setting.
    SetButtonState();
    PostUpdateRichEdit();
}

void TSearchForm::UsePhotosBnClick()
{
    SetButtonState();
    FTabList->ResetImages();
    // The reloaded pictures may differ in size: the page shown is placed anew at once.
    FTabList->Layout(Page(), true);
    FTabList->Hide(Page(), false);
}

// The other map puts its own location criterion in effect: the main window recomputes the match
// next, and the summary posted here is rebuilt after that.
void TSearchForm::LocMapBnClick()
{
    FTabList->SelectChanged(Page());
    FTabList->Layout(Page(), true);
    FTabList->Hide(Page(), false);
    SetButtonState();
    PostUpdateRichEdit();
}

void TSearchForm::BestFeatureBnClick()
{
    // A modal dialog ranks features over the currently selected species list and the settings.
    TBestFeatureForm form(this);
    const TSpeciesList& species = *FSearchDefnServer->GetServer()->SpeciesLists()->FSelectList;
    form.Initialise(TFeatureRanking::Rank(species, *FIniFiler),
                    FSearchDefnServer->DefnServer()->GetMatchCount(),
                    [this](TDiagFeature df) { return FSearchDefnServer->FeatureToLong(df); });
    // A cancel, or an accept with no feature chosen, changes no page.
    if (form.exec() == QDialog::Accepted && form.ChosenFeature() != dfNone)
        ShowFeaturePage(form.ChosenFeature());
}

int TSearchForm::PageOfFeature(TDiagFeature df)
{
    switch (df) {
    case dfMedulla:
        return cMedTab;
    case dfScPattern:
    case dfScDistance:
    case dfScMargin:
        return cCutTab;
    case dfDiameter:
    case dfLength:
    case dfHairTip:
    case dfProfile:
        return cProfTab;
    case dfLocation:
        return cLocTab;
    // Any other feature, dfXct included, maps to the cross-section page.
    default:
        return cXctTab;
    }
}

void TSearchForm::ShowFeaturePage(TDiagFeature df)
{
    const int page = PageOfFeature(df);
    SearchPageControl->SetActiveIndex(page);
    // When the tab list cannot bring the feature into view, the keyboard goes to the page tabs.
    if (!FTabList->ShowFeature(page, df))
        SearchPageControl->setFocus();
}

void TSearchForm::TwainBnClick()
{
    // Ignored on pages without a compare panel.
    if (!ComparePage())
        return;
    SetButtonState();
    FTabList->TwainBnClick(Page());
}

void TSearchForm::CapBnClick()
{
    // Each command is forwarded by member pointer to the TTwainForm of the page shown.
    FTabList->TwainCommand(Page(), &TTwainForm::CapBnClick);
}

void TSearchForm::EdTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::EdTwainBnClick);
}

void TSearchForm::IdTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::IdTwainBnClick);
}

void TSearchForm::PrevBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::PrevBnClick);
}

void TSearchForm::NextBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::NextBnClick);
}

void TSearchForm::DelTwainBnClick()
{
    FTabList->TwainCommand(Page(), &TTwainForm::DelTwainBnClick);
}

void TSearchForm::WMTwainResize()
{
    FTabList->Layout(Page(), true);
    FTabList->Hide(Page(), false);
}

// The pages are laid out again once the resize is over: laying out lets pending messages run,
// which must not happen while the toolkit is still showing or sizing the form's children.
void TSearchForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FResizePost.Post();
}

void TSearchForm::FormResize()
{
    // A resize can be posted before initialise, so it is skipped then.
    if (!FTabList)
        return;
    // At startup the layout runs only for a window in the normal state.
    if (FIniFiler->FStartup && window()->windowState() != Qt::WindowNoState)
        return;
    // Every page is unlaid, but only the shown one is laid out now. The others are laid out by
    // SearchPageControlChange when they are opened.
    FTabList->UnLayAll();
    FTabList->Layout(Page(), false);
    FTabList->Hide(Page(), false);
    ShowTwainBar();
}
