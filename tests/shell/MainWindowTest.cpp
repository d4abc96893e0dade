/*
 * Tests for the main window built by the fixture. A parameterised suite presses a Ctrl shortcut to
 * switch modes and checks which toolbars, menus, forms and buttons show. Other tests cover the
 * first and saved window placement, a stored mode out of range, the guard during a running mode
 * change, menu toggles that mirror buttons, and Look mode dropping a hidden selection.
 * MainWindowUpdate compares the traced calls of UpdateDisplay for a set of codes with an exact
 * expected sequence. SelectionRoad drives the idle handler and its select timer, either by hand or
 * through RunLoop. The tests read most results from FIniFiler fields and Calls.
 */
#include "MainWindowFixture.h"

#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "learnsrc/TLearnForm.h"
#include "learnsrc/TLearnTreeForm.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "shell/TIdleHandler.h"
#include "treesrc/TSearchTreeForm.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QToolBar>

namespace {
// Indexed by the mode value, from mdSearch to mdLearn, so the order of these names must follow the
// order of the modes.
const char* const cModeMenus[] = {"SearchPopup", "LookPopup", "LearnPopup"};
const char* const cModeBars[] = {"SearchTBar", "LookTBar", "LearnTBar"};
} // namespace

// One mode switch: the program opens in start, and the Ctrl shortcut key should lead to target.
struct ModeCase
{
    TMode start;
    TMode target;
    Qt::Key key; // with Ctrl
};

class MainWindowModes : public MainWindowFixture, public ::testing::WithParamInterface<ModeCase>
{
};

// The shortcut of the "&Mode" menu enters the mode: its toolbar and menu alone are visible, its
// form and tree pane show, its button is pressed and the "&Mode" menu checks it when opened.
TEST_P(MainWindowModes, EachModeShowsItsOwnToolbarAndMenu)
{
    // Each case starts in a mode other than its target, so the switch itself is what the checks
    // observe.
    const ModeCase c = GetParam();
    Open(c.start);
    QTest::keyClick(FForm.get(), c.key, Qt::ControlModifier);

    EXPECT_EQ(FForm->FIniFiler->FMode, c.target);
    for (int m = mdSearch; m <= mdLearn; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(FForm->menu(cModeMenus[m])->menuAction()->isVisible(), m == c.target);
        EXPECT_EQ(FForm->findChild<QToolBar*>(cModeBars[m])->isVisible(), m == c.target);
    }
    // The Twain toolbar stays hidden whichever mode is entered.
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    const char* buttons[] = {"SearchBn", "LookBn", "LearnBn"};
    EXPECT_TRUE(FForm->action(buttons[c.target])->isChecked());
    EXPECT_EQ(FForm->FSearch->isVisible(), c.target == mdSearch);
    EXPECT_EQ(FForm->FLook->isVisible(), c.target == mdLook);
    EXPECT_EQ(FForm->FLearn->isVisible(), c.target == mdLearn);
    EXPECT_EQ(FForm->FLearnTree->isVisible(), c.target == mdLearn);
    // The search tree pane serves both Search and Look, while Learn mode shows its own tree.
    EXPECT_EQ(FForm->FSearchTree->isVisible(), c.target != mdLearn);

    const char* items[] = {"SearchMu", "LookMu", "LearnMu"};
    // Emitting aboutToShow runs the menu's update without opening a popup, which would block the
    // test.
    emit FForm->menu("ModeMu")->aboutToShow();
    for (int m = mdSearch; m <= mdLearn; ++m)
        EXPECT_EQ(FForm->action(items[m])->isChecked(), m == c.target) << items[m];
}

INSTANTIATE_TEST_SUITE_P(AllModes, MainWindowModes,
                         ::testing::Values(ModeCase{mdLook, mdSearch, Qt::Key_S},
                                           ModeCase{mdSearch, mdLook, Qt::Key_L},
                                           ModeCase{mdSearch, mdLearn, Qt::Key_N},
                                           ModeCase{mdLearn, mdSearch, Qt::Key_S}));

class MainWindow : public MainWindowFixture
{
};

// A first start, whose profile holds no place for the window, opens it over most of the screen
// and centred; a place the user left is kept, brought onto the screen where it no longer fits.
TEST_F(MainWindow, AFirstStartFillsMostOfTheScreenAndASavedPlaceStaysOnIt)
{
    Open(mdSearch);
    const QRect screen = FForm->screen()->availableGeometry();
    // For an available screen of 1920x1040, 80% is 1536x832; boundedTo then gives 1280x832.
    const QSize firstSize = (screen.size() * 0.8).boundedTo(QSize(1280, 900));
    EXPECT_EQ(FForm->normalGeometry().size(), firstSize);
    // Up to 8 pixels of Manhattan distance are tolerated between the window centre and the screen
    // centre.
    EXPECT_LE((FForm->normalGeometry().center() - screen.center()).manhattanLength(), 8);

    // Each saved placement is state, x, y, width and height, and state 2 means maximised. Cases
    // three and four test a window too large for the screen, which is fitted to it, and one placed
    // off the right and above the top. For that last case, on a screen at 0,0 of width 1920, the
    // expected x is 1920 - 400 = 1520 and y is 0.
    const struct
    {
        TWindowPlacement saved;
        QRect expected; // frame position and size in normal state
    } cases[] = {
        {{0, 50, 40, 600, 450}, {50, 40, 600, 450}},
        {{0, 0, 0, 500, 400}, {0, 0, 500, 400}},
        {{0, 0, 0, 3000, 2000}, {screen.topLeft(), screen.size()}},
        {{0, 5000, -300, 400, 300}, {screen.right() + 1 - 400, screen.top(), 400, 300}},
        {{2, 30, 20, 500, 350}, {30, 20, 500, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved.state << " " << c.saved.x << "," << c.saved.y
                                        << " " << c.saved.w << "x" << c.saved.h);
        FForm->RestorePlacement(c.saved);
        // Events are processed first, so that the placement has taken effect before the window is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(FForm->isMaximized(), c.saved.state == 2);
        // A maximised window is checked only by the size it returns to in normal state.
        if (c.saved.state == 2) {
            EXPECT_EQ(FForm->normalGeometry().size(), c.expected.size());
            continue;
        }
        EXPECT_EQ(FForm->pos(), c.expected.topLeft());
        EXPECT_EQ(FForm->size(), c.expected.size());
        TWindowPlacement read;
        // Reading the placement back must give the same normal frame that the window took.
        ASSERT_TRUE(FForm->ReadPlacement(read));
        EXPECT_EQ(QRect(read.x, read.y, read.w, read.h), c.expected);
    }
}

TEST_F(MainWindow, StoredModeOutsideTheThreeStartsInSearchMode)
{
    // Mode 3 lies outside mdSearch to mdLearn, and the form falls back to Search mode; it must
    // still close normally.
    Open(TMode(3));
    EXPECT_EQ(FForm->FIniFiler->FMode, mdSearch);
    EXPECT_TRUE(FForm->SearchTBar->isVisible());
    EXPECT_TRUE(FForm->TryClose());
}

// A mode button clicked while a mode change runs changes nothing and does not stay pressed.
TEST_F(MainWindow, ModeButtonsWaitForARunningModeChange)
{
    Open(mdSearch);
    for (const char* button : {"LookBn", "LearnBn"}) {
        // The flag is set only around the trigger and cleared before the checks. The button must
        // end unchecked and the mode must stay Search.
        gChangingMode = true;
        FForm->action(button)->trigger();
        gChangingMode = false;
        EXPECT_FALSE(FForm->action(button)->isChecked()) << button;
        EXPECT_TRUE(FForm->action("SearchBn")->isChecked());
        EXPECT_EQ(FForm->FIniFiler->FMode, mdSearch);
    }
}

// A toggle in a mode's menu inverts its toolbar button and runs the button's command, which
// stores the new state; opening the menu shows the button's state as its check mark.
TEST_F(MainWindow, MenuTogglesActAsTheirButtons)
{
    const struct
    {
        TMode mode;
        const char* menu;
        const char* item;
        const char* button;
        // Reads the stored setting as an int; the captureless lambdas below convert to this
        // function pointer.
        int (*setting)(const TIniFiler&);
    } cases[] = {
        {mdSearch, "SearchPopup", "ExactMu", "ExactMatchBn",
         [](const TIniFiler& s) { return s.FExactMatch; }},
        {mdSearch, "SearchPopup", "UsePhotosMu", "UsePhotosBn",
         [](const TIniFiler& s) { return s.FUsePhotos; }},
        {mdSearch, "SearchPopup", "SearchTwainMu", "SearchTwainBn",
         [](const TIniFiler& s) { return s.FSearchTwain; }},
        {mdLook, "LookPopup", "LookShowAllMu", "LookShowAllBn",
         [](const TIniFiler& s) { return s.FShowAll; }},
        {mdLook, "LookPopup", "LookTwainMu", "LookTwainBn",
         [](const TIniFiler& s) { return s.FLookTwain; }},
        {mdLook, "LookPopup", "SmallImageMu", "SmallImageBn",
         [](const TIniFiler& s) { return s.FSmallImage; }},
        {mdLook, "LookPopup", "LookLocMapMu", "LookLocMapBn",
         [](const TIniFiler& s) { return int(s.FLocStateMap); }},
    };
    Open(mdSearch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Entering the case's mode first, so its toolbar and menu are the live ones.
        FForm->SetMode(c.mode);
        QAction* button = FForm->action(c.button);
        QAction* item = FForm->action(c.item);
        // The expected states come from the button's current state, so each case holds whether a
        // toggle starts on or off.
        const bool before = button->isChecked();
        emit FForm->menu(c.menu)->aboutToShow();
        EXPECT_EQ(item->isChecked(), before);
        item->trigger();
        EXPECT_EQ(button->isChecked(), !before);
        EXPECT_EQ(item->isChecked(), !before);
        EXPECT_EQ(c.setting(*FForm->FIniFiler), before ? 0 : 1);
        // The second trigger returns the toggle to its starting state before the next case.
        item->trigger();
        EXPECT_EQ(button->isChecked(), before);
        EXPECT_EQ(c.setting(*FForm->FIniFiler), before ? 1 : 0);
    }
}

// Without "Show all" a species the search hides cannot stay selected in Look mode.
TEST_F(MainWindow, LookModeDropsASelectionTheSearchHides)
{
    // Runs once with "Show all" off and once on. Each pass opens a new form on the same user
    // directory and destroys it at the end.
    for (const int showAll : {0, 1}) {
        SCOPED_TRACE(showAll);
        // Search mode keeps Look mode's "Show all" aside and gives it back on leaving.
        Open(mdLook);
        FForm->FIniFiler->FShowAll = showAll;
        FForm->SetMode(mdSearch);
        // Cross-section state 1 must hide at least one sample species; the first hidden one
        // becomes the selection.
        FForm->FSearchDefnServer->SetMatchAsInt(dfXct, 1);
        const TIntList& hidden = *FForm->FDefnServer->GetServer()->SpeciesLists()->FHiddenList;
        ASSERT_GT(hidden.Count(), 0);
        const int species = hidden.GetInt(0);
        FForm->FIniFiler->SetSelectLevelId(species);
        FForm->SetMode(mdLook);
        // With "Show all" off, the hidden species is dropped to 0; with it on, it stays selected.
        EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, showAll ? species : 0);
        FForm.reset();
    }
}

TEST_F(MainWindow, LearnMenuItemsFollowTheirButtonsEnabledState)
{
    Open(mdLearn);
    // The two buttons are given opposite states, so each menu item must copy its own button.
    // HomeMu is expected enabled either way.
    FForm->action("LearnBackBn")->setEnabled(false);
    FForm->action("LearnFwdBn")->setEnabled(true);
    emit FForm->menu("LearnPopup")->aboutToShow();
    EXPECT_FALSE(FForm->action("BackMu")->isEnabled());
    EXPECT_TRUE(FForm->action("ForwardMu")->isEnabled());
    EXPECT_TRUE(FForm->action("HomeMu")->isEnabled());
}

// The calls of the central update for a set of codes, in order.
struct UpdateCase
{
    // Used as the suffix of the test name by the lambda at the end of the instantiation, so it
    // must be a valid test name.
    const char* name;
    TMode mode;
    TByteSet codes;
    QStringList calls;
};

class MainWindowUpdate : public MainWindowFixture, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(MainWindowUpdate, StepsRunInTheirOrder)
{
    const UpdateCase& c = GetParam();
    Open(c.mode);
    // Open has cleared the start-up calls, so the comparison covers exactly what this one
    // UpdateDisplay traces, in order and in count.
    FForm->UpdateDisplay(c.codes);
    EXPECT_EQ(Calls(), c.calls);
}

// The last case passes only codes outside any update group and expects no call at all.
INSTANTIATE_TEST_SUITE_P(
    CodeSets, MainWindowUpdate,
    ::testing::Values(
        UpdateCase{
            "EveryGroup",
            mdSearch,
            {cUpdatePaths, cUpdateTree, cOptSearch, cUpdateLook, cUpdateDesk, cUpdateSearch},
            {"ForceToRoot", "FSearch.UpdateDisplay 20", "RefreshDatabases", "UpdateSpecListFile",
             "CheckUserDataTables", "ResetSelectSpecies", "ResetMatchSpecies",
             "FSearchTree.UpdateDisplay 100", "FLearnTree.UpdateDisplay 100",
             "FSearch.UpdateDisplay 100", "FSearchTree.UpdateDisplay 20,39,60,70,100,110",
             "FSearch.UpdateDisplay 20,39,60,70,100,110", "FLook.UpdateDisplay 20,39,60,70,100,110",
             "FSearchTree.UpdateDisplay 20,39,60,70,100,110",
             "FSearch.UpdateDisplay 20,39,60,70,100,110", "FLook.UpdateDisplay 20,39,60,70,100,110",
             "FLearnTree.UpdateDisplay 20,39,60,70,100,110",
             "FSearch.UpdateDisplay 20,39,60,70,100,110"}},
        UpdateCase{"GroupChangedInLook",
                   mdLook,
                   {cUpdateTree, cOptSelectSpp},
                   {"ForceToRoot", "ResetSelectSpecies", "ResetMatchSpecies",
                    "FSearchTree.UpdateDisplay 20,43", "FLook.UpdateDisplay 20,43"}},
        UpdateCase{"ImportInSearch",
                   mdSearch,
                   {cUpdateTree, cOptImport},
                   {"ForceToRoot", "FSearch.UpdateDisplay 20", "ResetSelectSpecies",
                    "ResetMatchSpecies", "FSearchTree.UpdateDisplay 20,45",
                    "FSearch.UpdateDisplay 20,45"}},
        UpdateCase{"NamesOnlyRedrawTheTree",
                   mdLook,
                   {cUpdateTree, cOptComName},
                   {"FSearchTree.UpdateDisplay 20,22"}},
        UpdateCase{"LevelSetGoesToRoot",
                   mdLearn,
                   {cUpdateTree, cOptLevelSet},
                   {"ForceToRoot", "FSearchTree.UpdateDisplay 20,21"}},
        UpdateCase{"ShowAllRematches",
                   mdLook,
                   {cUpdateTree, cOptShowAll},
                   {"ResetMatchSpecies", "FSearchTree.UpdateDisplay 20,40"}},
        UpdateCase{"NoGroupNoCall", mdSearch, {cOptAutoSave, cOptStats}, {}}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

// The selection road: the node pointed at in the tree becomes the selection once it has stayed
// the same for 300 ms.
class SelectionRoad : public MainWindowFixture
{
protected:
    // A level id packs the level type into the high 16 bits and the number into the low ones. The
    // traces 196609 and 196610 are these two values, which makes ltFamily 3.
    static constexpr int cFamily1 = ltFamily << 16 | 1;
    static constexpr int cFamily2 = ltFamily << 16 | 2;

    // Found by object name among the form's children.
    QTimer* SelectTimer() const { return FForm->findChild<QTimer*>("SelectTimer"); }
    int SelectCalls() const { return CountCalls("SelectChanged"); }
};

TEST_F(SelectionRoad, NewCandidateRestartsTheWaitAndTheSameDoesNot)
{
    Open(mdLook);
    FForm->FIdleHandler->Enable(false); // the test runs the idle passes itself
    TIdleHandler& idle = *FForm->FIdleHandler;

    FForm->FSearchTree->FSelectLevelId = cFamily1;
    // The first pass sees a new candidate and starts the select timer.
    idle.FIdleHandler();
    ASSERT_TRUE(SelectTimer()->isActive());
    // Sleeping runs no events, so 150 ms pass without the timer firing.
    QThread::msleep(150); // no events run: the timer cannot fire
    FForm->FSearchTree->FSelectLevelId = cFamily2;
    idle.FIdleHandler();
    EXPECT_EQ(idle.currentId(), cFamily2);
    const int restarted = SelectTimer()->remainingTime();
    // More than 200 ms left shows that the 300 ms wait began again for the new candidate;
    // otherwise about 150 ms would remain.
    EXPECT_GT(restarted, 200);
    QThread::msleep(50);
    idle.FIdleHandler();
    // The same candidate on the next pass leaves the timer running, so the time left only falls.
    EXPECT_LT(SelectTimer()->remainingTime(), restarted);

    // Calling OnTimer directly stands for the timer firing, and it yields a single SelectChanged
    // for cFamily2.
    idle.OnTimer();
    EXPECT_EQ(Calls(), QStringList{"SelectChanged 196610"});
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, cFamily2);
    idle.FIdleHandler(); // the selection now agrees with the tree
    // -1 means no candidate is pending.
    EXPECT_EQ(idle.currentId(), -1);
    EXPECT_FALSE(SelectTimer()->isActive());
}

TEST_F(SelectionRoad, OneSelectionChangeAfterThePause)
{
    Open(mdLook);
    QElapsedTimer clock;
    clock.start();
    FForm->FSearchTree->FSelectLevelId = cFamily1;
    // Here the idle handler is left enabled and the event loop runs it. The change must not come
    // before about 300 ms.
    ASSERT_TRUE(RunLoop(3000, [&] { return SelectCalls() > 0; }));
    EXPECT_GE(clock.elapsed(), 290);
    // Half a second more shows that no second SelectChanged follows.
    RunLoop(500);
    EXPECT_EQ(Calls(), QStringList{"SelectChanged 196609"});
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, cFamily1);
}

TEST_F(SelectionRoad, NothingWhileAModeChangeRuns)
{
    Open(mdLook);
    FForm->FSearchTree->FSelectLevelId = cFamily1;
    ASSERT_TRUE(RunLoop(1000, [&] { return SelectTimer()->isActive(); }));
    gChangingMode = true;
    // 600 ms, past the 300 ms wait, pass with a mode change marked as running, and no selection
    // change may happen in that time.
    RunLoop(600);
    gChangingMode = false;
    EXPECT_EQ(SelectCalls(), 0);
    // Once the flag is cleared, the pending candidate is selected exactly once.
    ASSERT_TRUE(RunLoop(3000, [&] { return SelectCalls() > 0; }));
    RunLoop(400);
    EXPECT_EQ(SelectCalls(), 1);
}

// A species chosen in Search mode opens Look mode.
TEST_F(SelectionRoad, SpeciesInSearchModeOpensLookMode)
{
    Open(mdSearch);
    // Species 1 is passed as a packed level id, level type in the high 16 bits.
    FForm->SelectChanged(ltSpecies << 16 | 1);
    EXPECT_EQ(FForm->FIniFiler->FMode, mdLook);
    EXPECT_TRUE(FForm->LookTBar->isVisible());
}
