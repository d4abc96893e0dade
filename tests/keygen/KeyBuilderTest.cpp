#include "../common/RandomSpecies.h"
#include "KeyGenRows.h"
#include "KeyWalk.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyTextWriter.h"
#include "keygen/TKeyWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The leaf holding T; every leaf that holds it holds the same species.
std::vector<int> leafOfT(const TDichotomousKey& key)
{
    std::vector<int> found;
    for (const TKeyCouplet& couplet : key.FCouplets)
        for (const TKeyLead& lead : couplet.FLeads)
            if (std::count(lead.FSpecies.begin(), lead.FSpecies.end(), 0)) {
                if (!found.empty()) {
                    EXPECT_EQ(lead.FSpecies, found);
                }
                found = lead.FSpecies;
            }
    return found;
}

struct KeyCase
{
    bool fuzzy;
    std::vector<int> withT;
};

class KeyBuilderTest : public ::testing::TestWithParam<KeyCase>
{
protected:
    KeyGenFixture FFixture{cKeyRows};
};

TEST_P(KeyBuilderTest, EverySpeciesReachesItsLeafAndTheInseparableEndTogether)
{
    const TAcceptedStates states = FFixture.States(GetParam().fuzzy);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    ASSERT_FALSE(key.FCouplets.empty());
    for (int s = 0; s < states.SpeciesCount(); ++s)
        EXPECT_GE(WalkSpecies(key, states, s), 1) << "species " << s;
    EXPECT_EQ(leafOfT(key), GetParam().withT);
    // Every lead goes on to a couplet or ends at species.
    for (const TKeyCouplet& couplet : key.FCouplets)
        for (const TKeyLead& lead : couplet.FLeads)
            EXPECT_TRUE(lead.FCouplet > 0 || !lead.FSpecies.empty());
}

TEST_P(KeyBuilderTest, TextNamesEverySpeciesAndTheOnesNotToldApart)
{
    const TAcceptedStates states = FFixture.States(GetParam().fuzzy);
    const QString text = TKeyTextWriter::Write(TKeyBuilder::Build(states), states, TKeyWords(),
                                               QStringLiteral("Key"));
    for (const KeyGenRow& row : cKeyRows)
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.latin))) << row.latin;
    EXPECT_TRUE(text.contains(QStringLiteral("not told apart")));
    EXPECT_TRUE(text.contains(QStringLiteral("1a  ")));
}

// Progress runs from 0 to 100 without going back, and the key built while it is told is the
// key built without it. Stopped at any call, the build stops there and gives no key.
TEST_P(KeyBuilderTest, ProgressAdvancesToTheEndAndStoppingItLeavesNoKey)
{
    const TAcceptedStates states = FFixture.States(GetParam().fuzzy);
    std::vector<int> told;
    const std::optional<TDichotomousKey> key = TKeyBuilder::Build(states, [&told](int percent) {
        told.push_back(percent);
        return true;
    });
    ASSERT_TRUE(key);
    const auto text = [&states](const TDichotomousKey& built) {
        return TKeyTextWriter::Write(built, states, TKeyWords(), QStringLiteral("Key"));
    };
    EXPECT_EQ(text(*key), text(TKeyBuilder::Build(states)));
    ASSERT_GT(told.size(), 2u);
    EXPECT_EQ(told.front(), 0);
    EXPECT_EQ(told.back(), 100);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(std::count_if(told.begin(), told.end(), [](int p) { return p > 0 && p < 100; }), 0)
        << "progress is told along the way, not only at the ends";

    for (size_t stop = 0; stop < told.size(); ++stop) {
        size_t calls = 0;
        const auto stopped =
            TKeyBuilder::Build(states, [&calls, stop](int) { return calls++ < stop; });
        EXPECT_FALSE(stopped) << "stopped at call " << stop;
        EXPECT_EQ(calls, stop + 1) << "nothing is told after the build was stopped";
    }
}

INSTANTIATE_TEST_SUITE_P(Matching, KeyBuilderTest,
                         ::testing::Values(KeyCase{false, {0, 9}}, KeyCase{true, {0, 7, 8, 9}}));

TEST(KeyBuilder, SpeciesNothingTellsApartMakeOneLeafWithoutCouplets)
{
    const KeyGenRow rows[] = {{"A", 0, 0, 0, 0, 0}, {"B", 0, 0, 0, 0, 0}, {"C", 2, 0, 0, 0, 0}};
    const TAcceptedStates states = KeyGenFixture(rows).States(false);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    EXPECT_TRUE(key.FCouplets.empty());
    EXPECT_EQ(key.FRoot, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(key.Depths(states.SpeciesCount()).FMax, 0);
}

// X and Y differ in the medulla; the three Z may show either medulla, so any division of it
// sends more than half of the species down both leads. It still tells X from Y, so the key
// divides them rather than ending at one leaf of all five.
TEST(KeyBuilder, SpeciesAFeatureTellsApartAreDividedEvenWhenMostGoBothWays)
{
    const KeyGenRow rows[] = {{"X", 0, 1, 0, 0, 0},
                              {"Y", 0, 2, 0, 0, 0},
                              {"Z1", 0, 1, 2, 0, 0},
                              {"Z2", 0, 1, 2, 0, 0},
                              {"Z3", 0, 1, 2, 0, 0}};
    const TAcceptedStates states = KeyGenFixture(rows).States(true);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    ASSERT_EQ(key.FCouplets.size(), 1u);
    const KeyLeafCheck check = CheckLeaves(key, states);
    EXPECT_TRUE(check.wrong.empty()) << check.wrong.front();
    EXPECT_EQ(key.Leaves().FLargest, 4);
}

// A key given too few couplets for random species with wide variations: every leaf it could
// not divide says so and is counted, the others are right, and the couplets it had went to
// every branch alike, so no couplet lies more than one below the shallowest shortened leaf.
TEST(KeyBuilder, ASizeLimitSharesItsCoupletsAndMarksTheLeavesItLeftWhole)
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TSpeciesItem>> items;
    std::vector<const TSpeciesItem*> pointers;
    for (int id = 1; id <= 300; ++id) {
        items.push_back(RandomSpecies(random, nullptr, nullptr, id));
        pointers.push_back(items.back().get());
    }
    const TAcceptedStates states(pointers, true, true);
    for (const size_t limit : {size_t(1), size_t(40), size_t(150)}) {
        const TDichotomousKey key = TKeyBuilder::BuildWithin(states, limit);
        EXPECT_EQ(key.FCouplets.size(), limit);
        const KeyLeafCheck check = CheckLeaves(key, states);
        EXPECT_TRUE(check.wrong.empty()) << check.wrong.front();
        const TDichotomousKey::TLeaves leaves = key.Leaves();
        EXPECT_GT(leaves.FShortened, 0);
        EXPECT_GT(leaves.FLargestShortened, 1);
        EXPECT_LE(check.deepestCouplet, check.shallowestShortened + 1) << "limit " << limit;
        const QString text = TKeyTextWriter::Write(key, states, TKeyWords(), QStringLiteral("Key"));
        EXPECT_EQ(text.count(QStringLiteral("; the multi-access key separates them)")),
                  leaves.FShortened);
        EXPECT_TRUE(
            text.contains(QStringLiteral("%1 leaves not split further to keep the key short (the "
                                         "largest holds %2 species)")
                              .arg(leaves.FShortened)
                              .arg(leaves.FLargestShortened)))
            << text.left(300).toStdString();
        for (int s = 0; s < states.SpeciesCount(); ++s)
            EXPECT_GE(WalkSpecies(key, states, s), 1) << "species " << s;
    }
}

} // namespace
