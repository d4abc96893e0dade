/*
 * Tests the texts TDefnStrings builds from the definition tables: the search summary with its
 * heading, the per-species summary of primary states and variations, and the errors for states
 * without a record. StartServers starts the fixture, then initialises the search server, and only
 * then initialises the strings on the definition and that server, so species and group must be
 * added before it is called. Select packs a species id and lets the server read that record.
 * Single lines are reached through Item, indexed by a feature's offset from dfXct.
 */
#include "ServerFixture.h"

#include "core/EVelloraError.h"
#include "data/TSearchDefnServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"

namespace {
class DefnStringsTest : public ServerFixture
{
protected:
    void StartServers()
    {
        Start();
        FServer.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FStrings.initialise(&FIniFiler, FDefnServer->GetDefn(), &FServer);
    }
    void Select(int id)
    {
        FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, id));
        FServer.SelectChanged();
    }

    TSearchDefnServer FServer;
    TDefnStrings FStrings;
};
} // namespace

TEST_F(DefnStringsTest, TheSearchSummaryNamesTheCountAndEveryCriterion)
{
    // Seven of the nine species have cross-section 3 and two have 4. All share a diameter of 70.
    QList<TRecord> records;
    QList<int> group;
    for (int id = 1; id <= 9; ++id) {
        records << Species(id, {{"xct", id <= 7 ? 3 : 4}, {"Diameter", 70}});
        group << id;
    }
    AddSpecies(records);
    SetGroup(group);
    FIniFiler.FMode = mdSearch;
    FIniFiler.FLocStateMap = true;
    StartServers();
    FServer.SetMatchAsInt(dfXct, 3);
    FServer.SetMatchAsInt(dfDiameter, 60);
    FServer.SetMatchAsInt(dfLocation, lsWA);

    // The summary lists every feature, including those that were not set. Unset state features
    // show U and unset measures show 0 with their unit.
    EXPECT_EQ(FServer.GetDefnString(), QStringLiteral("<w>Number of species fuzzy matching "
                                                      "selected search criteria:  7\n"
                                                      "Cross-section\tL3\n"
                                                      "Medulla\tU\n"
                                                      "Scale pattern\tU\n"
                                                      "Scale separation\tU\n"
                                                      "Scale edges\tU\n"
                                                      "Maximum diameter\t60 microns\n"
                                                      "Maximum length\t0 millimeters\n"
                                                      "Hair tip\tU\n"
                                                      "Profile\tU\n"
                                                      "Origin of the hair sample\tWestern "
                                                      "Australia\n"));
}

TEST_F(DefnStringsTest, TheHeadingNamesTheKindOfMatching)
{
    AddSpecies({Species(1), Species(2)});
    SetGroup({1, 2});
    StartServers();
    // FExactMatch 0 gives "fuzzy", 1 gives "exact", and 2 leaves an empty word between two spaces.
    // Mismatches are added only when above 0, with the singular for 1 and the plural for 3.
    const struct
    {
        int exactMatch;
        int mismatches;
        const char* heading;
    } cases[] = {
        {0, 0, "<w>Number of species fuzzy matching selected search criteria:  2\n"},
        {1, 0, "<w>Number of species exact matching selected search criteria:  2\n"},
        {2, 0, "<w>Number of species  matching selected search criteria:  2\n"},
        {0, 1,
         "<w>Number of species fuzzy matching selected search criteria with up to 1 mismatch:  "
         "2\n"},
        {1, 3,
         "<w>Number of species exact matching selected search criteria with up to 3 "
         "mismatches:  2\n"},
    };
    for (const auto& c : cases) {
        FIniFiler.FExactMatch = c.exactMatch;
        FIniFiler.FMismatches = c.mismatches;
        EXPECT_TRUE(FStrings.ToSearchString().startsWith(QLatin1String(c.heading)))
            << FStrings.ToSearchString().toStdString();
    }
}

TEST_F(DefnStringsTest, TheSpeciesSummaryGivesPrimaryStatesAndVariations)
{
    // Each feature has a primary state and a variation field. The summary puts the variations in
    // brackets after the primary state.
    AddSpecies({Species(1, {{"xct", 2},
                            {"fuzxct", 4 + 16},
                            {"Medulla", 1},
                            {"fuzMedulla", 1},
                            {"Diameter", 80},
                            {"fuzDiameter", 8},
                            {"Location", 6},
                            {"fuzLocation", 8}})});
    SetGroup({1});
    FIniFiler.FLocStateMap = true;
    StartServers();
    Select(1);
    EXPECT_EQ(FStrings.ToString(), QStringLiteral("Cross-section\tL2    [ + L3 + L5]\n"
                                                  "Medulla\tL1    [ + L1]\n"
                                                  "Scale pattern\tU\n"
                                                  "Scale separation\tU\n"
                                                  "Scale edges\tU\n"
                                                  "Maximum diameter\t80 microns\n"
                                                  "Maximum length\t0 millimeters\n"
                                                  "Hair tip\tU\n"
                                                  "Profile\tU\n"
                                                  "Distribution by State\tNew South Wales + "
                                                  "Victoria\n"));

    // The same record on the region map has no known region, and the line's title changes with the
    // map.
    FIniFiler.FLocStateMap = false;
    EXPECT_TRUE(FStrings.ToString().endsWith(QLatin1String("\nDistribution by region\tUnknown\n")));

    // Item 0 is the cross-section line. An empty variation set and {0} both give no bracket.
    TDefnString& xct = FStrings.Item(0);
    for (const TByteSet& none : {TByteSet(), TByteSet{0}})
        EXPECT_EQ(xct.ToString(2, none), QStringLiteral("Cross-section\tL2\n"));
}

// With no species selected, state features read Unknown and measures read 0, whatever the stored
// record holds.
TEST_F(DefnStringsTest, WithoutASelectedSpeciesTheStatesAreUnknown)
{
    AddSpecies({Species(1, {{"xct", 2}, {"fuzxct", 4}})});
    SetGroup({1});
    StartServers();
    EXPECT_EQ(FStrings.ToString(), QStringLiteral("Cross-section\tUnknown\n"
                                                  "Medulla\tUnknown\n"
                                                  "Scale pattern\tUnknown\n"
                                                  "Scale separation\tUnknown\n"
                                                  "Scale edges\tUnknown\n"
                                                  "Maximum diameter\t0 microns\n"
                                                  "Maximum length\t0 millimeters\n"
                                                  "Hair tip\tUnknown\n"
                                                  "Profile\tUnknown\n"
                                                  "Distribution by region\tUnknown\n"));
}

TEST_F(DefnStringsTest, AStateWithoutARecordIsAnError)
{
    AddSpecies({Species(1, {{"ScMargin", 3}, {"fuzScMargin", 8}})});
    SetGroup({1});
    StartServers();
    // Cross-section 20 has no definition record, so building the search summary fails with the
    // feature and table named.
    FIniFiler.FXct = 20;
    EXPECT_ERROR(FServer.GetDefnString(), "TDefnString.ToString: failed to find feature 20 in xct");

    // Scale edges have states 0 to 3; the variation bit of a fourth state is not looked up.
    Select(1);
    EXPECT_TRUE(FStrings.ToString().contains(QLatin1String("Scale edges\tL3\n")));
    // The index is the feature's offset from dfXct.
    TDefnString& margin = FStrings.Item(dfScMargin - dfXct);
    // State 4 is past the table, so its bit in the variation set is skipped and only L1 is given.
    EXPECT_EQ(margin.GetFuzzy({1, 4}), QStringLiteral(" + L1"));
    EXPECT_ERROR(margin.GetExact(4), "TDefnString.ToString: failed to find feature 4 in ScMargin");
}

// The variations run to one below the table's record count, so a state numbered past the end
// leaves a gap whose variation is an error.
TEST_F(DefnStringsTest, AVariationInAGapOfTheStatesIsAnError)
{
    AddRecords(cHairDefnDb, "ScMargin", {{{"feature", 9}, {"label", "L9"}}});
    AddSpecies({Species(1, {{"ScMargin", 1}})});
    SetGroup({1});
    StartServers();
    Select(1);
    TDefnString& margin = FStrings.Item(dfScMargin - dfXct);
    EXPECT_EQ(margin.ToString(1, {2, 3, 9}), QStringLiteral("Scale edges\tL1    [ + L2 + L3]\n"));
    EXPECT_ERROR(margin.ToString(1, {4}),
                 "TDefnString.ToString: failed to find feature 4 in ScMargin");
}

// Closed tables are opened again when a text is asked for.
TEST_F(DefnStringsTest, ClosedTablesReopen)
{
    // The closed tables are reopened when the text is asked for, so the heading comes out the same
    // as before.
    AddSpecies({Species(1)});
    SetGroup({1});
    StartServers();
    const QString before = FStrings.ToSearchString();
    FDefnServer->CloseDataSets();
    EXPECT_EQ(FStrings.ToSearchString(), before);
}

// A line gives the states of its feature as the definition table names them, from the table it
// keeps open, also after the table was closed or moved along; the location has no table.
TEST_F(DefnStringsTest, StateLabelsAreThoseOfTheDefinitionTable)
{
    AddRecords(cHairDefnDb, "ScMargin", {{{"feature", 9}, {"label", "Wavy, crenate"}}});
    AddSpecies({Species(1, {{"ScMargin", 2}})});
    SetGroup({1});
    StartServers();
    // The labels are flattened to code and label pairs so the whole list can be compared at once.
    const auto pairs = [](const TStateLabels& labels) {
        QList<QPair<int, QString>> result;
        for (const TStateLabels::TState& state : labels.States())
            result << qMakePair(state.FCode, state.FLabel);
        return result;
    };
    const QList<QPair<int, QString>> expected{
        {0, "U"}, {1, "L1"}, {2, "L2"}, {3, "L3"}, {9, "Wavy, crenate"}};
    TDefnString& margin = FStrings.Item(dfScMargin - dfXct);
    // The labels are the same before any selection, after ValueText has used the table, and after
    // the datasets are closed.
    EXPECT_EQ(pairs(margin.StateLabels()), expected);
    Select(1);
    EXPECT_EQ(margin.ValueText(2), QStringLiteral("L2"));
    EXPECT_EQ(pairs(margin.StateLabels()), expected);
    FDefnServer->CloseDataSets();
    EXPECT_EQ(pairs(margin.StateLabels()), expected);
    // The location has no definition table, so its labels are refused with the line's name in the
    // message.
    TDefnString& location = FStrings.Item(dfLocation - dfXct);
    EXPECT_ERROR(
        location.StateLabels(),
        QStringLiteral("TDefnString.StateLabels: %1 has no definition table").arg(location.Name()));
}
