#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TIniFiler;
class TMatchColumns;

// The search criteria of the settings prepared for one pass over the species: only the
// criteria that are set are tested, each in a pass down its own columns without a branch, and
// the failures are counted as they are found. Counts what TSpeciesItem::FailedCriteriaFor finds
// under the same settings.
class TMatchRule
{
public:
    explicit TMatchRule(const TIniFiler& iniFiler);

    // How many criteria each species of the columns fails, in row order.
    void FailedCounts(const TMatchColumns& columns, std::vector<uint8_t>& failed) const;

private:
    // A picture feature whose criterion is set, by its place in cStateFeatures; accepted is the
    // criterion's bit among the variations under fuzzy matching, 0 under exact matching.
    struct StateTest
    {
        int state;
        int32_t criterion;
        uint32_t accepted;
    };

    void addStateTests(const TIniFiler& iniFiler, bool fuzzy);
    void setMeasurements(const TIniFiler& iniFiler);
    void setLocation(const TIniFiler& iniFiler);

    std::array<StateTest, 7> FStates{};
    int FStateCount = 0;
    // 0 for a measurement or location that is not set: a test no species fails.
    int32_t FDiameter = 0;
    int32_t FLength = 0;
    bool FLocStateMap = true;
    int32_t FLocationCoded = 0;
};
