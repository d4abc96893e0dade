#include "FixtureKey.h"

#include <bit>

namespace {

using Tolerance = FixtureKey;

uint32_t Bits(std::initializer_list<TDiagFeature> features)
{
    uint32_t bits = 0;
    for (TDiagFeature df : features)
        bits |= 1u << df;
    return bits;
}

// Cross-section 1, hair tip 1 and diameter 75 fail A on the diameter; B on the hair tip and
// the diameter; C on the cross-section, the hair tip and the diameter; D on the cross-section
// and the hair tip.
TEST_F(Tolerance, KeepsExactlyTheSpeciesWithAtMostNFailedCriteria)
{
    FIni.FXct = 1;
    FIni.FHairtip = 1;
    FIni.FDiameter = 75;
    const struct
    {
        int mismatches;
        std::vector<int> visible;
    } cases[] = {{0, {}}, {1, {1}}, {2, {1, 2, 4}}, {3, {1, 2, 3, 4}}, {9, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        FIni.FMismatches = c.mismatches;
        FLists.FillHiddenList();
        EXPECT_EQ(Visible(), c.visible) << "tolerance " << c.mismatches;
        EXPECT_EQ(FLists.FHiddenList->Count(), 4 - int(c.visible.size()));
        const int failed[] = {1, 2, 3, 2};
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(Species(id).FFailed, failed[id - 1]) << "species " << id;
    }
    EXPECT_EQ(Species(3).FailedCriteriaFor(0), Bits({dfXct, dfHairTip, dfDiameter}));
}

// Which criteria count against a species follows the matching setting: fuzzy matching forgives
// a variation and never looks at the location, exact matching counts both, and no matching
// counts nothing.
TEST_F(Tolerance, FailedCriteriaFollowTheMatchingSetting)
{
    FIni.FLocStateMap = true;
    FIni.SetLocState(lsWA);
    FIni.FXct = 2;
    Species(1).FFuzXct = 2; // A: cross-section 1, also 2
    const struct
    {
        int exactMatch;
        uint32_t failedA;
        uint32_t failedD;
    } cases[] = {
        {0, 0, 0},
        {1, Bits({dfXct, dfLocation}), 0},
        {2, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Species(1).FailedCriteriaFor(c.exactMatch), c.failedA) << c.exactMatch;
        EXPECT_EQ(Species(4).FailedCriteriaFor(c.exactMatch), c.failedD) << c.exactMatch;
    }
    // The plain tests agree with the counts.
    EXPECT_TRUE(Species(1).FuzzyMatch());
    EXPECT_FALSE(Species(1).ExactMatch());
    EXPECT_TRUE(Species(4).ExactMatch());
}

// With no tolerance the hidden flags are those of the plain match: shown when either test
// passes under fuzzy matching, only the exact test under exact matching.
TEST_F(Tolerance, NoToleranceIsThePlainMatch)
{
    FIni.FXct = 2;
    FIni.FHairtip = 3;
    Species(4).FFuzHairtip = 1 << 2; // D also shows hair tip 3
    for (int exactMatch : {0, 1, 2}) {
        FIni.FExactMatch = exactMatch;
        FLists.FillHiddenList();
        for (int id = 1; id <= 4; ++id) {
            const TSpeciesItem& item = Species(id);
            const bool shown = exactMatch == 0   ? item.ExactMatch() || item.FuzzyMatch()
                               : exactMatch == 1 ? item.ExactMatch()
                                                 : true;
            EXPECT_EQ(!item.FHidden, shown) << "species " << id << " matching " << exactMatch;
        }
    }
    FIni.FExactMatch = 0;
    FLists.FillHiddenList();
    EXPECT_EQ(Visible(), (std::vector<int>{3, 4}));
}

} // namespace
