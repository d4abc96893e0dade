/*
 * Checks the species tree pane that TreeFixture opens over five species. The tests cover how level
 * sets, cross-section matching, show-all and common names shape the rows. They also cover how
 * hidden and returning groups keep their expanded state, tooltips for cut names, locale sorting,
 * and how clicks, ChangeSelect and ForceToRoot move the focus in Search and Look modes. Most tests
 * compare Shown(), the indented text of every row, with an expected list, or read the level id of
 * the current index. Two selections are checked separately: the pane's FSelectLevelId follows the
 * focused node, and the filer's FSelectLevelId holds the species chosen.
 */
#include "TreeFixture.h"

#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QFont>
#include <QTest>

namespace {

// The fixture's full tree with all four levels shown, each level sorted by Latin name and indented
// two spaces per depth as Shown() writes it; "Monotremata" appears twice, once as the sub-class
// and once as its order.
const QStringList cFullTree = {"Marsupialia",
                               "  Dasyuromorphia",
                               "    Dasyuridae",
                               "      Dasyurus viverrinus",
                               "  Diprotodontia",
                               "    Macropodidae",
                               "      Macropus giganteus",
                               "      Macropus rufus",
                               "    Vombatidae",
                               "      Vombatus ursinus",
                               "Monotremata",
                               "  Monotremata",
                               "    Ornithorhynchidae",
                               "      Ornithorhynchus anatinus"};

class SppTreeViewTest : public TreeFixture
{
};

TEST_F(SppTreeViewTest, LevelSetsShapeTheTreeEachLevelSortedByName)
{
    // Each case gives the levels to show and the expected tree. A level left out drops its nodes
    // and lifts their children to the nearest shown level; for example, {ltSubClass, ltSpecies}
    // puts the four marsupials straight under Marsupialia, still sorted by name.
    const struct
    {
        TLevelTypeSet levels;
        QStringList tree;
    } cases[] = {
        {{ltSubClass, ltOrder, ltFamily, ltSpecies}, cFullTree},
        {{ltSubClass, ltSpecies},
         {"Marsupialia", "  Dasyurus viverrinus", "  Macropus giganteus", "  Macropus rufus",
          "  Vombatus ursinus", "Monotremata", "  Ornithorhynchus anatinus"}},
        {{ltSubClass, ltFamily, ltSpecies},
         {"Marsupialia", "  Dasyuridae", "    Dasyurus viverrinus", "  Macropodidae",
          "    Macropus giganteus", "    Macropus rufus", "  Vombatidae", "    Vombatus ursinus",
          "Monotremata", "  Ornithorhynchidae", "    Ornithorhynchus anatinus"}},
    };
    // A single Open serves all cases; each change to the filer's level set is then applied by an
    // explicit tree update with cOptLevelSet.
    Open(mdSearch);
    for (const auto& c : cases) {
        FIniFiler.FLevelTypeSet = c.levels;
        FPane->UpdateDisplay({cUpdateTree, cOptLevelSet});
        EXPECT_EQ(Shown(), c.tree);
    }
}

// A sub-class, order or family that its table lacks still gets a node, named by its id, and the
// selection is cleared as the name is looked for.
TEST_F(SppTreeViewTest, AGroupItsTableLacksIsNamedByItsIdAndClearsTheSelection)
{
    // Species 6 names sub-class 1, which its table has, but order 13 and family 24, which no table
    // has.
    AddSpecies({{{"id", 6},
                 {"Latin", "Notoryctes typhlops"},
                 {"Common", "Marsupial mole"},
                 {"SubClass", 1},
                 {"Order", 13},
                 {"Family", 24},
                 {"xct", 3}}});
    // Species 1 is selected beforehand so that the clearing described above can be observed on the
    // filer at the end.
    FIniFiler.SetSelectLevelId(SpeciesLevelId(1));
    Open(mdSearch, {1, 2, 3, 4, 5, 6});
    // indexOf finds the first "Monotremata", the sub-class row at index 10. The mole's branch
    // therefore ends Marsupialia's children, since "Unknown id13" sorts after both orders starting
    // with "D".
    const int monotremes = int(cFullTree.indexOf("Monotremata"));
    const QStringList mole = {"  Unknown id13", "    Unknown id24", "      Notoryctes typhlops"};
    EXPECT_EQ(Shown(), cFullTree.mid(0, monotremes) + mole + cFullTree.mid(monotremes));
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);
}

// An empty group gives no rows, so no node is selected and ForceToRoot has no root to select. The
// selected name then carries no species part.
TEST_F(SppTreeViewTest, AnEmptyGroupGivesAnEmptyTreeWithNothingSelected)
{
    Open(mdLook, {});
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(FView->SelectedNode(), -1);
    FPane->ForceToRoot();
    EXPECT_EQ(FView->SelectedNode(), -1);
    EXPECT_EQ(FPane->GetSelectedName(), "Vellora");
}

// The fixture's cross-section values decide each step. Under 3 only species 1 and 3 match, so
// Dasyuromorphia and the whole Monotremata branch disappear; under 7 only the platypus remains;
// under 5 species 2 and 4 remain; 0 sets no criterion and the full tree returns.
TEST_F(SppTreeViewTest, AGroupIsHiddenWithItsLastSpeciesAndShownWhenOneReturns)
{
    Open(mdSearch);
    FView->expandAll();
    SetCrossSection(3);
    EXPECT_EQ(Shown(), (QStringList{"Marsupialia", "  Diprotodontia", "    Macropodidae",
                                    "      Macropus giganteus", "    Vombatidae",
                                    "      Vombatus ursinus"}));
    SetCrossSection(7);
    EXPECT_EQ(Shown(), (QStringList{"Monotremata", "  Monotremata", "    Ornithorhynchidae",
                                    "      Ornithorhynchus anatinus"}));
    SetCrossSection(5);
    EXPECT_EQ(Shown(), (QStringList{"Marsupialia", "  Dasyuromorphia", "    Dasyuridae",
                                    "      Dasyurus viverrinus", "  Diprotodontia",
                                    "    Macropodidae", "      Macropus rufus"}));
    SetCrossSection(0);
    EXPECT_EQ(Shown(), cFullTree);
}

// A re-hide in Search mode keeps the branches the user opened and the node selected, also when
// they were hidden for a while; one species left has its groups opened to show it.
TEST_F(SppTreeViewTest, ARehideInSearchModeKeepsOpenBranchesAndShowsALoneSpecies)
{
    Open(mdSearch);
    // These three groups form the path from the root to the kangaroo family, and each is opened by
    // hand before any re-hide.
    const QString open[] = {"Marsupialia", "Diprotodontia", "Macropodidae"};
    for (const QString& group : open)
        FView->expand(FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf(group))));
    Click("Macropodidae");
    // As the main window does once the idle pause is over.
    FIniFiler.SetSelectLevelId(FPane->FSelectLevelId);
    const auto expanded = [this](const QString& text) {
        return FView->isExpanded(FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf(text))));
    };
    // Level id of the kangaroo family; the focus is expected to return to it whenever the family
    // is shown.
    const int kangaroos = LevelIdOf("Macropodidae");
    // The platypus is alone under cross-section 7; the groups opened for it stay open.
    const struct
    {
        int state;
        bool kangaroosShown;
        bool platypusOpen;
    } cases[] = {{3, true, false}, {7, false, true}, {0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetCrossSection(c.state);
        for (const QString& group : open)
            EXPECT_EQ(expanded(group), c.kangaroosShown) << group.toStdString();
        EXPECT_EQ(CurrentLevelId(), c.kangaroosShown ? kangaroos : 0);
        for (const QString group : {"Monotremata", "Ornithorhynchidae"})
            EXPECT_EQ(expanded(group), c.platypusOpen) << group.toStdString();
        EXPECT_FALSE(expanded("Dasyuromorphia"));
    }
    // None of the re-hides changed the pane's focus id, which still names the family the user
    // clicked.
    EXPECT_EQ(FPane->FSelectLevelId, LevelIdOf("Macropodidae"));
}

TEST_F(SppTreeViewTest, AnOpenFamilyThatReturnsIsOpenAgain)
{
    // Look mode, so this behaviour is checked outside Search mode as well; only the wombat's path
    // is opened.
    Open(mdLook);
    const QModelIndex family =
        FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf("Vombatidae")));
    FView->expand(family.parent().parent());
    FView->expand(family.parent());
    FView->expand(family);
    // Cross-section 5 leaves out the wombat (state 3), so Vombatidae and its open state leave the
    // tree; 0 brings them back.
    SetCrossSection(5);
    SetCrossSection(0);
    // The index is looked up again after the rebuild rather than reused from before the re-hide.
    const QModelIndex again =
        FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf("Vombatidae")));
    EXPECT_TRUE(FView->isExpanded(again));
    // Macropodidae was never opened, so the restore reopens only groups that had been open.
    EXPECT_FALSE(FView->isExpanded(
        FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf("Macropodidae")))));
}

TEST_F(SppTreeViewTest, ShowAllShowsEverySpeciesWhateverTheCriteria)
{
    Open(mdLook);
    // With FShowAll set, the update issued by SetCrossSection ignores state 7 and every species
    // stays.
    FIniFiler.FShowAll = 1;
    SetCrossSection(7);
    EXPECT_EQ(Shown(), cFullTree);
    FIniFiler.FShowAll = 0;
    FPane->UpdateDisplay({cUpdateTree, cOptShowAll});
    // Once show-all is cleared and the tree updated, state 7 applies again: four rows, the
    // platypus and its three groups.
    EXPECT_EQ(Shown().size(), 4);
}

TEST_F(SppTreeViewTest, CommonNamesAreUprightLatinNamesItalic)
{
    Open(mdSearch);
    const auto speciesFont = [this](const QString& text) {
        return FView->Model()
            ->IndexOf(FView->LevelIdToNode(LevelIdOf(text)))
            .data(Qt::FontRole)
            .value<QFont>();
    };
    // Species rows with Latin names carry an italic font, while group rows carry no font role at
    // all.
    EXPECT_TRUE(speciesFont("Macropus rufus").italic());
    EXPECT_FALSE(FView->Model()->IndexOf(1).data(Qt::FontRole).isValid()); // a sub-class

    // With common names on, every level uses its Common column and sorts by it. Carnivores comes
    // before Diprotodonts, so the Eastern quoll leads, then Kangaroos before Wombats, and
    // Monotremes last, which gives the expected order of species lines below.
    FIniFiler.FComName = 1;
    FPane->UpdateDisplay({cUpdateTree, cOptComName});
    // Six leading spaces select the depth-3 rows, which are the species.
    EXPECT_EQ(Shown().filter(QRegularExpression("^      ")),
              (QStringList{"      Eastern quoll", "      Eastern grey kangaroo",
                           "      Red kangaroo", "      common wombat", "      Platypus"}));
    EXPECT_TRUE(Shown().contains("    Kangaroos"));
    EXPECT_FALSE(speciesFont("Red kangaroo").italic());

    FIniFiler.FComName = 0;
    FPane->UpdateDisplay({cUpdateTree, cOptComName});
    EXPECT_TRUE(speciesFont("Macropus rufus").italic());
}

// The tree pane starts 150 pixels wide: a name cut short there is read whole in its tooltip;
// a name shown whole has none.
TEST_F(SppTreeViewTest, ANameCutShortShowsWholeInItsTooltip)
{
    // Each case sets the pane's width; at 150 the short top-level "Marsupialia" still fits, while
    // the long species names at depth 3 are cut and get a tooltip. At 600 every name fits.
    const struct
    {
        int width;
        QString name;
        QString tip;
    } cases[] = {
        {150, "Ornithorhynchus anatinus", "Ornithorhynchus anatinus"},
        {150, "Marsupialia", ""},
        {150, "Macropus giganteus", "Macropus giganteus"},
        {600, "Ornithorhynchus anatinus", ""},
        {600, "Macropus giganteus", ""},
    };
    Open(mdLook);
    FView->expandAll();
    for (const auto& c : cases) {
        FPane->resize(c.width, FPane->height());
        // Processing pending events lets the resize lay out the view before the tooltip is asked
        // for.
        QCoreApplication::processEvents();
        EXPECT_EQ(TipOf(c.name), c.tip) << c.width << " " << c.name.toStdString();
    }
}

TEST_F(SppTreeViewTest, NamesSortCaseSensitivelyInTheLocale)
{
    const QLocale before;
    // The default locale is changed only while Open builds and sorts the tree, and is restored
    // straight after so later tests keep their own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    FIniFiler.FComName = 1;
    // With only sub-classes and species, the common names of a sub-class sort together as
    // siblings, which lets their order be compared directly.
    FIniFiler.FLevelTypeSet = {ltSubClass, ltSpecies};
    Open(mdSearch);
    QLocale::setDefault(before);
    const QStringList shown = Shown();
    // Upper and lower case sort together by letter, not all capitals first.
    EXPECT_LT(shown.indexOf("  common wombat"), shown.indexOf("  Eastern grey kangaroo"));
    EXPECT_LT(shown.indexOf("  Eastern grey kangaroo"), shown.indexOf("  Eastern quoll"));
}

TEST_F(SppTreeViewTest, InSearchModeAClickOnASpeciesIsAChoiceAndOnAGroupOnlyAFocus)
{
    Open(mdSearch);
    FView->expandAll();
    const int family = LevelIdOf("Macropodidae");
    // A click on a group moves the pane's focus id only; nothing is chosen in the filer.
    Click("Macropodidae");
    EXPECT_EQ(FPane->FSelectLevelId, family);
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);

    // The species already selected: the click clears the selection so that it counts again.
    FIniFiler.SetSelectLevelId(SpeciesLevelId(2));
    // Both selections already name species 2 before the click, which is the case the comment above
    // describes.
    FPane->FSelectLevelId = SpeciesLevelId(2);
    Click("Macropus rufus");
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(2));
}

TEST_F(SppTreeViewTest, InLookModeAClickOnASpeciesOnlyReportsTheFocus)
{
    // Species 2 is chosen before Open, so Look mode opens with the focus on it.
    FIniFiler.SetSelectLevelId(SpeciesLevelId(2));
    Open(mdLook);
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(2));
    Click("Macropus rufus");
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevelId(2));
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(2));
    // A click on another species moves the pane's focus (species 1) but leaves the filer's chosen
    // species at 2.
    Click("Vombatus ursinus");
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(1));
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevelId(2));
}

TEST_F(SppTreeViewTest, ChangeSelectShowsTheNodeWithItsAncestors)
{
    Open(mdLook);
    const int before = CurrentLevelId();
    // A level id of 0 leaves the focus where it was.
    FPane->ChangeSelect(0);
    EXPECT_EQ(CurrentLevelId(), before);

    FPane->ChangeSelect(SpeciesLevelId(5));
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(5));
    const QModelIndex platypus = FView->currentIndex();
    // Every ancestor of the platypus is expanded so its row can be reached.
    for (QModelIndex p = platypus.parent(); p.isValid(); p = p.parent())
        EXPECT_TRUE(FView->isExpanded(p));
    EXPECT_TRUE(FView->viewport()->rect().contains(FView->visualRect(platypus)));
    // Three parents up from the species is its sub-class; both ends of the path fit in the
    // viewport.
    EXPECT_TRUE(
        FView->viewport()->rect().contains(FView->visualRect(platypus.parent().parent().parent())));
    EXPECT_EQ(FPane->GetSelectedName(), "Vellora: Ornithorhynchus anatinus");
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(5));
}

TEST_F(SppTreeViewTest, AHiddenNodeIsNotFocused)
{
    Open(mdLook);
    // Species 1 is focused first; state 7 then hides species 2, so the ChangeSelect to it must not
    // move the focus.
    FPane->ChangeSelect(SpeciesLevelId(1));
    SetCrossSection(7);
    FPane->ChangeSelect(SpeciesLevelId(2));
    EXPECT_NE(CurrentLevelId(), SpeciesLevelId(2));
    // Level ids that no node carries, -1 and an unknown species, map to node -1.
    EXPECT_EQ(FView->LevelIdToNode(-1), -1);
    EXPECT_EQ(FView->LevelIdToNode(SpeciesLevelId(99)), -1);
}

TEST_F(SppTreeViewTest, ARebuildByCodeReportsNoSelection)
{
    Open(mdSearch);
    FPane->ChangeSelect(SpeciesLevelId(3));
    // The pane's id is zeroed after ChangeSelect so that any report made during the rebuild would
    // show up as a non-zero value.
    FPane->FSelectLevelId = 0;
    // The rows around the focused node move; a rebuild made by code reports none of it.
    SetCrossSection(3);
    EXPECT_EQ(FPane->FSelectLevelId, 0);
}

TEST_F(SppTreeViewTest, ARebuildInLookModeShowsTheSelectedSpecies)
{
    FIniFiler.SetSelectLevelId(SpeciesLevelId(4));
    Open(mdLook);
    FView->collapseAll();
    // FComName is left unchanged; the update serves only to rebuild the tree after everything was
    // collapsed.
    FPane->UpdateDisplay({cUpdateTree, cOptComName});
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(4));
    EXPECT_TRUE(FView->isExpanded(FView->currentIndex().parent()));
    EXPECT_EQ(FPane->GetSelectedName(), "Vellora: Dasyurus viverrinus");
}

// The selection under the second root moves to the first root, and the move is not taken for
// the user's choice of a node.
TEST_F(SppTreeViewTest, ForceToRootSelectsTheFirstRootAndFoldsEveryRoot)
{
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdLook);
    FView->expandAll();
    ASSERT_EQ(CurrentLevelId(), SpeciesLevelId(5));
    FPane->ForceToRoot();
    EXPECT_EQ(FPane->FSelectLevelId, 0);
    ASSERT_GE(FView->SelectedNode(), 0);
    EXPECT_EQ(FView->Model()->Node(FView->SelectedNode()).Text, "Marsupialia");
    EXPECT_EQ(CurrentLevelId(), LevelIdOf("Marsupialia"));
    // Only the top-level rows are checked, which covers both roots.
    for (int row = 0; row < FView->model()->rowCount(); ++row)
        EXPECT_FALSE(FView->isExpanded(FView->model()->index(row, 0)));
}

TEST_F(SppTreeViewTest, OpenGroupsShowTheirOpenPicture)
{
    Open(mdSearch);
    const QModelIndex root = FView->model()->index(0, 0);
    // The cache key identifies the icon, so two different keys mean two different pictures for the
    // closed and open states.
    const qint64 closed = root.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    FView->expand(root);
    const qint64 open = root.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    EXPECT_NE(open, closed);
    FView->collapse(root);
    // Collapsing returns the exact closed icon that was there before.
    EXPECT_EQ(root.data(Qt::DecorationRole).value<QIcon>().cacheKey(), closed);
}

} // namespace
