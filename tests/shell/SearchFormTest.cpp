/*
 * Checks the Search form as a user meets it: which toolbar buttons each page shows, what is stored
 * in the profile, the button hints, resetting, how often the summary is rebuilt, matching after
 * picture clicks, right-click help, toolbar layout and keyboard use. Every test opens the main
 * window in Search mode through the fixture, or in Look mode first and then switches. It acts
 * through SearchFixture's clicks and key presses and reads the results back from the form, the
 * TIniFiler settings and the definition server.
 */
#include "SearchFixture.h"

#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "searchsrc/TBaseTab.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TImageMapForm.h"
#include "searchsrc/TImagePanel.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSpinEdit.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "shell/TContextHelp.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
class SearchForm : public SearchFixture
{
protected:
    // Visibility of the action's toolbar button, which follows the current page.
    bool Shown(const char* name) const { return Button(name)->isVisible(); }
};
} // namespace

// A fresh profile opens on the cross-section page; each page shows the buttons that act on it
// and is stored as the page to open next time.
TEST_F(SearchForm, EachPageShowsItsButtonsAndIsRemembered)
{
    Open(mdSearch);
    const struct
    {
        int page;
        bool comparePhotos;
        bool where;
        TActivePage stored;
    } pages[] = {
        {TSearchForm::cXctTab, true, false, apXct}, {TSearchForm::cMedTab, true, false, apMed},
        {TSearchForm::cCutTab, true, false, apCut}, {TSearchForm::cProfTab, false, false, apProf},
        {TSearchForm::cLocTab, false, true, apLoc}, {TSearchForm::cXctTab, true, false, apXct},
    };
    // A fresh profile starts here, so the first row is checked without a click, and the last row
    // checks that returning to this page is stored again.
    EXPECT_EQ(Search()->SearchPageControl->currentIndex(), TSearchForm::cXctTab);
    // Captions are compared exactly, including the trailing space after "Cuticle scale".
    const QStringList captions = {"Cross-section", "Medulla", "Cuticle scale ", "Hair profile",
                                  "Origin of sample"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(Search()->SearchPageControl->tabText(i), captions[i]);
    bool first = true;
    for (const auto& p : pages) {
        if (!first)
            ShowPage(p.page);
        first = false;
        EXPECT_EQ(Shown("SearchTwainBn"), p.comparePhotos) << p.page;
        EXPECT_EQ(Shown("UsePhotosBn"), p.comparePhotos) << p.page;
        EXPECT_EQ(Shown("SearchLocMapBn"), p.where) << p.page;
        EXPECT_EQ(FForm->FIniFiler->FActivePage, p.stored) << p.page;
        // Every page but the location page is expected to be laid out by the time it is current.
        EXPECT_TRUE(Search()->TabList()->Tab(p.page)->Laid() || p.page == TSearchForm::cLocTab);
    }
}

// Look mode's "Show all" waits while Search mode shows only the matching species.
TEST_F(SearchForm, ShowAllIsParkedInSearchModeAndBackInLookMode)
{
    Open(mdLook);
    // A cross-section criterion leaves fewer matches than the whole list, which is what lets "Show
    // all" make a difference.
    ASSERT_GT(SplitByCrossSection(), 0);
    const int matching = FForm->FDefnServer->GetMatchCount();
    Click("LookShowAllBn");
    const qsizetype all = ShownIds().size();
    ASSERT_GT(all, matching);

    Click("SearchBn");
    EXPECT_EQ(FForm->FIniFiler->FShowAll, 0);
    EXPECT_EQ(ShownIds().size(), matching);
    EXPECT_TRUE(FForm->TryClose());           // the profile keeps Look mode's choice ...
    EXPECT_EQ(FForm->FIniFiler->FShowAll, 0); // ... and Search mode goes on showing the matches
    EXPECT_EQ(ShownIds().size(), matching);

    Click("LookBn");
    // Returning to Look mode puts back the choice made there before.
    EXPECT_EQ(FForm->FIniFiler->FShowAll, 1);
    EXPECT_EQ(ShownIds().size(), all);
    EXPECT_TRUE(FForm->action("LookShowAllBn")->isChecked());
}

// Compare is stored on every page; the sample-image toolbar shows only beside a picture page.
TEST_F(SearchForm, CompareOnThePagesWithoutPicturesToCompareOnlyStoresTheSetting)
{
    Open(mdSearch);
    ShowPage(TSearchForm::cProfTab);
    // The menu command is used because the toolbar button is not shown on the profile page. The
    // setting is stored even though no toolbar appears here.
    FForm->action("SearchTwainMu")->trigger();
    Settle();
    EXPECT_EQ(FForm->FIniFiler->FSearchTwain, 1);
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    ShowPage(TSearchForm::cLocTab);
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    // On a picture page the stored setting opens the toolbar, with the button pressed and its hint
    // offering to hide.
    for (int page : {TSearchForm::cCutTab, TSearchForm::cXctTab}) {
        ShowPage(page);
        EXPECT_TRUE(FForm->TwainTBar->isVisible()) << page;
        EXPECT_TRUE(FForm->action("SearchTwainBn")->isChecked());
        EXPECT_EQ(FForm->action("SearchTwainBn")->toolTip(), "Hide the microscope images");
    }
    Click("SearchTwainBn");
    EXPECT_EQ(FForm->FIniFiler->FSearchTwain, 0);
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    EXPECT_EQ(FForm->action("SearchTwainBn")->toolTip(), "Show the microscope images");
}

// Each button's hint says what its next click does.
TEST_F(SearchForm, ButtonHintsFollowThePressedState)
{
    Open(mdSearch);
    const struct
    {
        const char* button;
        int page;
        const char* raised;
        const char* pressed;
    } buttons[] = {
        {"ExactMatchBn", TSearchForm::cXctTab,
         "Select species based on EXACT match of search criteria.",
         "Select species based on APPROXIMATE match of search criteria."},
        {"UsePhotosBn", TSearchForm::cMedTab, "Show photographs of hair features.",
         "Show line drawings of hair features."},
        {"SearchLocMapBn", TSearchForm::cLocTab, "Specify search location by Australian states",
         "Specify search location by region"},
    };
    for (const auto& b : buttons) {
        // Each button is tried on a page where it is shown, since Click asserts visibility.
        ShowPage(b.page);
        ExpectHintFollowsClicks(b.button, b.raised, b.pressed);
    }
}

// Reset puts every picture list and both entries back to unknown and rewrites the summary once.
TEST_F(SearchForm, ResetSetsEveryFieldToUnknownAndRewritesTheSummaryOnce)
{
    Open(mdSearch);
    const TDiagFeature pictures[] = {dfXct,       dfMedulla, dfScMargin, dfScDistance,
                                     dfScPattern, dfProfile, dfHairTip};
    // Panel 1 is a known state in every list, so after Reset each list visibly moves back to panel
    // 0.
    for (TDiagFeature feature : pictures)
        ClickState(feature, 1);
    TypeMeasure(dfDiameter, 30);
    TypeMeasure(dfLength, 12);
    ASSERT_EQ(FForm->FIniFiler->FLength, 12);
    // The counter is cleared here so only rebuilds caused by Reset are counted.
    ClearCalls();

    Click("ResetSearchBn");
    // Waits for the first rebuild, then gives a second one 200 ms to appear before checking there
    // was exactly one.
    ASSERT_TRUE(RunLoop(2000, [this] { return SummaryRebuilds() > 0; }));
    RunLoop(200);
    EXPECT_EQ(SummaryRebuilds(), 1);
    for (TDiagFeature feature : pictures) {
        EXPECT_EQ(List(feature)->ActiveIndex(), 0) << feature;
        EXPECT_TRUE(List(feature)->Panel(0)->Selected()) << feature;
        EXPECT_FALSE(List(feature)->Panel(1)->Selected()) << feature;
    }
    EXPECT_EQ(Entry(dfDiameter)->value(), 0);
    EXPECT_EQ(Entry(dfLength)->value(), 0);
    // The first summary line ends with the number of species shown.
    EXPECT_EQ(Search()->RichDraw()->TextList().value(0),
              QString("<w>Number of species fuzzy matching selected search criteria:  %1")
                  .arg(ShownIds().size()));
}

// Several criteria set in one event are summarised once, after the event.
TEST_F(SearchForm, TheSummaryIsRebuiltOnceAfterSeveralChanges)
{
    Open(mdSearch);
    RunLoop(100);
    ClearCalls();
    // Three changes within one call, and no rebuild until the event loop runs, prove that the
    // rebuild is deferred.
    for (int state : {1, 2, 3})
        FForm->FSearchDefnServer->SetMatchAsInt(dfMedulla, state);
    EXPECT_EQ(SummaryRebuilds(), 0);
    ASSERT_TRUE(RunLoop(2000, [this] { return SummaryRebuilds() > 0; }));
    RunLoop(100);
    EXPECT_EQ(SummaryRebuilds(), 1);
    // section("  ", -1) takes the text after the last double space, so "...criteria:  12" yields
    // 12.
    EXPECT_EQ(Search()->RichDraw()->TextList().value(0).section("  ", -1).toInt(),
              FForm->FDefnServer->GetMatchCount());
}

// A right click names the control's part of the form for "What's this?".
// A click on a picture matches the species once, and the tree then shows exactly the species
// that pass every criterion set, as each species' own test finds them.
TEST_F(SearchForm, APictureClickMatchesTheSpeciesOnce)
{
    Open(mdSearch);
    TIniFiler& settings = *FForm->FIniFiler;
    // Set to 0 before any click so that the fuzzy test each species makes has a fixed setting.
    settings.FMismatches = 0;
    const TSpeciesLists& lists = *FForm->FDefnServer->GetServer()->SpeciesLists();
    const struct
    {
        TDiagFeature feature;
        int state;
    } clicks[] = {{dfXct, 1}, {dfMedulla, 2}, {dfXct, 3}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "feature " << c.feature << ", state " << c.state);
        // Passes() counts matching runs, so its rise of exactly 1 shows that one click matched
        // once.
        const int passes = lists.Passes();
        ClickState(c.feature, c.state);
        Settle();
        EXPECT_EQ(lists.Passes() - passes, 1);
        QList<int> passing;
        // Builds the expected list from each species' own exact or fuzzy test, whichever the
        // setting names, for comparison with what the tree shows.
        for (const auto& item : lists.FSelectList->Items())
            if (settings.FExactMatch ? item->ExactMatch() : item->FuzzyMatch())
                passing << item->FId;
        std::sort(passing.begin(), passing.end());
        EXPECT_EQ(ShownIds(), passing);
    }
}

TEST_F(SearchForm, RightClickOffersTheTextOfThePartClicked)
{
    Open(mdSearch);
    RunLoop(100);
    QTabBar* tabs = Search()->SearchPageControl->tabBar();
    const struct
    {
        QWidget* control;
        QPoint at;
        const char* caption;
    } parts[] = {
        {Search()->RichDraw(), {20, 5}, "Search Summary"},
        {tabs, tabs->tabRect(1).center(), "Search key View"},
        {Button("ResetSearchBn"), {10, 10}, "Reset the Search Key"},
        {Button("ExactMatchBn"), {10, 10}, "Exact match Button"},
        {Button("GroupBn"), {10, 10}, "Create a Species Group"},
    };
    for (const auto& p : parts) {
        // Cleared first so a caption left from the previous part cannot pass.
        gHintCaption.clear();
        const QPoint at = p.control->mapTo(FForm.get(), p.at);
        // The click goes to the window at the mapped point so it reaches the control through
        // normal event routing.
        QTest::mouseClick(FForm->windowHandle(), Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([] { return gHintMenu->isVisible(); }, 2000)) << p.caption;
        // Hidden at once so the next right click opens it afresh.
        gHintMenu->hide();
        EXPECT_EQ(gHintCaption, p.caption);
        EXPECT_FALSE(gHintString.isEmpty()) << p.caption;
    }
    // Right-clicking the second tab must not change the page.
    EXPECT_EQ(Search()->SearchPageControl->currentIndex(), TSearchForm::cXctTab);
}

// In a window too narrow for both, the sample-image toolbar follows the Search toolbar directly
// instead of covering it.
TEST_F(SearchForm, ANarrowWindowPutsTheSampleImageToolbarAfterTheSearchToolbar)
{
    Open(mdSearch);
    Click("SearchTwainBn");
    ASSERT_TRUE(FForm->TwainTBar->isVisible());
    const auto searchEnd = [this] { return FForm->SearchTBar->geometry().right(); };
    FForm->resize(1400, FForm->height());
    Settle();
    // A wide window puts the sample-image toolbar against the right edge, 2 pixels in, with a gap
    // before the Search toolbar.
    EXPECT_EQ(FForm->TwainTBar->geometry().right(), FForm->ToolBarPanel->width() - 2);
    EXPECT_GT(FForm->TwainTBar->x(), searchEnd() + 1);
    FForm->resize(FForm->minimumWidth(), FForm->height());
    Settle();
    // QRect::right() is the last pixel, so right() + 1 means the two toolbars touch.
    EXPECT_EQ(FForm->TwainTBar->x(), searchEnd() + 1);
}

// The keyboard alone reaches the pages, the pictures and the help of Search mode.
TEST_F(SearchForm, KeysMoveBetweenPagesChooseAPictureAndOpenHelp)
{
    Open(mdSearch);
    THidPageControl* pages = Search()->SearchPageControl;
    pages->tabBar()->setFocus();
    // Ctrl+Tab and Ctrl+PageDown each step one page forward, and Ctrl+PageUp steps back.
    QTest::keyClick(pages->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(pages->currentIndex(), TSearchForm::cMedTab);
    QTest::keyClick(pages->tabBar(), Qt::Key_PageDown, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(pages->currentIndex(), TSearchForm::cCutTab);
    QTest::keyClick(pages->tabBar(), Qt::Key_PageUp, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(pages->currentIndex(), TSearchForm::cMedTab);

    // Tab from the page tabs reaches the first picture; the arrows move, Space chooses.
    QTest::keyClick(pages->tabBar(), Qt::Key_Tab);
    Settle();
    TImagePanelList* medulla = List(dfMedulla);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(medulla->Container()->isAncestorOf(focused))
        << focused->metaObject()->className() << " " << focused->objectName().toStdString();
    QTest::keyClick(focused, Qt::Key_Right);
    // Right moves the focus to the next picture, and Space chooses it, so the stored medulla state
    // must be non-zero and equal to the list's active index.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(FForm->FIniFiler->FMedulla, medulla->ActiveIndex());
    EXPECT_GT(FForm->FIniFiler->FMedulla, 0);
    // The focused picture must carry the Search help context.
    EXPECT_EQ(TContextHelp::ContextOf(QApplication::focusWidget()), cHelpSearch);
}

// The keys typed into the window alone reach the map from the page tabs, name a state and
// choose it; the tree then holds the species of that state.
TEST_F(SearchForm, TheLocationMapIsUsedByKeysAlone)
{
    Open(mdSearch);
    // The match mode is switched by its button before the map is used.
    Click("ExactMatchBn");
    ShowPage(TSearchForm::cLocTab);
    // The state map is needed, so it is turned on only if it is off.
    if (!FForm->FIniFiler->FLocStateMap)
        Click("SearchLocMapBn");
    ASSERT_TRUE(FForm->FIniFiler->FLocStateMap);
    const int all = FForm->FDefnServer->GetMatchCount();
    QWindow* window = FForm->windowHandle();
    Search()->SearchPageControl->tabBar()->setFocus();
    // Keys go to the window so they reach whatever holds the focus, as typing does.
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(Map()->DrawPanel1->hasFocus())
        << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(Map()->Statuslabel->text(), "Unknown");
    // From Unknown, three presses of Right land on Victoria.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(window, key);
    EXPECT_EQ(Map()->Statuslabel->text(), "Victoria");
    // A letter jumps straight to a state whose name starts with it.
    QTest::keyClick(window, Qt::Key_W);
    EXPECT_EQ(Map()->Statuslabel->text(), "Western Australia");
    QTest::keyClick(window, Qt::Key_Return);
    Settle();
    EXPECT_EQ(FForm->FIniFiler->FLocState, lsWA);
    const int matching = FForm->FDefnServer->GetMatchCount();
    EXPECT_GT(matching, 0);
    // Choosing a state must leave some species but fewer than with no place chosen.
    EXPECT_LT(matching, all);
    EXPECT_TRUE(Map()->DrawPanel1->hasFocus());
}
