#include "SampleServices.h"

#include "core/TSpeciesList.h"
#include "core/Vocabulary.h"
#include "data/TTreeDefnServer.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The tree pane on the sample data built into the distribution tree: what the user was looking
// at survives the Show excluded box.
namespace {

class TreeViewKept : public ::testing::TestWithParam<TMode>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSample.Start(GetParam()));
        FSample.FIniFiler.FExactMatch = 1;
        FTree.initialise(&FSample.FMainForm, &FSample.FIniFiler, &FSample.FDefnServer);
        FPane = std::make_unique<TSearchTreeForm>(nullptr);
        FPane->resize(300, 400);
        FPane->initialise(&FSample.FMainForm, &FSample.FIniFiler, &FTree);
        FView = FPane->TreeView();
        FPane->show();
        FPane->RefreshDisplay();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FPane.get()));
    }
    void TearDown() override
    {
        FPane.reset();
        FTree.CloseDataSets();
    }

    // The first cross-section state that leaves some but not all species in play, with the tree
    // re-hidden as after a click on its picture.
    void SplitByCrossSection()
    {
        const int all = FTree.GetSpeciesList()->Count();
        for (int state = 1; state <= cNumXct; ++state) {
            FSample.FSearch.SetMatchAsInt(dfXct, state);
            const int matching = FSample.FDefnServer.GetMatchCount();
            if (matching > 0 && matching < all)
                break;
        }
        FPane->UpdateDisplay({cUpdateTree, cOptSearch});
    }

    // The shown families in tree order.
    QList<int> ShownFamilies(const QModelIndex& parent = {}) const
    {
        QList<int> families;
        const TSppTreeModel& model = *FView->Model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (model.Node(model.NodeOf(index)).Data.FLevel == ltFamily)
                families << model.NodeOf(index);
            else
                families << ShownFamilies(index);
        }
        return families;
    }
    int RowsAbove(const QModelIndex& index) const
    {
        int rows = 0;
        for (QModelIndex i = FView->indexAbove(index); i.isValid(); i = FView->indexAbove(i))
            ++rows;
        return rows;
    }
    // Open and on view: every group above it is open too.
    bool Open(int node) const
    {
        const QModelIndex index = FView->Model()->IndexOf(node);
        for (QModelIndex i = index; i.isValid(); i = i.parent())
            if (!FView->isExpanded(i))
                return false;
        return index.isValid();
    }
    int Current() const { return FView->Model()->NodeOf(FView->currentIndex()); }
    void Toggle()
    {
        QCheckBox* box = FPane->ShowExcludedCb;
        const bool was = box->isChecked();
        // On the tick box itself: the box is as wide as the pane, its words are not.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_NE(box->isChecked(), was);
        ASSERT_EQ(FView->ShowExcluded(), box->isChecked());
    }

    TSampleServices FSample;
    TTreeDefnServer FTree;
    std::unique_ptr<TSearchTreeForm> FPane;
    TSppTreeView* FView = nullptr;
};

// Two families open and the last species of the lower one selected; excluded species come and
// go above it, and it stays on its line with both families still open.
TEST_P(TreeViewKept, ShowExcludedKeepsTheOpenBranchesTheSelectionAndItsPlace)
{
    SplitByCrossSection();
    const QList<int> families = ShownFamilies();
    ASSERT_GE(families.size(), 2);
    const int upper = families.first();
    // One from the middle, so that the tree runs on below it and can scroll to keep its place.
    const int lower = families.at(families.size() / 2);
    FView->collapseAll();
    for (int family : {upper, lower})
        FView->EnsureParentVisible(FView->Model()->IndexOf(family));
    for (int family : {upper, lower})
        FView->expand(FView->Model()->IndexOf(family));
    const int species = FView->Model()->Node(lower).Shown.back();
    const QModelIndex index = FView->Model()->IndexOf(species);
    FView->scrollTo(index);
    QTest::mouseClick(FView->viewport(), Qt::LeftButton, {}, FView->visualRect(index).center());
    ASSERT_EQ(Current(), species);
    const int top = FView->visualRect(index).top();
    const int rowsAbove = RowsAbove(index);

    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "excluded shown" : "excluded hidden again");
        Toggle();
        EXPECT_TRUE(Open(upper));
        EXPECT_TRUE(Open(lower));
        ASSERT_EQ(Current(), species);
        const QModelIndex selected = FView->currentIndex();
        EXPECT_TRUE(FView->selectionModel()->isSelected(selected));
        EXPECT_EQ(FView->visualRect(selected).top(), top);
        EXPECT_TRUE(FView->viewport()->rect().contains(FView->visualRect(selected)));
        // Rows did come above it: otherwise nothing here would have moved anyway.
        if (shown)
            EXPECT_GT(RowsAbove(selected), rowsAbove);
        else
            EXPECT_EQ(RowsAbove(selected), rowsAbove);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TreeViewKept, ::testing::Values(mdSearch, mdLook),
                         [](const ::testing::TestParamInfo<TMode>& info) {
                             return info.param == mdSearch ? "Search" : "Look";
                         });

} // namespace
