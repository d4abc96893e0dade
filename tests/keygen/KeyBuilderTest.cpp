#include "KeyGenRows.h"
#include "KeyWalk.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyTextWriter.h"
#include "keygen/TKeyWords.h"

#include <gtest/gtest.h>

#include <algorithm>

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

} // namespace
