#include "TSpeciesItem.h"

#include "settings/TIniFiler.h"

namespace {

// A criterion (0 = not set) against a primary state and, for fuzzy matching, the coded set of
// variations; a set criterion fails when it differs from the primary state and is not one of
// the variations.
bool stateFails(int criterion, int32_t primary, int32_t variations)
{
    if (criterion == 0 || criterion == primary)
        return false;
    const bool inVariations =
        criterion >= 1 && criterion <= 32 && ((uint32_t(variations) >> (criterion - 1)) & 1u) != 0;
    return !inVariations;
}

// The species' maximum must reach the measured value.
bool measureFails(int criterion, int32_t maximum)
{
    return criterion != 0 && criterion > maximum;
}

// The species' distribution must hold the chosen location's bit.
bool locationFails(TLocation criterion, int coded, int32_t distribution)
{
    return criterion != lsNone && (coded & distribution) != coded;
}

} // namespace

void TSpeciesItem::initialise(TIniFiler* iniFiler, TDefn* defn)
{
    FIniFiler = iniFiler;
    FDefn = defn;
}

bool TSpeciesItem::ExactMatch() const
{
    const TIniFiler& c = *FIniFiler;
    if (stateFails(c.FXct, FXct, 0) || stateFails(c.FScMargin, FScMargin, 0) ||
        stateFails(c.FScDistance, FScDistance, 0) || stateFails(c.FScPattern, FScPattern, 0) ||
        stateFails(c.FMedulla, FMedulla, 0))
        return false;
    if (measureFails(c.FDiameter, FDiameter) || measureFails(c.FLength, FLength))
        return false;
    if (stateFails(c.FHairtip, FHairtip, 0) || stateFails(c.FProfile, FProfile, 0))
        return false;
    if (c.FLocStateMap)
        return !locationFails(c.FLocState, c.FLocStateCoded, FLocState);
    return !locationFails(c.FLocRegion, c.FLocRegionCoded, FLocRegion);
}

bool TSpeciesItem::FuzzyMatch() const
{
    const TIniFiler& c = *FIniFiler;
    if (stateFails(c.FXct, FXct, FFuzXct) || stateFails(c.FScMargin, FScMargin, FFuzScMargin) ||
        stateFails(c.FScDistance, FScDistance, FFuzScDistance) ||
        stateFails(c.FScPattern, FScPattern, FFuzScPattern) ||
        stateFails(c.FMedulla, FMedulla, FFuzMedulla))
        return false;
    if (measureFails(c.FDiameter, FDiameter) || measureFails(c.FLength, FLength))
        return false;
    return !stateFails(c.FHairtip, FHairtip, FFuzHairtip) &&
           !stateFails(c.FProfile, FProfile, FFuzProfile);
}
