#include "FixtureKey.h"

#include "core/FeatureCode.h"
#include "core/TFeatureRanking.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <random>
#include <set>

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

namespace {

// The expected remainder of one feature worked out the plain way: every answer tried against
// every species in play, summed in the order the ranking sums them.
TFeatureRank PlainRank(const TSpeciesList& list, const TIniFiler& c, TDiagFeature df)
{
    std::vector<const TSpeciesItem*> species;
    for (const auto& item : list.Items())
        if (!item->FHidden)
            species.push_back(item.get());
    const bool measured = df == dfDiameter || df == dfLength;
    const auto accepted = [&](const TSpeciesItem* s) {
        return uint32_t(s->AcceptedStates(df, c.FExactMatch == 0)) &
               ((1u << LastFeatureState(df)) - 1);
    };
    const auto passes = [&](const TSpeciesItem* s, int32_t answer) {
        return measured ? s->Measurement(df) >= answer : ((accepted(s) >> answer) & 1) != 0;
    };
    // Answers with their weights: the distinct maxima, largest first, weighted by the species
    // that recorded them; or the states, each species sharing its weight among its states.
    std::vector<std::pair<int32_t, double>> answers;
    double known = 0;
    if (measured) {
        std::set<int32_t, std::greater<>> maxima;
        for (const TSpeciesItem* s : species)
            if (s->Measurement(df) > 0)
                maxima.insert(s->Measurement(df));
        for (int32_t value : maxima) {
            const auto count = std::count_if(species.begin(), species.end(),
                                             [&](auto* s) { return s->Measurement(df) == value; });
            answers.emplace_back(value, double(count));
            known += double(count);
        }
    } else {
        std::vector<double> weight(32);
        for (const TSpeciesItem* s : species) {
            known += accepted(s) != 0;
            for (int state = 0; state < 32; ++state)
                if (passes(s, state))
                    weight[size_t(state)] += 1.0 / std::popcount(accepted(s));
        }
        for (int state = 0; state < 32; ++state)
            if (weight[size_t(state)] != 0)
                answers.emplace_back(state, weight[size_t(state)]);
    }
    TFeatureRank rank{df, double(species.size()), false};
    double expected = 0;
    for (const auto& [answer, weight] : answers) {
        const auto remaining = std::count_if(species.begin(), species.end(), [&](auto* s) {
            return passes(s, answer) || s->FFailed < c.FMismatches;
        });
        expected += weight * int(remaining);
        rank.FSeparates = rank.FSeparates || size_t(remaining) < species.size();
    }
    if (known > 0)
        rank.FExpected = expected / known;
    return rank;
}

using RandomRanking = FixtureKey;

// Random species and criteria, fuzzy and exact, with and without a tolerance: every feature's
// figures are those of the plain count, and the order puts separating features first, fewest
// expected first, ties in the order of the features. The profile copies the hair tip, so the
// two always tie.
TEST_F(RandomRanking, AgreesWithThePlainCountOfEveryAnswer)
{
    std::mt19937 random(11);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    FLists.ClearLists();
    for (int id = 1; id <= 300; ++id) {
        auto item = std::make_unique<TSpeciesItem>();
        item->initialise(&FIni, &FDefn);
        item->FId = id;
        item->FXct = pick(0, 6);
        item->FMedulla = pick(1, 4);
        item->FHairtip = pick(1, 3);
        item->FProfile = item->FHairtip;
        item->FFuzXct = int32_t(random() & random() & 0x3F);
        item->FFuzMedulla = int32_t(random() & random() & 0xF);
        item->FDiameter = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, 40);
        item->FLength = pick(0, 3) == 0 ? pick(100000, 100003) : pick(1, 30);
        item->FLocState = int32_t(random() & 0xFE);
        FLists.AddItem(std::move(item));
    }
    for (int round = 0; round < 40; ++round) {
        FIni.SetDefaults();
        FIni.FExactMatch = pick(0, 1);
        FIni.FMismatches = pick(0, 2);
        FIni.FLocStateMap = true;
        FIni.FXct = pick(0, 1) * pick(1, 6);
        FIni.FDiameter = pick(0, 2) == 0 ? pick(1, 40) : 0;
        FLists.FillHiddenList();
        std::vector<TFeatureRank> plain;
        for (int f = dfXct; f <= dfLocation; ++f)
            if (!TFeatureRanking::CriterionSet(FIni, TDiagFeature(f)))
                plain.push_back(PlainRank(*FLists.FSelectList, FIni, TDiagFeature(f)));
        std::stable_sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) {
            return a.FSeparates != b.FSeparates ? a.FSeparates
                                                : a.FSeparates && a.FExpected < b.FExpected;
        });
        const std::vector<TFeatureRank> ranks = TFeatureRanking::Rank(*FLists.FSelectList, FIni);
        ASSERT_EQ(ranks.size(), plain.size()) << "round " << round;
        for (size_t i = 0; i < ranks.size(); ++i) {
            EXPECT_EQ(ranks[i].FFeature, plain[i].FFeature) << "round " << round << " place " << i;
            EXPECT_EQ(ranks[i].FExpected, plain[i].FExpected)
                << "round " << round << " feature " << ranks[i].FFeature;
            EXPECT_EQ(ranks[i].FSeparates, plain[i].FSeparates) << "round " << round;
        }
    }
}

} // namespace
