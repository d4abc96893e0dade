#pragma once

#include "TSpeciesItem.h"

#include <array>
#include <cstdint>
#include <limits>

class TIniFiler;

// The search criteria of the settings prepared for one pass over the species: only the
// criteria that are set are tested, each without a branch, and the failures are counted as
// they are found. Counts what TSpeciesItem::FailedCriteriaFor finds under the same settings.
class TMatchRule
{
public:
    explicit TMatchRule(const TIniFiler& iniFiler);

    // How many criteria the species fails.
    int FailedCount(const TSpeciesItem& item) const
    {
        int failed = 0;
        for (int i = 0; i < FStateCount; ++i) {
            const StateTest& t = FStates[size_t(i)];
            failed +=
                item.*t.primary != t.criterion && (uint32_t(item.*t.variations) & t.accepted) == 0;
        }
        failed += FDiameter > item.FDiameter;
        failed += FLength > item.FLength;
        failed += (item.*FLocation & FLocationCoded) != FLocationCoded;
        return failed;
    }

private:
    // A picture feature whose criterion is set; accepted is the criterion's bit among the
    // variations under fuzzy matching, 0 under exact matching.
    struct StateTest
    {
        int32_t TSpeciesItem::*primary;
        int32_t TSpeciesItem::*variations;
        int32_t criterion;
        uint32_t accepted;
    };

    void addStateTests(const TIniFiler& iniFiler, bool fuzzy);
    void setMeasurements(const TIniFiler& iniFiler);
    void setLocation(const TIniFiler& iniFiler);

    std::array<StateTest, 7> FStates{};
    int FStateCount = 0;
    // An unset measurement or location is a test no species fails.
    int32_t FDiameter = std::numeric_limits<int32_t>::min();
    int32_t FLength = std::numeric_limits<int32_t>::min();
    int32_t TSpeciesItem::*FLocation = &TSpeciesItem::FLocState;
    int32_t FLocationCoded = 0;
};
