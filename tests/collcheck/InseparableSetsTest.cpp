#include "collcheck/TInseparableSets.h"

#include <gtest/gtest.h>

namespace {

using TSets = std::vector<std::vector<int>>;

// Links in both directions from a list of pairs among count species.
TSets linksOf(int count, const std::vector<std::pair<int, int>>& pairs)
{
    TSets links(static_cast<size_t>(count));
    for (const auto& [a, b] : pairs) {
        links[size_t(a)].push_back(b);
        links[size_t(b)].push_back(a);
    }
    return links;
}

// A set holds species no two of which are told apart, as large as it can be; a species linked
// to two that differ stands in two sets.
TEST(InseparableSetsTest, SetsAreTheLargestGroupsLinkedPairwise)
{
    const struct
    {
        const char* name;
        int count;
        std::vector<std::pair<int, int>> pairs;
        TSets sets;
    } cases[] = {
        {"none linked", 3, {}, {}},
        {"one pair", 3, {{2, 0}}, {{0, 2}}},
        {"a chain", 3, {{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}},
        {"a triangle", 4, {{0, 1}, {1, 2}, {0, 2}}, {{0, 1, 2}}},
        {"two groups", 6, {{4, 5}, {0, 1}, {1, 2}, {0, 2}}, {{0, 1, 2}, {4, 5}}},
        {"a triangle and a tail", 5, {{0, 1}, {1, 2}, {0, 2}, {2, 3}}, {{0, 1, 2}, {2, 3}}},
        {"a square", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
        {"four all linked", 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, {{0, 1, 2, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TInseparableSets::Of(linksOf(c.count, c.pairs)), c.sets) << c.name;
}

} // namespace
