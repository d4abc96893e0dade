#include "KeyGenRows.h"
#include "KeyWalk.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyTextWriter.h"
#include "keygen/TKeyWords.h"

#include <gtest/gtest.h>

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
