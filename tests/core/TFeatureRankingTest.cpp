#include "FixtureKey.h"

#include "core/TFeatureRanking.h"

#include <functional>

namespace {

class FeatureRanking : public FixtureKey
{
protected:
    std::vector<TFeatureRank> Rank()
    {
        FLists.FillHiddenList();
        return TFeatureRanking::Rank(*FLists.FSelectList, FIni);
    }

    const TFeatureRank* Find(const std::vector<TFeatureRank>& ranks, TDiagFeature df)
    {
        for (const TFeatureRank& rank : ranks)
            if (rank.FFeature == df)
                return &rank;
        return nullptr;
    }
};

TEST_F(FeatureRanking, TheFeatureThatNamesEverySpeciesComesFirstAndThoseThatSeparateNoneLast)
{
    const std::vector<TFeatureRank> ranks = Rank();
    const std::vector<TDiagFeature> order = {dfHairTip,   dfXct,        dfDiameter, dfMedulla,
                                             dfScPattern, dfScDistance, dfScMargin, dfLength,
                                             dfProfile,   dfLocation};
    ASSERT_EQ(ranks.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(ranks[i].FFeature, order[i]) << "place " << i;
    // One species per hair tip; two per cross-section; diameters 50..80 keep 4, 3, 2 and 1.
    EXPECT_DOUBLE_EQ(ranks[0].FExpected, 1.0);
    EXPECT_DOUBLE_EQ(ranks[1].FExpected, 2.0);
    EXPECT_DOUBLE_EQ(ranks[2].FExpected, 2.5);
    for (size_t i = 0; i < ranks.size(); ++i)
        EXPECT_EQ(ranks[i].FSeparates, i < 3) << "place " << i;
    EXPECT_DOUBLE_EQ(Find(ranks, dfMedulla)->FExpected, 4.0);
}

// Each case changes the key or the settings and expects the ranking of one feature.
struct RankCase
{
    const char* name;
    std::function<void(TIniFiler&, TSpeciesList&)> setup;
    TDiagFeature df;
    double expected; // < 0: the feature is not ranked at all
    bool separates;
};

class FeatureRankingCases : public FeatureRanking
{
public:
    void Run(const RankCase& c)
    {
        FIni.SetDefaults();
        c.setup(FIni, *FLists.FSelectList);
        const std::vector<TFeatureRank> ranks = Rank();
        const TFeatureRank* rank = Find(ranks, c.df);
        if (c.expected < 0) {
            EXPECT_EQ(rank, nullptr) << c.name;
            return;
        }
        ASSERT_NE(rank, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(rank->FExpected, c.expected) << c.name;
        EXPECT_EQ(rank->FSeparates, c.separates) << c.name;
    }
};

TEST_F(FeatureRankingCases, VariationsToleranceAndTheMatchingSettingCount)
{
    const RankCase cases[] = {
        // C also shows cross-section 1: it splits its weight, answer 1 keeps A, B, C (weight
        // 2.5), answer 2 keeps C, D (weight 1.5): (2.5 * 3 + 1.5 * 2) / 4.
        {"fuzzy variation", [](TIniFiler&, TSpeciesList& k) { k.Find(3)->FFuzXct = 1; }, dfXct,
         2.625, true},
        {"exact matching ignores variations",
         [](TIniFiler& c, TSpeciesList& k) {
             c.FExactMatch = 1;
             k.Find(3)->FFuzXct = 1;
         },
         dfXct, 2.0, true},
        {"every species records the same state", [](TIniFiler&, TSpeciesList&) {}, dfProfile, 4.0,
         false},
        {"a set criterion is not ranked", [](TIniFiler& c, TSpeciesList&) { c.FXct = 1; }, dfXct,
         -1, false},
        // Cross-section 1 leaves A and B; their hair tips still split them.
        {"only the species in play count", [](TIniFiler& c, TSpeciesList&) { c.FXct = 1; },
         dfHairTip, 1.0, true},
        {"one species in play cannot be split",
         [](TIniFiler& c, TSpeciesList&) {
             c.FXct = 1;
             c.FHairtip = 1;
         },
         dfDiameter, 1.0, false},
        // Fuzzy matching never looks at the location.
        {"fuzzy location", [](TIniFiler& c, TSpeciesList&) { c.FLocStateMap = true; }, dfLocation,
         4.0, false},
        // Exact on the state map: A shows NSW, B NSW or Vic, C Vic, D WA. NSW (weight 1.5)
        // keeps A, B; Vic (1.5) keeps B, C; WA (1) keeps D: (1.5 * 2 + 1.5 * 2 + 1) / 4.
        {"exact location",
         [](TIniFiler& c, TSpeciesList&) {
             c.FExactMatch = 1;
             c.FLocStateMap = true;
         },
         dfLocation, 1.75, true},
        // Hair tip 1 with one mismatch allowed: A passes; B, C and D fail once, stay, and are
        // at the limit. Answer 1 keeps A and B; answer 2 keeps C, D and A, whose first
        // mismatch is tolerated: (2 * 2 + 2 * 3) / 4.
        {"tolerance keeps species below the limit",
         [](TIniFiler& c, TSpeciesList&) {
             c.FHairtip = 1;
             c.FMismatches = 1;
         },
         dfXct, 2.5, true},
        {"no matching hides nothing", [](TIniFiler& c, TSpeciesList&) { c.FExactMatch = 2; },
         dfHairTip, 4.0, false},
        // A species without a recorded diameter shows no answer but fails every one: answers
        // 60, 70, 80 keep 3, 2, 1 of the four.
        {"an unrecorded measurement", [](TIniFiler&, TSpeciesList& k) { k.Find(1)->FDiameter = 0; },
         dfDiameter, 2.0, true},
    };
    for (const RankCase& c : cases) {
        SetUp();
        Run(c);
    }
}

} // namespace
