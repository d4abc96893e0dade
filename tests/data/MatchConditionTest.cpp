#include "ServerFixture.h"

#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "data/TMatchCondition.h"
#include "data/TServer.h"
#include "data/TSpeciesLoad.h"

#include <QMap>
#include <random>

namespace {

const TDiagFeature cStates[] = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                dfScMargin, dfHairTip, dfProfile};

class MatchConditionTest : public ServerFixture
{
protected:
    // Species whose values are drawn from pools holding missing values, the state 32 and its
    // variation bit (the sign bit of what the program reads), and distributions of the whole
    // country, of states, of regions and of both.
    void AddRandomSpecies(int count)
    {
        const QVariant states[] = {QVariant(), 0, 1, 2, 3, 32};
        const QVariant variations[] = {QVariant(), 0, 1, 2, 6, 0x10, int(0x80000000u), -1};
        const QVariant measurements[] = {QVariant(), 0, 10, 50, 51};
        const QVariant locations[] = {QVariant(), 1,          0x0006,           0x00060000,
                                      0x00060006, 0x00020001, int(0x80000002u), -1};
        const TDefn& defn = TDefn::Words();
        QList<TRecord> records;
        for (int id = 1; id <= count; ++id) {
            TRecord values;
            for (TDiagFeature df : cStates)
                values << TRecord{{defn.FeatureToName(df), pick(states)},
                                  {defn.FeatureToFuzzy(df), pick(variations)}};
            for (TDiagFeature df : {dfDiameter, dfLength})
                values << TRecord{{defn.FeatureToName(df), pick(measurements)},
                                  {defn.FeatureToFuzzy(df), pick(variations)}};
            values << TRecord{{defn.FeatureToName(dfLocation), pick(locations)},
                              {defn.FeatureToFuzzy(dfLocation), pick(variations)}};
            records << Species(id, values);
            FGroup << id;
        }
        AddSpecies(records);
    }

    // Criteria as a user may set them, each feature left unset about half the time.
    void SetRandomCriteria()
    {
        FIniFiler.FExactMatch = draw(3) == 0 ? 2 : draw(2);
        FIniFiler.FMismatches = draw(5) - 1;
        const int states[] = {1, 2, 3, 32, 33};
        FIniFiler.FXct = unsetOr(states);
        FIniFiler.FMedulla = unsetOr(states);
        FIniFiler.FScPattern = unsetOr(states);
        FIniFiler.FScDistance = unsetOr(states);
        FIniFiler.FScMargin = unsetOr(states);
        FIniFiler.FHairtip = unsetOr(states);
        FIniFiler.FProfile = unsetOr(states);
        const int measurements[] = {10, 50, 51};
        FIniFiler.FDiameter = unsetOr(measurements);
        FIniFiler.FLength = unsetOr(measurements);
        const int coded[] = {0x1, 0x2, 0x4, 0x20000, int(0x80000000u)};
        FIniFiler.FLocStateMap = draw(2) == 0;
        FIniFiler.FLocState = draw(2) == 0 ? lsNone : lsNSW;
        FIniFiler.FLocRegion = draw(2) == 0 ? lsNone : lsRes1;
        FIniFiler.FLocStateCoded = pick(coded);
        FIniFiler.FLocRegionCoded = pick(coded);
    }

    // The species in play and the criteria each fails, from a load of the whole group matched
    // by the program's own rule, or from a load for a match list of the reference table.
    QMap<int, int> InPlay(bool matchList)
    {
        TSpeciesLoad load;
        if (matchList) {
            load = TSpeciesLoad::ForMatch(FIniFiler);
            load.ReferenceTable = true;
        }
        SetGroup(FGroup);
        FDefnServer->ResetSelectSpecies(load);
        FDefnServer->ResetMatchSpecies();
        const TSpeciesList& select = *FDefnServer->GetServer()->SpeciesLists()->FSelectList;
        FLoaded = select.Count();
        QMap<int, int> inPlay;
        for (const std::unique_ptr<TSpeciesItem>& item : select.Items())
            if (!item->FHidden)
                inPlay.insert(item->FId, item->FFailed);
        return inPlay;
    }

    template <typename T, size_t N> T pick(const T (&pool)[N]) { return pool[draw(int(N))]; }
    template <size_t N> int unsetOr(const int (&pool)[N]) { return draw(2) == 0 ? 0 : pick(pool); }
    int draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

    std::mt19937 FRandom{20261214};
    QList<int> FGroup;
    int FLoaded = 0;
};

} // namespace

// The store reads exactly the species the program's match keeps in play, with the same count
// of failed criteria, under every matching setting and tolerance, and passes over the others.
TEST_F(MatchConditionTest, TheStoreReadsExactlyTheSpeciesTheMatchKeepsInPlay)
{
    AddRandomSpecies(400);
    Start();
    int narrowed = 0;
    int named = 0;
    for (int round = 0; round < 150; ++round) {
        SetRandomCriteria();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const QMap<int, int> expected = InPlay(false);
        const int whole = FLoaded;
        EXPECT_EQ(InPlay(true), expected);
        EXPECT_EQ(FLoaded, expected.size());
        narrowed += FLoaded < whole;
        named += !expected.isEmpty();
    }
    // The rounds did narrow the load, and did leave species in play.
    EXPECT_GT(narrowed, 50);
    EXPECT_GT(named, 50);
}

// A table without variation fields, as older ones are, is matched without them.
TEST_F(MatchConditionTest, AConditionNamesOnlyTheFieldsTheTableHas)
{
    FIniFiler.FExactMatch = 0;
    FIniFiler.FXct = 2;
    const TSqlStatement withVariations =
        TMatchCondition::Of(FIniFiler, TDefn::Words(), {"id", "xct", "fuzxct"});
    const TSqlStatement without = TMatchCondition::Of(FIniFiler, TDefn::Words(), {"id", "xct"});
    EXPECT_TRUE(withVariations.Text.contains("fuzxct"));
    EXPECT_FALSE(without.Text.contains("fuz"));
    EXPECT_TRUE(without.Text.contains("xct"));
}
