/*
 * Checks that TDiagnoser::Diagnose finds, for species 0 (T), features that rule out every other
 * species it can, and lists the rest as inseparable. Each parameterised case runs once in exact
 * and once in fuzzy matching. With the default budget the answer must be exact and equal the
 * expected features. With a budget of 0 it must still separate the same species. Two small tables
 * cover a lone species and a feature that one species leaves unrecorded.
 */
#include "KeyGenRows.h"
#include "keygen/TDiagnoser.h"

#include <gtest/gtest.h>

namespace {

// Maps each chosen feature index through states.Feature so the result compares, in order, with the
// expected TDiagFeature list.
std::vector<TDiagFeature> featuresOf(const TAcceptedStates& states, const TDiagnosis& d)
{
    std::vector<TDiagFeature> features;
    for (int f : d.FFeatures)
        features.push_back(states.Feature(f));
    return features;
}

// Every species not named inseparable is ruled out by one of the features.
void expectRulesOut(const TAcceptedStates& states, const TDiagnosis& d)
{
    for (int other = 0; other < states.SpeciesCount(); ++other) {
        // std::count serves as a membership test here; a species named inseparable needs no
        // separating feature.
        if (other == d.FSpecies || std::count(d.FInseparable.begin(), d.FInseparable.end(), other))
            continue;
        EXPECT_TRUE(std::any_of(d.FFeatures.begin(), d.FFeatures.end(),
                                [&](int f) { return states.Separates(f, d.FSpecies, other); }))
            << "species " << other << " is not ruled out";
    }
}

// Expected diagnosis of T. With exact matching only O9 (index 9) stays inseparable. With fuzzy
// matching O7 and O8 join it, and the location drops out of the features.
struct DiagnosisCase
{
    bool fuzzy;
    std::vector<TDiagFeature> features;
    std::vector<int> inseparable;
};

class DiagnoserTest : public ::testing::TestWithParam<DiagnosisCase>
{
protected:
    KeyGenFixture FFixture{cKeyRows};
};

TEST_P(DiagnoserTest, FindsTheFewestFeaturesAndNamesTheInseparable)
{
    const TAcceptedStates states = FFixture.States(GetParam().fuzzy);
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0);
    EXPECT_TRUE(d.FExact);
    EXPECT_EQ(featuresOf(states, d), GetParam().features);
    EXPECT_EQ(d.FInseparable, GetParam().inseparable);
    expectRulesOut(states, d);
}

TEST_P(DiagnoserTest, GreedyChoiceBeyondTheBudgetStillRulesOutEveryOther)
{
    const TAcceptedStates states = FFixture.States(GetParam().fuzzy);
    // With a budget of 0 the answer comes from the greedy choice. It is not marked exact and may
    // hold more features than the minimum, but it must rule out the same species.
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0, 0);
    EXPECT_FALSE(d.FExact);
    EXPECT_EQ(d.FInseparable, GetParam().inseparable);
    EXPECT_GE(d.FFeatures.size(), GetParam().features.size());
    expectRulesOut(states, d);
}

INSTANTIATE_TEST_SUITE_P(
    Matching, DiagnoserTest,
    ::testing::Values(DiagnosisCase{false, {dfMedulla, dfScPattern, dfLocation}, {9}},
                      DiagnosisCase{true, {dfMedulla, dfScPattern}, {7, 8, 9}}));

TEST(Diagnoser, ASpeciesAloneNeedsNoFeature)
{
    const KeyGenRow rows[] = {{"T", 1, 1, 0, 1, cNSW}};
    const TAcceptedStates states = KeyGenFixture(rows).States(false);
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0);
    EXPECT_TRUE(d.FFeatures.empty());
    EXPECT_TRUE(d.FInseparable.empty());
}

// An unrecorded feature may show any state, so it tells nothing apart.
TEST(Diagnoser, AnUnrecordedFeatureSeparatesNothing)
{
    // T leaves its medulla at 0, which is unrecorded, so U's medulla 3 does not tell them apart
    // and U, index 1, is inseparable.
    const KeyGenRow rows[] = {{"T", 1, 0, 0, 1, cNSW}, {"U", 1, 3, 0, 1, cNSW}};
    const TAcceptedStates states = KeyGenFixture(rows).States(false);
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0);
    EXPECT_TRUE(d.FFeatures.empty());
    EXPECT_EQ(d.FInseparable, std::vector<int>{1});
}

} // namespace
