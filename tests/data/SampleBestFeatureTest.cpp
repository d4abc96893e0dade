#include "SampleServices.h"

#include "core/FeatureCode.h"
#include "core/TFeatureRanking.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"

#include <QStringList>
#include <bit>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

// A new user on the sample data: nothing set, the hair of one species under the microscope,
// following the best-feature suggestions and describing each feature as the hair shows it,
// until one species is left.
namespace {

// What the hair of the species shows for a feature, or 0 when its record cannot say.
int Answer(const TSpeciesItem& species, TDiagFeature df)
{
    if (df == dfDiameter || df == dfLength)
        return species.Measurement(df);
    const uint32_t accepted = uint32_t(species.AcceptedStates(df, false));
    return accepted == 0 ? 0 : std::countr_zero(accepted) + 1;
}

struct Walk
{
    int steps = 0;
    int left = 0;
    bool stillInPlay = true;
    QStringList features;
};

Walk Identify(TSampleServices& sample, int id)
{
    sample.FSearch.DefaultSearch();
    TSpeciesLists& lists = *sample.FDefnServer.GetServer()->SpeciesLists();
    const TSpeciesItem& target = *lists.FSelectList->Find(id);
    Walk walk;
    while (sample.FDefnServer.GetMatchCount() > 1) {
        const TFeatureRank* next = nullptr;
        const std::vector<TFeatureRank> ranks =
            TFeatureRanking::Rank(*lists.FSelectList, sample.FIniFiler);
        for (const TFeatureRank& rank : ranks)
            if (rank.FSeparates && Answer(target, rank.FFeature) != 0) {
                next = &rank;
                break;
            }
        if (!next)
            break;
        const TDiagFeature df = next->FFeature;
        sample.FSearch.SetMatchAsInt(df, Answer(target, df));
        ++walk.steps;
        walk.features << sample.FSearch.FeatureToLong(df);
        walk.stillInPlay = walk.stillInPlay && lists.IsVisible(id);
    }
    walk.left = sample.FDefnServer.GetMatchCount();
    return walk;
}

} // namespace

TEST(SampleBestFeature, LeadsANewUserToTheSpeciesInAFewSteps)
{
    TSampleServices sample;
    ASSERT_TRUE(sample.Start(mdSearch));
    const QList<int> all = sample.AllSpecies();
    ASSERT_GT(all.size(), 5);
    std::mt19937 random(26);
    QList<int> picked;
    for (int pick = 0; pick < 5; ++pick)
        picked << all.at(int(random() % uint32_t(all.size())));
    // Fuzzy matching, the default, then exact matching, which also uses the origin.
    for (int exact : {0, 1}) {
        sample.FIniFiler.FExactMatch = exact;
        const char* matching = exact ? "exact" : "fuzzy";
        int totalSteps = 0;
        int totalLeft = 0;
        for (int id : picked) {
            const Walk walk = Identify(sample, id);
            EXPECT_TRUE(walk.stillInPlay) << matching << " species " << id;
            EXPECT_TRUE(sample.Visible().contains(id)) << matching << " species " << id;
            // Each step sets one more feature, and there are ten.
            EXPECT_LE(walk.steps, 10);
            EXPECT_GE(walk.steps, 1);
            totalSteps += walk.steps;
            totalLeft += walk.left;
            std::cout << matching << " species " << id << ": " << walk.steps << " steps, "
                      << walk.left << " left (" << walk.features.join(", ").toStdString() << ")\n";
        }
        std::cout << matching << ": average " << totalSteps / 5.0 << " steps, " << totalLeft / 5.0
                  << " species left\n";
    }
}
