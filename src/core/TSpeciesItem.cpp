#include "TSpeciesItem.h"

#include "FeatureCode.h"
#include "TStateFeature.h"
#include "settings/TIniFiler.h"

namespace {

// A criterion (0 = not set) against a primary state and, for fuzzy matching, the coded set of
// variations; a set criterion fails when it differs from the primary state and is not one of
// the variations.
bool stateFails(int criterion, int32_t primary, int32_t variations)
{
    if (criterion == 0 || criterion == primary)
        return false;
    return (StateBit(criterion) & uint32_t(variations)) == 0;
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
    return FailedCriteria(false) == 0;
}

bool TSpeciesItem::FuzzyMatch() const
{
    return FailedCriteria(true) == 0;
}

uint32_t TSpeciesItem::FailedCriteria(bool fuzzy) const
{
    const TIniFiler& c = *FIniFiler;
    uint32_t failed = 0;
    const auto fail = [&failed](bool test, TDiagFeature df) {
        if (test)
            failed |= 1u << df;
    };
    for (const TStateFeature& f : cStateFeatures)
        fail(stateFails(c.*f.criterion, this->*f.primary, fuzzy ? this->*f.variations : 0), f.df);
    fail(measureFails(c.FDiameter, FDiameter), dfDiameter);
    fail(measureFails(c.FLength, FLength), dfLength);
    if (fuzzy)
        return failed;
    if (c.FLocStateMap)
        fail(locationFails(c.FLocState, c.FLocStateCoded, FLocState), dfLocation);
    else
        fail(locationFails(c.FLocRegion, c.FLocRegionCoded, FLocRegion), dfLocation);
    return failed;
}

uint32_t TSpeciesItem::FailedCriteriaFor(int exactMatch) const
{
    if (exactMatch != 0 && exactMatch != 1)
        return 0;
    return FailedCriteria(exactMatch == 0);
}

int32_t TSpeciesItem::AcceptedStates(TDiagFeature df, bool fuzzy) const
{
    // Fuzzy matching lets every location pass.
    if (df == dfLocation && fuzzy)
        return int32_t((1u << LastFeatureState(dfLocation)) - 1);
    if (df == dfLocation)
        return FIniFiler->FLocStateMap ? FLocState : FLocRegion;
    const TStateFeature* f = FindStateFeature(df);
    return f ? f->Accepted(*this, fuzzy) : 0;
}

int32_t TSpeciesItem::Measurement(TDiagFeature df) const
{
    if (df == dfDiameter)
        return FDiameter;
    return df == dfLength ? FLength : 0;
}
