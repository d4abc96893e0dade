/*
 * Tests the search and tree definition servers on a small fixture: four species in the group and
 * one family record. Both servers share the fixture's main form, settings object (FIniFiler) and
 * definition server. Setting a criterion through the search server does three things, and the
 * tests read each one back: it writes a field of the settings, recomputes the match count on the
 * definition server, and records one update set on the main form. Selection always goes through
 * the settings first, because SelectChanged reads the selected level id from them. TearDown closes
 * both servers' datasets before the fixture's own teardown.
 */
#include "ServerFixture.h"

#include "core/EVelloraError.h"
#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "data/TTreeDefnServer.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QDir>
#include <QFile>

namespace {
// Tests select and name nodes by packed level id rather than by species id, so species ids are
// packed at the species level here.
int SpeciesLevel(int id)
{
    return TIniFiler::PackLevelId(ltSpecies, id);
}

// Species 1 to 4 in the group; 1 and 2 have cross-section 3, 3 and 4 cross-section 5.
class DefnServersTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Species 1 is the only one with a cross-section variation (fuzxct), which lets it match
        // cross-section 5 fuzzily. Its location includes 65536, the coded region the location test
        // expects for the NE coast. Species 2 stores a negative medulla, which reads back as 0.
        AddSpecies({Species(1, {{"xct", 3}, {"Location", 2 + 4 + 65536}, {"fuzxct", 16}}),
                    Species(2, {{"xct", 3}, {"Location", 1}, {"Medulla", -2}}),
                    Species(3, {{"xct", 5}, {"Location", 16}}),
                    Species(4, {{"xct", 5}, {"Location", 0}})});
        // Family 7 carries both a Latin and a common name, so the tree naming test can switch
        // between them.
        AddTable(TTableLayouts::Level(ltFamily),
                 {{{"id", 7}, {"Latin", "Vombatidae"}, {"Common", "Wombats"}}});
        SetGroup({1, 2, 3, 4});
        // The servers are initialised only after Start, on the definition server the fixture then
        // holds.
        Start();
        FSearch.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FTree.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    }
    void TearDown() override
    {
        FSearch.CloseDataSets();
        FTree.CloseDataSets();
        ServerFixture::TearDown();
    }
    // The setting comes first, because SelectChanged works from the level id stored there. A
    // failing SelectChanged therefore leaves that id in place.
    void Select(int levelId)
    {
        FIniFiler.SetSelectLevelId(levelId);
        FSearch.SelectChanged();
    }

    TSearchDefnServer FSearch;
    TTreeDefnServer FTree;
};
} // namespace

// Cross-section 5 matches species 3 and 4 exactly and species 1 through its variation, so the
// count is 3 of 4. A value of 9 matches nothing, so IsEmpty holds. DefaultSearch resets FXct to 0,
// and the count returns to all 4.
TEST_F(DefnServersTest, ACriterionChangeRecomputesTheMatchAndRedraws)
{
    FSearch.SetMatchAsInt(dfXct, 5);
    EXPECT_EQ(FIniFiler.FXct, 5);
    EXPECT_EQ(FSearch.GetMatchAsInt(dfXct), 5);
    EXPECT_EQ(FDefnServer->GetMatchCount(), 3); // species 1 by its variation
    EXPECT_FALSE(FSearch.IsEmpty());
    ASSERT_EQ(FMainForm.FUpdates.size(), 1);
    EXPECT_EQ(FMainForm.FUpdates[0], (TByteSet{cUpdateTree, cOptSearch}));

    FSearch.SetMatchAsInt(dfXct, 9);
    EXPECT_TRUE(FSearch.IsEmpty());
    FSearch.DefaultSearch();
    EXPECT_EQ(FIniFiler.FXct, 0);
    EXPECT_EQ(FDefnServer->GetMatchCount(), 4);
}

// Each feature is given a distinct value from 41 to 49. A criterion written to another feature's
// field would then fail the pointer-to-member check. Each call adds one update, so there are nine
// updates in all.
TEST_F(DefnServersTest, EachFeatureHasItsCriterion)
{
    const struct
    {
        TDiagFeature df;
        int TStoredSettings::*field;
    } cases[] = {
        {dfXct, &TStoredSettings::FXct},
        {dfMedulla, &TStoredSettings::FMedulla},
        {dfScPattern, &TStoredSettings::FScPattern},
        {dfScDistance, &TStoredSettings::FScDistance},
        {dfScMargin, &TStoredSettings::FScMargin},
        {dfDiameter, &TStoredSettings::FDiameter},
        {dfLength, &TStoredSettings::FLength},
        {dfHairTip, &TStoredSettings::FHairtip},
        {dfProfile, &TStoredSettings::FProfile},
    };
    int value = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.df));
        FSearch.SetMatchAsInt(c.df, ++value);
        EXPECT_EQ(FIniFiler.*c.field, value);
        EXPECT_EQ(FSearch.GetMatchAsInt(c.df), value);
    }
    EXPECT_EQ(FMainForm.FUpdates.size(), std::size(cases));
}

// With the state map in use, the criterion sets the state and its coded value and leaves the
// region at lsNone.
TEST_F(DefnServersTest, TheLocationCriterionIsOnTheMapInUse)
{
    FIniFiler.FLocStateMap = true;
    FSearch.SetMatchAsInt(dfLocation, lsWA);
    EXPECT_EQ(FIniFiler.FLocState, lsWA);
    EXPECT_EQ(FIniFiler.FLocStateCoded, 16);
    EXPECT_EQ(FIniFiler.FLocRegion, lsNone);
    EXPECT_EQ(FSearch.GetMatchAsInt(dfLocation), lsWA);
    EXPECT_EQ(FMainForm.FUpdates.value(0), (TByteSet{20, 39}));
    // Fuzzy matching ignores the location; exact matching keeps species 3 (16 = WA) and
    // species 2, stored by an earlier version as the whole country (1).
    EXPECT_EQ(FDefnServer->GetMatchCount(), 4);
    // Changing FExactMatch alone does not recompute the match, so the criterion is set again after
    // it.
    FIniFiler.FExactMatch = 1;
    FSearch.SetMatchAsInt(dfLocation, lsWA);
    EXPECT_EQ(FDefnServer->GetMatchCount(), 2);

    // With the region map, GetMatchAsInt reports the region, which is still lsNone. Setting a
    // region leaves the stored state (WA) alone. Exact matching is still on at this point.
    FIniFiler.FLocStateMap = false;
    EXPECT_EQ(FSearch.GetMatchAsInt(dfLocation), lsNone);
    FSearch.SetMatchAsInt(dfLocation, lsNECoast);
    EXPECT_EQ(FIniFiler.FLocRegion, lsNECoast);
    EXPECT_EQ(FIniFiler.FLocRegionCoded, 65536);
    EXPECT_EQ(FIniFiler.FLocState, lsWA);
    // Species 1 lies in that region, species 2 in the whole country.
    EXPECT_EQ(FDefnServer->GetMatchCount(), 2);
}

// Nothing changes on a refused criterion: not the settings, not the match, not the display.
TEST_F(DefnServersTest, TheCuticleIsNoCriterion)
{
    // Cross-section 5 first gives a match count of 3. The update list is then emptied, so any
    // later update shows up.
    FSearch.SetMatchAsInt(dfXct, 5);
    FMainForm.FUpdates.clear();
    EXPECT_EQ(FSearch.GetMatchAsInt(dfCuticle), -1);

    const TStoredSettings before = FIniFiler;
    const struct
    {
        TDiagFeature df;
        int value;
    } refused[] = {{dfCuticle, 1}, {dfNone, 2}, {dfLocation, 30}, {dfLocation, -1}};
    for (const auto& r : refused) {
        // With exact matching, cross-section 5 would keep only species 3 and 4, so a recomputation
        // would drop the count from 3 to 2.
        FIniFiler.FExactMatch = 1; // would change the match if it were recomputed
        EXPECT_ERROR(FSearch.SetMatchAsInt(r.df, r.value),
                     QStringLiteral("TSearchDefnServer.ValueToFeature: Failed to update feature "
                                    "%1 with value %2")
                         .arg(r.df)
                         .arg(r.value));
        FIniFiler.FExactMatch = 0;
        EXPECT_EQ(FIniFiler.FXct, before.FXct);
        EXPECT_EQ(FIniFiler.FLocState, before.FLocState);
        EXPECT_EQ(FIniFiler.FLocRegion, before.FLocRegion);
        EXPECT_EQ(FDefnServer->GetMatchCount(), 3);
        EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
    }
    // The tree server reports a failed lookup for dfNone under its own name, giving the feature as
    // 0.
    EXPECT_ERROR(FTree.GetMatchAsInt(dfNone),
                 "TTreeDefnServer.FeatureToValue: Cannot find value for feature 0");
}

TEST_F(DefnServersTest, TheSelectedSpeciesRecordIsRead)
{
    // With no species selected, a set reads as {0} and a single state reads as 0.
    EXPECT_EQ(FSearch.GetFeatureSet(dfLocation), TByteSet{0});
    EXPECT_EQ(FSearch.GetFeature(dfXct), 0);

    Select(SpeciesLevel(1));
    const struct
    {
        bool stateMap;
        TByteSet expected;
    } maps[] = {{true, {2, 3}}, {false, {17}}};
    // The same stored location reads differently depending on whether the state map or the region
    // map is in use.
    for (const auto& m : maps) {
        FIniFiler.FLocStateMap = m.stateMap;
        EXPECT_EQ(FSearch.GetFeatureSet(dfLocation), m.expected);
    }
    EXPECT_EQ(FSearch.GetFeature(dfXct), 3);
    EXPECT_EQ(FSearch.GetFeature(dfNone), 0);
    // The fuzzy set comes from the species' fuzxct field. A feature with no field, such as dfNone,
    // gives an empty set.
    EXPECT_EQ(FSearch.GetFuzzySet(dfXct), TByteSet{5});
    EXPECT_EQ(FSearch.GetFuzzySet(dfNone), TByteSet());

    Select(SpeciesLevel(2));
    // Species 2's stored value of 1 reads as {1} on either map.
    for (bool stateMap : {true, false}) {
        FIniFiler.FLocStateMap = stateMap;
        EXPECT_EQ(FSearch.GetFeatureSet(dfLocation), TByteSet{1});
    }
    EXPECT_EQ(FSearch.GetFeature(dfMedulla), 0); // stored as -2
    EXPECT_EQ(FSearch.GetFuzzySet(dfXct), TByteSet());

    // A family selection leaves no species record to read, so the reads fall back to 0 and {0}.
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltFamily, 1));
    FSearch.SelectChanged();
    EXPECT_EQ(FSearch.GetFeature(dfXct), 0);
    EXPECT_EQ(FSearch.GetFeatureSet(dfXct), TByteSet{0});
}

// Outside start-up, a missing species throws and the selection is kept. With FStartup set, the
// selection is cleared to 0 without an error.
TEST_F(DefnServersTest, AMissingSelectedSpeciesIsAnErrorExceptAtStartUp)
{
    EXPECT_ERROR(Select(SpeciesLevel(99)),
                 "TSearchDefnServer.SelectChanged: Unable to find species with id 99");
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevel(99));
    FIniFiler.FStartup = true;
    Select(SpeciesLevel(99));
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);
}

// A species added to the table after the server opened it is found.
TEST_F(DefnServersTest, SelectChangedSeesNewSpecies)
{
    // The datasets are closed first, and species 12 is added afterwards. Selecting it must then
    // find the new row.
    FSearch.CloseDataSets();
    AddSpecies({Species(12, {{"xct", 7}})});
    Select(SpeciesLevel(12));
    EXPECT_EQ(FSearch.GetFeature(dfXct), 7);
}

TEST_F(DefnServersTest, DefinitionTablesAreWalked)
{
    FSearch.OpenDefnTable(dfScMargin);
    QStringList labels;
    // The definition table is walked with TableFirst, TableEof and TableNext, reading each row's
    // label.
    for (FSearch.TableFirst(); !FSearch.TableEof(); FSearch.TableNext())
        labels << FSearch.Table()->FieldByName("label").AsString();
    EXPECT_EQ(labels, (QStringList{"U", "L1", "L2", "L3"}));
    FSearch.TableClose();
    EXPECT_FALSE(FSearch.Table()->Active());
    // The cuticle has no definition table, so the open throws and the table stays inactive.
    EXPECT_ANY_THROW(FSearch.OpenDefnTable(dfCuticle));
    EXPECT_FALSE(FSearch.Table()->Active());
    EXPECT_EQ(FSearch.FeatureToLong(dfScMargin), QStringLiteral("Scale edges"));
}

TEST_F(DefnServersTest, TreeNodesAreNamed)
{
    // With FComName at 0 the Latin name is used, and at 1 the common name. Species 3 has only the
    // fixture's generated common name.
    const int family = TIniFiler::PackLevelId(ltFamily, 7);
    EXPECT_EQ(FTree.LevelIdToName(family), QStringLiteral("Vombatidae"));
    FIniFiler.FComName = 1;
    EXPECT_EQ(FTree.LevelIdToName(family), QStringLiteral("Wombats"));
    EXPECT_EQ(FTree.LevelIdToName(SpeciesLevel(3)), QStringLiteral("Common 3"));

    // The family is selected before naming an unknown family, id 12. The result is "Unknown id12",
    // and the selection is cleared to 0.
    FIniFiler.SetSelectLevelId(family);
    EXPECT_EQ(FTree.LevelIdToName(TIniFiler::PackLevelId(ltFamily, 12)),
              QStringLiteral("Unknown id12"));
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);
    EXPECT_ERROR(FTree.LevelIdToName(0), "TTreeDefnServer.LevelIdToName: no such type\r\nid = 0");

    // A private directory that cannot be made stands for a read-only user folder.
    const QString privateDir = UserDir() + QStringLiteral("/PrivateDir");
    // A file is put where the directory would go, so creating the directory fails. The name must
    // still come back.
    ASSERT_TRUE(QDir(privateDir).removeRecursively());
    QFile blocker(privateDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_EQ(FTree.LevelIdToName(family), QStringLiteral("Wombats"));
}

TEST_F(DefnServersTest, TheTreeSeesTheGroupAndTheMatch)
{
    // Cross-section 3 hides species 3 (cross-section 5) but not species 1. Id 42 is not in the
    // group, so it is hidden too. FShowAll set to 1 shows species 3 again.
    FSearch.SetMatchAsInt(dfXct, 3);
    EXPECT_TRUE(FTree.SpeciesHidden(3));
    EXPECT_FALSE(FTree.SpeciesHidden(1));
    EXPECT_TRUE(FTree.SpeciesHidden(42));
    FIniFiler.FShowAll = 1;
    EXPECT_FALSE(FTree.SpeciesHidden(3));

    // The group list and the names cover all four species, whatever the match.
    EXPECT_TRUE(FTree.NodeInSelect(TIniFiler::PackLevelId(ltFamily, 4)));
    EXPECT_FALSE(FTree.NodeInSelect(SpeciesLevel(5)));
    EXPECT_EQ(FTree.GetSpeciesList()->Count(), 4);
    QStringList names;
    TIntList none;
    FTree.GetSpeciesNames(0, 0, names, none);
    EXPECT_EQ(names.size(), 4);
}

TEST_F(DefnServersTest, UpdateSelectSpeciesDropsAHiddenSpecies)
{
    // The selected species becomes hidden by the match, but the selection stays until
    // UpdateSelectSpecies runs in search mode and clears it. Species 1 matches, so its selection
    // survives.
    FIniFiler.FMode = mdSearch;
    Select(SpeciesLevel(3));
    FSearch.SetMatchAsInt(dfXct, 3);
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevel(3));
    FSearch.UpdateSelectSpecies();
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);

    Select(SpeciesLevel(1));
    FSearch.UpdateSelectSpecies();
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevel(1));
}

TEST_F(DefnServersTest, SpeciesNamesForAList)
{
    QList<TSpeciesName> items{{"stale", 0}};
    TIntList ids;
    ids.AddInt(4);
    ids.AddInt(2);
    // With true and no species selected, nothing is listed, and the stale entry is cleared as
    // well.
    FSearch.FillListBox(items, ids, true);
    EXPECT_TRUE(items.isEmpty());

    // With false, the listed ids are named; the list comes out as 2 then 4, the reverse of the
    // order they were added.
    FSearch.FillListBox(items, ids, false);
    EXPECT_EQ(items, (QList<TSpeciesName>{{"Species 2", 2}, {"Species 4", 4}}));

    Select(SpeciesLevel(3));
    FIniFiler.FComName = 1;
    // With true, only the selected species is listed, under its common name, whatever ids are
    // given.
    FSearch.FillListBox(items, ids, true);
    EXPECT_EQ(items, (QList<TSpeciesName>{{"Common 3", 3}}));
    // The species table stays on the selected species.
    FSearch.FillListBox(items, ids, false);
    EXPECT_EQ(FSearch.GetFeature(dfXct), 5);
}
