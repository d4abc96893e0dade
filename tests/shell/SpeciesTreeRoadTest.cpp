#include "MainWindowFixture.h"

#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QTest>

namespace {

class SpeciesTreeRoad : public MainWindowFixture
{
};

// On the sample data: a cross-section criterion leaves some species in the tree; a click on one
// of them takes the program to Look mode with that species selected and named in the caption.
TEST_F(SpeciesTreeRoad, ACriterionHidesSpeciesAndAClickShowsOneInLookMode)
{
    Open(mdSearch);
    TSppTreeView* view = FForm->FSearchTree->TreeView();
    const int all = FForm->FTreeDefnServer->GetSpeciesList()->Count();
    ASSERT_EQ(ShownSpecies(*view).size(), all);
    ASSERT_GT(SplitByCrossSection(), 0) << "no cross-section state splits the sample species";
    const QModelIndexList shown = ShownSpecies(*view);
    EXPECT_EQ(shown.size(), FForm->FDefnServer->GetMatchCount());

    const QModelIndex species = shown.last();
    const TSppTreeNode& node = view->Model()->Node(view->Model()->NodeOf(species));
    view->scrollTo(species);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(species).center());
    ASSERT_TRUE(RunLoop(5000, [this] { return FForm->FIniFiler->FMode == mdLook; }));
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, node.Data.GetLevelId());
    EXPECT_EQ(view->Model()->NodeOf(view->currentIndex()), view->Model()->NodeOf(species));
    EXPECT_EQ(FForm->windowTitle(), "Vellora: " + node.Text);
}

} // namespace
