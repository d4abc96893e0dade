/*
 * Writes 1,000 synthetic species once for the whole suite, starts the services on them, and checks
 * the key built from them in exact and fuzzy matching. SetUpTestSuite makes the data folder and
 * its Learn subfolder and writes the data from the loaded sources. It keeps the started services
 * in gServices until TearDownTestSuite deletes them, and each test reads the select list through
 * Items. The test requires every leaf to be right, none to be shortened, and every species to
 * reach a leaf holding it.
 */
#include "KeyWalk.h"
#include "SampleServices.h"
#include "TSampleSources.h"
#include "TSyntheticData.h"
#include "TestFolders.h"
#include "TestMain.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "keygen/TKeyBuilder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

// The key to the sample-data tool's synthetic set of 1,000 species, loaded by the real
// services: far more species and wider variations than the sample data, yet every leaf is
// still right and the key is whole.
namespace {

class SyntheticKeyTest : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        const QString data = testHome() + QStringLiteral("/Synthetic1000/Data");
        QDir().mkpath(data + QStringLiteral("/Learn"));
        TSampleSources sources;
        sources.Load(QStringLiteral(VELLORA_SOURCE_DIR "/data"));
        TSyntheticData(sources).Write(data, 1000, 1);
        gServices = new TSampleServices;
        ASSERT_TRUE(gServices->Start(mdSearch, data));
    }

    static void TearDownTestSuite()
    {
        delete gServices;
        // Reset so nothing is left pointing at the deleted services.
        gServices = nullptr;
    }

    // Reads the list again on each call; the pointers stay owned by the shared services.
    std::vector<const TSpeciesItem*> Items() const
    {
        const TSpeciesList& list = *gServices->FDefnServer.GetServer()->SpeciesLists()->FSelectList;
        std::vector<const TSpeciesItem*> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.Item(i));
        return items;
    }

    static inline TSampleServices* gServices = nullptr;
};

TEST_P(SyntheticKeyTest, EveryLeafIsRightAndNoneIsCutShort)
{
    const std::vector<const TSpeciesItem*> items = Items();
    ASSERT_EQ(items.size(), 1000u);
    const TAcceptedStates states(items, GetParam(), true);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    const KeyLeafCheck check = CheckLeaves(key, states);
    EXPECT_TRUE(check.wrong.empty())
        << check.wrong.size() << " wrong leaves, the first " << check.wrong.front();
    EXPECT_EQ(check.shortened, 0);
    for (int s = 0; s < states.SpeciesCount(); ++s)
        EXPECT_GE(WalkSpecies(key, states, s), 1) << "species " << s;
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    std::cout << (GetParam() ? "fuzzy" : "exact") << " key: " << key.FCouplets.size()
              << " couplets, mean depth " << depths.FMean << ", maximum depth " << depths.FMax
              << ", largest leaf " << key.Leaves().FLargest << '\n';
}

INSTANTIATE_TEST_SUITE_P(Matching, SyntheticKeyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fuzzy" : "Exact"; });

} // namespace
