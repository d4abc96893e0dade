#include "../looksrc/LookFixture.h"

#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSelectForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// The road between the search key, the species tree and Look mode on the sample data: the tree,
// the count and the selection follow the criteria in effect, whichever mode changed them.
namespace {

// Longer than the idle handler's pause before a node the user points at becomes the selection.
constexpr int cPastSelectDelayMs = 1000;

class MatchRoad : public LookFixture
{
protected:
    TSppTreeView* View() const { return FForm->FSearchTree->TreeView(); }
    const TSppTreeModel& Model() const { return *View()->Model(); }
    int NodeOf(int32_t levelId) const { return Model().FindLevelId(levelId); }
    bool Expanded(int node) const { return View()->isExpanded(Model().IndexOf(node)); }

    void ClickPlace(TLocation place)
    {
        const QList<QPoint> points = PointsOf(place);
        ASSERT_FALSE(points.isEmpty()) << "place " << place << " is not on the map";
        const QPoint inside = points[points.size() / 2];
        QTest::mouseMove(Map()->DrawPanel1, inside);
        QTest::mouseClick(Map()->DrawPanel1, Qt::LeftButton, {}, inside);
        Settle();
    }
    void ClickNode(int node)
    {
        const QModelIndex index = Model().IndexOf(node);
        ASSERT_TRUE(index.isValid()) << node;
        View()->scrollTo(index);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                          View()->visualRect(index).center());
    }
    std::string CountLine(int count) const
    {
        return QString("<w>Number of species exact matching selected search criteria:  %1")
            .arg(count)
            .toStdString();
    }
    std::string SummaryCount() const
    {
        return Search()->RichDraw()->TextList().value(0).toStdString();
    }
    // With VELLORA_SHOTS set to a folder, the main window is saved there as a picture.
    void Shot(const QString& name) const
    {
        const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
        if (!shots.isEmpty())
            FForm->grab().save(QStringLiteral("%1/matchroad-%2-x%3.png")
                                   .arg(shots, name)
                                   .arg(FForm->devicePixelRatio()));
    }
    // The first shown node of the level below node, going down by first children.
    int FirstBelow(int node, TLevelType level) const
    {
        while (node >= 0 && Model().Node(node).Data.FLevel != level)
            node = Model().Node(node).Shown.empty() ? -1 : Model().Node(node).Shown.front();
        return node;
    }
};

// A state chosen on the state map, then the region map chosen with Look mode's Where button:
// back in Search mode no location is in effect, so every species is shown and counted again.
// Switching back to the state map brings the state into effect once more.
TEST_F(MatchRoad, BackInSearchTheTreeFollowsTheLocationMapInEffect)
{
    Open(mdSearch);
    const int all = ShownIds().size();
    Click("ExactMatchBn");
    ShowPage(TSearchForm::cLocTab);
    if (!FForm->FIniFiler->FLocStateMap)
        Click("SearchLocMapBn");
    int matching = all;
    for (int state = lsNSW; state <= lsTAS && (matching == all || matching == 0); ++state) {
        ClickPlace(TLocation(state));
        matching = ShownIds().size();
    }
    ASSERT_GT(matching, 0);
    ASSERT_LT(matching, all) << "no state leaves out a sample species";

    Click("LookBn");
    Select(NthOf(ltSpecies));
    ShowLookPage(TLookForm::cLocTab);
    Click("LookLocMapBn");
    ASSERT_FALSE(FForm->FIniFiler->FLocStateMap);

    Click("SearchBn");
    Settle();
    EXPECT_EQ(ShownIds().size(), all);
    EXPECT_EQ(FForm->FDefnServer->GetMatchCount(), all);
    EXPECT_EQ(SummaryCount(), CountLine(all));

    ShowPage(TSearchForm::cLocTab);
    Click("SearchLocMapBn");
    Settle();
    EXPECT_EQ(ShownIds().size(), matching);
    EXPECT_EQ(SummaryCount(), CountLine(matching));
}

// A species the key excludes, looked at with "Show all"; raising "Show all" deselects it, and it
// stays deselected after the idle pause instead of coming back from the tree pane.
TEST_F(MatchRoad, RaisingShowAllLeavesAnExcludedSpeciesDeselected)
{
    Open(mdSearch);
    Click("ExactMatchBn");
    ASSERT_GT(SplitByCrossSection(), 0) << "no cross-section state splits the sample species";
    Click("LookBn");
    Click("LookShowAllBn");
    ASSERT_EQ(FForm->FIniFiler->FShowAll, 1);
    const TSpeciesList& species = *FForm->FTreeDefnServer->GetSpeciesList();
    int32_t excluded = 0;
    for (int i = 0; i < species.Count() && excluded == 0; ++i)
        if (species.Item(i)->FHidden)
            excluded = species.GetLevelId(i);
    ASSERT_NE(excluded, 0);
    Select(excluded);

    Click("LookShowAllBn");
    RunLoop(cPastSelectDelayMs);
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, 0);
    EXPECT_EQ(FForm->FSearchTree->FSelectLevelId, 0);
    EXPECT_NE(Look()->CurrentId(), excluded);
    EXPECT_FALSE(Model().IndexOf(NodeOf(excluded)).isValid());
    EXPECT_EQ(FForm->windowTitle().toStdString(), "Vellora");
}

// A family under the last root is selected; choosing the group again puts the tree at its root,
// and the root that held the family does not become the selection after the idle pause.
TEST_F(MatchRoad, AGroupChangeLeavesNothingOfTheOldSelection)
{
    Open(mdSearch);
    const int lastRoot = Model().Node(TSppTreeModel::cRoot).Shown.back();
    const int family = FirstBelow(lastRoot, ltFamily);
    ASSERT_GE(family, 0);
    View()->EnsureParentVisible(Model().IndexOf(family));
    ClickNode(family);
    const int32_t familyId = Model().Node(family).Data.GetLevelId();
    ASSERT_TRUE(RunLoop(5000, [&] { return FForm->FIniFiler->FSelectLevelId == familyId; }));

    QComboBox* groups = FForm->FSearchTree->SelectForm()->ComboBox2;
    const QString group = FForm->FIniFiler->FSpecFile;
    groups->lineEdit()->setFocus();
    groups->clearEditText();
    QTest::keyClicks(groups->lineEdit(), group);
    QTest::keyClick(groups->lineEdit(), Qt::Key_Return);
    RunLoop(cPastSelectDelayMs);
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, 0);
    EXPECT_EQ(FForm->FSearchTree->FSelectLevelId, 0);
    for (int row = 0; row < View()->model()->rowCount(); ++row)
        EXPECT_FALSE(View()->isExpanded(View()->model()->index(row, 0))) << row;
}

// The picture features of the key, with each species' primary state.
const std::pair<TDiagFeature, int32_t TSpeciesItem::*> cPictures[] = {
    {dfXct, &TSpeciesItem::FXct},
    {dfMedulla, &TSpeciesItem::FMedulla},
    {dfScMargin, &TSpeciesItem::FScMargin},
    {dfScDistance, &TSpeciesItem::FScDistance},
    {dfScPattern, &TSpeciesItem::FScPattern},
    {dfProfile, &TSpeciesItem::FProfile},
    {dfHairTip, &TSpeciesItem::FHairtip}};

// Exact matching on its primary states leaves this species alone.
bool StandsAlone(const TSpeciesList& species, const TSpeciesItem& lone)
{
    for (int i = 0; i < species.Count(); ++i) {
        const TSpeciesItem& other = *species.Item(i);
        bool same = other.FId != lone.FId;
        for (const auto& [feature, state] : cPictures)
            same = same && (lone.*state == 0 || other.*state == lone.*state);
        if (same)
            return false;
    }
    return true;
}

// The pictures of one species' states, clicked one after another on the tree folded at its
// roots, leave it the only species: its groups open and it is in view, though not chosen.
TEST_F(MatchRoad, ALoneSpeciesIsInViewWithItsGroupsOpen)
{
    Open(mdSearch);
    Click("ExactMatchBn");
    const TSpeciesList& species = *FForm->FTreeDefnServer->GetSpeciesList();
    const TSpeciesItem* lone = nullptr;
    for (int i = 0; i < species.Count() && !lone; ++i)
        if (StandsAlone(species, *species.Item(i)))
            lone = species.Item(i);
    ASSERT_NE(lone, nullptr) << "every sample species shares its pictures with another";
    for (const auto& [feature, state] : cPictures)
        if (lone->*state != 0)
            ClickState(feature, lone->*state);
    ASSERT_EQ(ShownIds(), QList<int>{lone->FId});

    const int32_t levelId = TIniFiler::PackLevelId(ltSpecies, lone->FId);
    const int node = NodeOf(levelId);
    for (int group = Model().Node(node).Parent; group != TSppTreeModel::cRoot;
         group = Model().Node(group).Parent)
        EXPECT_TRUE(Expanded(group)) << Model().Node(group).Text.toStdString();
    EXPECT_TRUE(View()->viewport()->rect().contains(View()->visualRect(Model().IndexOf(node))));
    RunLoop(cPastSelectDelayMs);
    EXPECT_EQ(FForm->FIniFiler->FMode, mdSearch);
    EXPECT_NE(FForm->FSearchTree->FSelectLevelId, levelId);
    Shot("lone-species");
}

// A family opened and selected in Search mode stays open and selected while a picture narrows
// the key.
TEST_F(MatchRoad, ACriterionKeepsTheOpenFamilyAndTheSelection)
{
    Open(mdSearch);
    Click("ExactMatchBn");
    const int lastRoot = Model().Node(TSppTreeModel::cRoot).Shown.back();
    const int family = FirstBelow(lastRoot, ltFamily);
    ASSERT_GE(family, 0);
    View()->EnsureParentVisible(Model().IndexOf(family));
    View()->expand(Model().IndexOf(family));
    ClickNode(family);
    const int32_t familyId = Model().Node(family).Data.GetLevelId();
    ASSERT_TRUE(RunLoop(5000, [&] { return FForm->FIniFiler->FSelectLevelId == familyId; }));

    // The cross-section of one of its species keeps the family in the tree.
    const int32_t speciesId = Model().Node(Model().Node(family).Shown.front()).Data.FId;
    const int xct = FForm->FTreeDefnServer->GetSpeciesList()->Find(speciesId)->FXct;
    ASSERT_GT(xct, 0);
    ClickState(dfXct, xct);
    ASSERT_LT(ShownIds().size(), FForm->FTreeDefnServer->GetSpeciesList()->Count());
    for (int node = family; node != TSppTreeModel::cRoot; node = Model().Node(node).Parent)
        EXPECT_TRUE(Expanded(node)) << Model().Node(node).Text.toStdString();
    EXPECT_EQ(Model().NodeOf(View()->currentIndex()), family);
    EXPECT_TRUE(View()->selectionModel()->isSelected(View()->currentIndex()));
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, familyId);
    Shot("open-family");
}

} // namespace
