#include "FixtureKey.h"

#include "core/TSpeciesDifferences.h"

namespace {

class SpeciesDifferences : public FixtureKey
{
protected:
    std::vector<TDiagFeature> Features(const std::vector<int>& ids)
    {
        std::vector<const TSpeciesItem*> species;
        for (int id : ids)
            species.push_back(&Species(id));
        std::vector<TDiagFeature> features;
        for (const TFeatureDifference& row : TSpeciesDifferences::Differences(species))
            features.push_back(row.FFeature);
        return features;
    }
};

TEST_F(SpeciesDifferences, NamesExactlyTheFeaturesWhoseRecordsDiffer)
{
    // A and B: hair tip 1 / 2, diameter 50 / 60, distribution NSW / NSW + Vic.
    EXPECT_EQ(Features({1, 2}), (std::vector<TDiagFeature>{dfDiameter, dfHairTip, dfLocation}));
    // Made to differ from A in two features only.
    Species(2).FHairtip = 1;
    Species(2).FDiameter = 50;
    Species(2).FLocState = 2;
    Species(2).FXct = 2;
    Species(2).FFuzProfile = 4;
    EXPECT_EQ(Features({1, 2}), (std::vector<TDiagFeature>{dfXct, dfProfile}));
    // A variation alone is a difference; the same records are none.
    Species(2) = Species(1);
    Species(2).FId = 2;
    EXPECT_TRUE(Features({1, 2}).empty());
    Species(2).FFuzMedulla = 1;
    EXPECT_EQ(Features({1, 2}), (std::vector<TDiagFeature>{dfMedulla}));
    // One species has nothing to differ from.
    EXPECT_TRUE(Features({1}).empty());
}

TEST_F(SpeciesDifferences, GivesEachSpeciesItsValueInOrder)
{
    Species(3).FFuzXct = 1;
    const auto rows = TSpeciesDifferences::Differences({&Species(4), &Species(1), &Species(3)});
    ASSERT_FALSE(rows.empty());
    const TFeatureDifference& xct = rows.front();
    EXPECT_EQ(xct.FFeature, dfXct);
    EXPECT_EQ(xct.FValues, (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(xct.FVariations, (std::vector<int32_t>{0, 0, 1}));
    // Every species shares the medulla and the profile.
    for (const TFeatureDifference& row : rows)
        EXPECT_TRUE(row.FFeature != dfMedulla && row.FFeature != dfProfile) << row.FFeature;
}

} // namespace
