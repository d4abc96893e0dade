/*
 * Tests how TBaseTabList passes its operations on to its pages. TLoggingTab writes each call into
 * one log shared by all pages as "<page>.<operation>", so a test checks both which pages were
 * called and in what order. The fixture builds three logging pages at indices 0 to 2 over a Search
 * definition server and clears the start-up flag, so PostEdits reaches the pages. Each test takes
 * the log with TakeLog, which also empties it for the next step. The cases cover indices that name
 * no page, lazy layout, selection changes, showing and hiding, commit failures, list-wide
 * operations, and the plain, notes and location pages.
 */
#include "ServerFixture.h"

#include "WhenShown.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TSearchDefnServer.h"
#include "searchsrc/TBaseLocationTab.h"
#include "searchsrc/TBaseNotesTab.h"
#include "searchsrc/TBaseTab.h"
#include "searchsrc/TBaseTabList.h"
#include "searchsrc/TImageMapForm.h"

#include <QLayout>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

// A page that writes down every call it gets, as "<page>.<operation>", in one shared log.
class TLoggingTab : public TBaseTab
{
public:
    // The log belongs to the caller and must outlive the page.
    TLoggingTab(int page, QStringList& log) : FPage(page), FLog(log) {}

    void WriteIniFiler() override { note("WriteIniFiler"); }
    void ReadIniFiler() override { note("ReadIniFiler"); }
    bool SelectChanged() override
    {
        note("SelectChanged");
        // The call goes on to the base class, so its handling of Laid and of the selection is what
        // the tests check.
        return TBaseTab::SelectChanged();
    }
    bool PostEdits() override
    {
        note("PostEdits");
        // Throwing the set failure text stands for a failed commit; the list is expected to show
        // it in a message box and return false.
        if (!FFailure.isEmpty())
            throw EVelloraError(FFailure);
        return FCommit;
    }
    void Hide(bool hideit) override { note(hideit ? "Hide" : "Show"); }
    void Layout() override
    {
        note("Layout");
        // The base Layout is called so that Laid reports true afterwards.
        TBaseTab::Layout();
    }
    void ResetSearch() override { note("ResetSearch"); }
    void ResetImages() override { note("ResetImages"); }
    void EnterMode() override { note("EnterMode"); }
    void ExitMode() override { note("ExitMode"); }

    QString FFailure;
    bool FCommit = true;

private:
    // For example, page 1 hiding logs "1.Hide".
    void note(const char* operation) { FLog << QString("%1.%2").arg(FPage).arg(operation); }

    int FPage;
    QStringList& FLog;
};

class TLoggingTabList : public TBaseTabList
{
public:
    explicit TLoggingTabList(QStringList& log) : FLog(log) {}
    TLoggingTab* AddLogging()
    {
        // Count() taken before Append gives the new page the index it will have, so log entries
        // match the indices 0, 1 and 2.
        auto tab = std::make_unique<TLoggingTab>(Count(), FLog);
        tab->initialise(FForm, FBaseDefnServer);
        // Append takes ownership and returns the index. The static_cast holds because the page at
        // that index was just made as a TLoggingTab.
        return static_cast<TLoggingTab*>(Tab(Append(std::move(tab))));
    }

private:
    QStringList& FLog;
};

namespace {
// Three logging pages on a Search definition server over an empty species table.
class TabFrameworkTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        Start();
        FServer.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        // Start-up is cleared so that PostEdits asks the pages; one case sets it again.
        FIniFiler.FStartup = false;
        FList.initialise(&FForm, &FServer);
        for (int i = 0; i < 3; ++i)
            FTabs << FList.AddLogging();
    }
    void TearDown() override
    {
        FServer.CloseDataSets();
        ServerFixture::TearDown();
    }
    // std::exchange returns the log and leaves it empty, so each step sees only its own calls.
    QStringList TakeLog() { return std::exchange(FLog, {}); }

    QStringList FLog;
    QWidget FForm;
    TSearchDefnServer FServer;
    // FLog is declared above FList, so it is built before the list takes a reference to it.
    TLoggingTabList FList{FLog};
    QList<TLoggingTab*> FTabs;
};
} // namespace

TEST_F(TabFrameworkTest, AnIndexThatNamesNoTabDoesNothing)
{
    // Two negative indices, the first index past the end (3) and one far beyond it.
    for (int index : {-1, -7, 3, 100}) {
        FList.Layout(index, true);
        FList.Layout(index, false);
        FList.Hide(index, true);
        FList.Hide(index, false);
        FList.SelectChanged(index);
        FList.ResetFlags(index);
        EXPECT_FALSE(FList.PostEdits(index)) << index;
        EXPECT_EQ(FList.Tab(index), nullptr) << index;
    }
    EXPECT_EQ(TakeLog(), QStringList());
}

TEST_F(TabFrameworkTest, LayoutIsLazyUnlessForcedAndAlwaysHidesFirst)
{
    // A lazy layout lays out only a page that is not laid yet, a forced one always does, and every
    // layout hides the page first.
    const struct
    {
        const char* step;
        bool force;
        QStringList log;
    } steps[] = {
        {"first lazy layout", false, {"1.Hide", "1.Layout"}},
        {"second lazy layout", false, {}},
        {"forced layout", true, {"1.Hide", "1.Layout"}},
        {"forced again", true, {"1.Hide", "1.Layout"}},
    };
    for (const auto& s : steps) {
        FList.Layout(1, s.force);
        EXPECT_EQ(TakeLog(), s.log) << s.step;
        EXPECT_TRUE(FTabs[1]->Laid()) << s.step;
    }
    // Page 0 was never laid out, so its flag stays false.
    EXPECT_FALSE(FTabs[0]->Laid());
}

TEST_F(TabFrameworkTest, OnlyARealSelectionChangeUnlaysATab)
{
    // Packs the level into the high 16 bits and the id, 4, into the low ones.
    const int species = (ltSpecies << 16) | 4;
    const struct
    {
        int selection;
        bool changed;
    } steps[] = {{0, false}, {species, true}, {species, false}, {0, true}};
    for (const auto& s : steps) {
        // A forced layout before each step means Laid shows only what this SelectChanged did.
        FList.Layout(0, true);
        FIniFiler.SetSelectLevelId(s.selection);
        EXPECT_EQ(FTabs[0]->SelectChanged(), s.changed) << s.selection;
        EXPECT_EQ(FTabs[0]->Laid(), !s.changed) << s.selection;
        // The page takes the current selection whether or not it counted as a change.
        EXPECT_EQ(FTabs[0]->SelectLevelId(), s.selection);
    }
}

TEST_F(TabFrameworkTest, UnLayAllKeepsTheSelectionWhileResetFlagsForgetsBoth)
{
    FIniFiler.SetSelectLevelId((ltFamily << 16) | 2);
    for (int i = 0; i < 3; ++i) {
        FList.SelectChanged(i);
        FList.Layout(i, true);
    }
    // UnLayAll clears every page's layout flag but keeps its selection; ResetFlags then clears
    // both, and only for page 2.
    FList.UnLayAll();
    for (TLoggingTab* tab : FTabs) {
        EXPECT_FALSE(tab->Laid());
        EXPECT_EQ(tab->SelectLevelId(), FIniFiler.FSelectLevelId);
    }
    FList.Layout(2, true);
    FList.ResetFlags(2);
    EXPECT_FALSE(FTabs[2]->Laid());
    EXPECT_EQ(FTabs[2]->SelectLevelId(), 0);
    EXPECT_EQ(FTabs[1]->SelectLevelId(), FIniFiler.FSelectLevelId);
}

TEST_F(TabFrameworkTest, ShowingLetsPendingMessagesRunFirst)
{
    QStringList& log = FLog;
    // The queued call runs only when events are processed.
    QMetaObject::invokeMethod(
        &FForm, [&log] { log << "posted"; }, Qt::QueuedConnection);
    FList.Hide(0, true);
    // Hiding does not process events, so the posted call is still waiting.
    EXPECT_EQ(TakeLog(), QStringList{"0.Hide"});
    FList.Hide(0, false);
    // Showing runs the waiting call before the page's Show.
    EXPECT_EQ(TakeLog(), (QStringList{"posted", "0.Show"}));
}

TEST_F(TabFrameworkTest, PostEditsAsksTheTabOnlyAfterStartUpAndReportsItsFailure)
{
    const struct
    {
        const char* name;
        bool startup;
        QString failure;
        bool commit;
        bool result;
        bool asked;
    } cases[] = {
        {"commits", false, {}, true, true, true},
        {"nothing to commit", false, {}, false, false, true},
        {"during start-up", true, {}, true, false, false},
        {"fails", false, "disk full", true, false, true},
    };
    for (const auto& c : cases) {
        // During start-up the list is expected to answer false without asking the page.
        FIniFiler.FStartup = c.startup;
        FTabs[1]->FFailure = c.failure;
        FTabs[1]->FCommit = c.commit;
        QString shown;
        if (!c.failure.isEmpty()) {
            // Only failing cases show a box. The handler records its text and closes it so that
            // the test does not block.
            whenShown<QMessageBox>([&shown](QMessageBox* box) {
                shown = box->text();
                box->accept();
            });
        }
        EXPECT_EQ(FList.PostEdits(1), c.result) << c.name;
        EXPECT_EQ(TakeLog(), c.asked ? QStringList{"1.PostEdits"} : QStringList()) << c.name;
        // The box reads "TLoggingTabList.PostEdits \r\n" followed by the failure text, for example
        // "disk full".
        EXPECT_EQ(shown,
                  c.failure.isEmpty() ? QString() : "TLoggingTabList.PostEdits \r\n" + c.failure)
            << c.name;
    }
}

TEST_F(TabFrameworkTest, ListWideOperationsReachEveryTabInListOrder)
{
    const struct
    {
        // A pointer to any of the list's operations that take no arguments, so one loop can run
        // them all.
        void (TBaseTabList::*op)();
        const char* name;
    } ops[] = {
        {&TBaseTabList::WriteIniFiler, "WriteIniFiler"},
        {&TBaseTabList::ReadIniFiler, "ReadIniFiler"},
        {&TBaseTabList::EnterMode, "EnterMode"},
        {&TBaseTabList::ExitMode, "ExitMode"},
        {&TBaseTabList::ResetSearch, "ResetSearch"},
        {&TBaseTabList::ResetImages, "ResetImages"},
    };
    for (const auto& o : ops) {
        (FList.*o.op)();
        const QString name = o.name;
        // Each operation reaches pages 0, 1 and 2 in that order.
        EXPECT_EQ(TakeLog(), (QStringList{"0." + name, "1." + name, "2." + name}));
    }
}

TEST_F(TabFrameworkTest, PlainTabsAnswerEveryOperationHarmlessly)
{
    QTextEdit notes;
    const int plain = FList.AddTab();
    const int withNotes = FList.AddNotesTab(&notes);
    // The three logging pages hold indices 0 to 2, so the plain page is added at 3 and the notes
    // page at 4.
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(withNotes, 4);
    EXPECT_NE(dynamic_cast<TBaseNotesTab*>(FList.Tab(withNotes)), nullptr);
    FIniFiler.SetSelectLevelId((ltSpecies << 16) | 9);
    for (int index : {plain, withNotes}) {
        TBaseTab* tab = FList.Tab(index);
        // A plain page reports dfNone as its only diagnostic feature.
        EXPECT_EQ(tab->DiagFeatures(), QList<TDiagFeature>{dfNone});
        EXPECT_TRUE(tab->SelectChanged());
        EXPECT_FALSE(FList.PostEdits(index));
        // Nothing was committed, so the page is to be built again for the selection.
        EXPECT_EQ(tab->SelectLevelId(), 0);
        EXPECT_EQ(tab->GetDefnStrings(), QString());
        FList.Layout(index, false);
        EXPECT_TRUE(tab->Laid());
        FList.Hide(index, false);
        // Reload must return without any effect that the following checks would see.
        tab->Reload();
    }
    FList.WriteIniFiler();
    FList.ResetSearch();
    // Neither list-wide call changes the stored selection, and the notes editor gets no text.
    EXPECT_EQ(FIniFiler.FSelectLevelId, (ltSpecies << 16) | 9);
    EXPECT_TRUE(notes.toPlainText().isEmpty());
}

// The map page: the map fills its page, lays itself out every time it is asked, and describes
// the selected species' distribution.
TEST_F(TabFrameworkTest, ALocationTabShowsTheMapInItsPage)
{
    FIniFiler.FMode = mdSearch;
    FIniFiler.FLocStateMap = true;
    QWidget page;
    page.resize(400, 300);
    // The location page is added after the logging pages, at index 3.
    const int index = FList.Count();
    FList.AddLocationTab(&page);
    ASSERT_EQ(FList.Count(), index + 1);
    auto* tab = dynamic_cast<TBaseLocationTab*>(FList.Tab(index));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->DiagFeatures(), QList<TDiagFeature>{dfLocation});
    ASSERT_NE(tab->ImageMap(), nullptr);
    EXPECT_EQ(tab->ImageMap()->parentWidget(), &page);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Once the page is exposed, the map is expected to cover the whole page.
    EXPECT_EQ(tab->ImageMap()->geometry(), page.rect());

    for (int i = 0; i < 2; ++i) {
        FList.Layout(index, false);
        EXPECT_FALSE(tab->Laid()) << "the map is repainted at every layout";
    }
    EXPECT_FALSE(FList.PostEdits(index));
    const QString location = FServer.Defn()->FeatureToLong(dfLocation);
    // No species is selected, so the line holds the feature's long name, a tab, the text for an
    // empty location set and a newline.
    EXPECT_EQ(tab->GetDefnStrings(),
              location + "\t" + FServer.Defn()->LocationSetToString({}) + "\n");
}
