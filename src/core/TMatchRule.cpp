#include "TMatchRule.h"

#include "TMatchColumns.h"
#include "TStateFeature.h"
#include "settings/TIniFiler.h"

// Fuzzy matching (0) and exact matching (1) test the criteria; any other setting tests none.
TMatchRule::TMatchRule(const TIniFiler& iniFiler)
{
    const int exactMatch = iniFiler.FExactMatch;
    if (exactMatch != 0 && exactMatch != 1)
        return;
    const bool fuzzy = exactMatch == 0;
    addStateTests(iniFiler, fuzzy);
    setMeasurements(iniFiler);
    // Fuzzy matching does not look at the location.
    if (!fuzzy)
        setLocation(iniFiler);
}

void TMatchRule::addStateTests(const TIniFiler& iniFiler, bool fuzzy)
{
    for (int s = 0; s < TMatchColumns::cStates; ++s) {
        const int criterion = iniFiler.*cStateFeatures[s].criterion;
        if (criterion == 0)
            continue;
        FStates[size_t(FStateCount++)] = {s, criterion, fuzzy ? StateBit(criterion) : 0u};
    }
}

// A species fails a measurement whose value exceeds its recorded maximum.
void TMatchRule::setMeasurements(const TIniFiler& iniFiler)
{
    FDiameter = iniFiler.FDiameter;
    FLength = iniFiler.FLength;
}

// Only the map in use counts; a chosen location must be within the species' distribution.
void TMatchRule::setLocation(const TIniFiler& iniFiler)
{
    FLocStateMap = iniFiler.FLocStateMap;
    if ((FLocStateMap ? iniFiler.FLocState : iniFiler.FLocRegion) != lsNone)
        FLocationCoded = FLocStateMap ? iniFiler.FLocStateCoded : iniFiler.FLocRegionCoded;
}

// Each test adds its failures to the counts in a loop of its own over plain arrays, which the
// compiler turns into vector instructions.
void TMatchRule::FailedCounts(const TMatchColumns& columns, std::vector<uint8_t>& failed) const
{
    const size_t count = size_t(columns.Count());
    failed.assign(count, 0);
    uint8_t* out = failed.data();
    for (int t = 0; t < FStateCount; ++t) {
        const StateTest& test = FStates[size_t(t)];
        const int32_t* primary = columns.Primary(test.state);
        const int32_t* variations = columns.Variations(test.state);
        for (size_t i = 0; i < count; ++i)
            out[i] +=
                primary[i] != test.criterion && (uint32_t(variations[i]) & test.accepted) == 0;
    }
    const auto exceeds = [count, out](const int32_t* maximum, int32_t value) {
        if (value == 0)
            return;
        for (size_t i = 0; i < count; ++i)
            out[i] += value > maximum[i];
    };
    exceeds(columns.Diameter(), FDiameter);
    exceeds(columns.Length(), FLength);
    if (FLocationCoded == 0)
        return;
    const int32_t* location = columns.Location(FLocStateMap);
    for (size_t i = 0; i < count; ++i)
        out[i] += (location[i] & FLocationCoded) != FLocationCoded;
}
