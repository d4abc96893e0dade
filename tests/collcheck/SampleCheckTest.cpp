#include "SampleServices.h"
#include "collcheck/TCheckReport.h"
#include "collcheck/TCollectionCheck.h"
#include "collcheck/TInseparableSets.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

// The sample data is shipped clean of errors; what it leaves weak is listed in the test log.
TEST(SampleCheckTest, TheSampleDataHasNoErrors)
{
    TSampleServices services;
    ASSERT_TRUE(services.Start(mdSearch));
    TCollectionCheck check(services.FDefnServer);
    int steps = 0;
    check.SetProgress([&steps](int done, int total) {
        EXPECT_EQ(done, steps++);
        EXPECT_GT(total, done);
        return true;
    });
    const TCheckFindings findings = check.Run(services.FIniFiler.FLocStateMap);
    EXPECT_FALSE(check.Stopped());
    EXPECT_EQ(check.SpeciesCount(), services.AllSpecies().size());
    // A step per species, then one per matching.
    EXPECT_EQ(steps, check.SpeciesCount() + 2);
    for (const TCheckFinding& finding : findings)
        EXPECT_EQ(finding.Severity, csWarning) << TCheckReport::Line(finding).toStdString();
    std::cout << TCheckReport::Text(check.SpeciesCount(), findings).toStdString();
}

// The sets hold exactly the pairs of species that no feature tells apart: none told apart
// within a set, and every pair that is not in one set at least.
TEST(SampleCheckTest, SetsHoldExactlyThePairsNoFeatureTellsApart)
{
    TSampleServices services;
    ASSERT_TRUE(services.Start(mdSearch));
    const TSpeciesList& list = *services.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
    std::vector<const TSpeciesItem*> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Item(i));
    for (const bool fuzzy : {false, true}) {
        SCOPED_TRACE(fuzzy ? "fuzzy" : "exact");
        const TAcceptedStates states(items, fuzzy, true);
        const auto told = [&states](int a, int b) {
            for (int f = 0; f < states.FeatureCount(); ++f)
                if (states.Separates(f, a, b))
                    return true;
            return false;
        };
        std::set<std::pair<int, int>> inSets;
        const std::vector<std::vector<int>> sets = TInseparableSets::Of(states);
        EXPECT_FALSE(sets.empty());
        for (const std::vector<int>& set : sets)
            for (size_t i = 0; i < set.size(); ++i)
                for (size_t j = i + 1; j < set.size(); ++j) {
                    EXPECT_FALSE(told(set[i], set[j])) << set[i] << " and " << set[j];
                    inSets.insert({set[i], set[j]});
                }
        for (int a = 0; a < states.SpeciesCount(); ++a)
            for (int b = a + 1; b < states.SpeciesCount(); ++b)
                EXPECT_EQ(inSets.count({a, b}) == 1, !told(a, b)) << a << " and " << b;
    }
}

} // namespace
