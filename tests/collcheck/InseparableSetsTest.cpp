#include "RandomSpecies.h"
#include "collcheck/TInseparableSets.h"
#include "keygen/TAcceptedStates.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using TSets = std::vector<std::vector<int>>;
// The states of each species, feature by feature.
using TMasks = std::vector<std::vector<uint32_t>>;

TSets setsOf(const TMasks& masks)
{
    const int features = masks.empty() ? 0 : int(masks.front().size());
    return TInseparableSets::Of(int(masks.size()), features,
                                [&masks](int s, int f) { return masks[size_t(s)][size_t(f)]; });
}

// A set holds species no two of which are told apart; a species sharing states with two that
// differ stands in two sets, and a set found along two ways, or within a larger one, is
// listed once.
TEST(InseparableSetsTest, SetsHoldTheSpeciesThatShareStatesInEveryFeature)
{
    const struct
    {
        const char* name;
        TMasks masks;
        TSets sets;
    } cases[] = {
        {"none alike", {{1, 1}, {2, 1}, {4, 1}}, {}},
        {"one pair", {{1, 1}, {2, 2}, {1, 1}}, {{0, 2}}},
        {"told apart by the second feature", {{1, 1}, {1, 2}}, {}},
        {"a chain", {{1}, {3}, {2}}, {{0, 1}, {1, 2}}},
        {"a triangle", {{1}, {1}, {1}, {2}}, {{0, 1, 2}}},
        {"two groups", {{1}, {1}, {1}, {4}, {2}, {2}}, {{0, 1, 2}, {4, 5}}},
        {"a triangle and a tail", {{1}, {1}, {3}, {2}, {8}}, {{0, 1, 2}, {2, 3}}},
        {"a square", {{1, 3}, {3, 1}, {2, 3}, {3, 2}}, {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
        {"found along four ways", {{3, 3}, {3, 3}, {1, 4}, {2, 8}}, {{0, 1}}},
        {"two sets in one", {{3, 3}, {1, 1}, {3, 1}, {2, 2}}, {{0, 1, 2}, {0, 3}}},
        {"within a larger set", {{3, 5}, {3, 5}, {1, 5}, {2, 2}}, {{0, 1, 2}}},
        {"an unknown feature", {{~0u, 1}, {1, 1}, {2, 1}, {4, 2}}, {{0, 1}, {0, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setsOf(c.masks), c.sets) << c.name;
}

// Random species, a third of whose features are unknown, compared pair by pair: no two species
// of a set are told apart, every pair that nothing tells apart stands in a set, and no set lies
// within another.
class RandomInseparableSetsTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(RandomInseparableSetsTest, SetsHoldExactlyThePairsNoFeatureTellsApart)
{
    std::mt19937 random(11);
    std::vector<std::unique_ptr<TSpeciesItem>> items;
    std::vector<const TSpeciesItem*> pointers;
    for (int id = 1; id <= 400; ++id) {
        items.push_back(RandomSpecies(random, nullptr, nullptr, id));
        TSpeciesItem& item = *items.back();
        for (int32_t* primary : {&item.FXct, &item.FMedulla, &item.FScPattern, &item.FScDistance,
                                 &item.FScMargin, &item.FHairtip, &item.FProfile})
            if (random() % 3 == 0)
                *primary = 0;
        pointers.push_back(&item);
    }
    const TAcceptedStates states(pointers, GetParam(), true);
    const auto told = [&states](int a, int b) {
        for (int f = 0; f < states.FeatureCount(); ++f)
            if (states.Separates(f, a, b))
                return true;
        return false;
    };
    const TSets sets = TInseparableSets::Of(states);
    ASSERT_GT(sets.size(), 10u);
    EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end()));
    std::set<std::pair<int, int>> inSets;
    for (const std::vector<int>& set : sets) {
        ASSERT_GE(set.size(), 2u);
        EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j) {
                EXPECT_FALSE(told(set[i], set[j])) << set[i] << " and " << set[j];
                inSets.insert({set[i], set[j]});
            }
        for (const std::vector<int>& other : sets)
            EXPECT_TRUE(&other == &set ||
                        !std::includes(other.begin(), other.end(), set.begin(), set.end()));
    }
    for (int a = 0; a < states.SpeciesCount(); ++a)
        for (int b = a + 1; b < states.SpeciesCount(); ++b)
            EXPECT_EQ(inSets.count({a, b}) == 1, !told(a, b)) << a << " and " << b;
}

INSTANTIATE_TEST_SUITE_P(Matching, RandomInseparableSetsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fuzzy" : "Exact"; });

} // namespace
