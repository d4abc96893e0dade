#include "TMatchRule.h"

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
    for (const TStateFeature& f : cStateFeatures) {
        const int criterion = iniFiler.*f.criterion;
        if (criterion == 0)
            continue;
        FStates[size_t(FStateCount++)] = {f.primary, f.variations, criterion,
                                          fuzzy ? StateBit(criterion) : 0u};
    }
}

// A species fails a measurement whose value exceeds its recorded maximum.
void TMatchRule::setMeasurements(const TIniFiler& iniFiler)
{
    if (iniFiler.FDiameter != 0)
        FDiameter = iniFiler.FDiameter;
    if (iniFiler.FLength != 0)
        FLength = iniFiler.FLength;
}

// Only the map in use counts; a chosen location must be within the species' distribution.
void TMatchRule::setLocation(const TIniFiler& iniFiler)
{
    const bool stateMap = iniFiler.FLocStateMap;
    FLocation = stateMap ? &TSpeciesItem::FLocState : &TSpeciesItem::FLocRegion;
    if ((stateMap ? iniFiler.FLocState : iniFiler.FLocRegion) != lsNone)
        FLocationCoded = stateMap ? iniFiler.FLocStateCoded : iniFiler.FLocRegionCoded;
}
