#pragma once

#include "TSpeciesItem.h"
#include "Vocabulary.h"
#include "settings/TStoredSettings.h"

#include <cstdint>

// A state coded as one bit, state 1 the lowest; 0 for no state or one out of range.
inline uint32_t StateBit(int state)
{
    return state >= 1 && state <= 32 ? 1u << (state - 1) : 0u;
}

// One picture feature: the criterion in the settings, the species' primary state and its
// coded variations.
struct TStateFeature
{
    TDiagFeature df;
    int TStoredSettings::*criterion;
    int32_t TSpeciesItem::*primary;
    int32_t TSpeciesItem::*variations;

    // The coded states a criterion may name and the species still pass: its primary state and,
    // when fuzzy, its variations.
    int32_t Accepted(const TSpeciesItem& species, bool fuzzy) const
    {
        return int32_t(StateBit(species.*primary) | uint32_t(fuzzy ? species.*variations : 0));
    }
};

inline constexpr TStateFeature cStateFeatures[] = {
    {dfXct, &TStoredSettings::FXct, &TSpeciesItem::FXct, &TSpeciesItem::FFuzXct},
    {dfScMargin, &TStoredSettings::FScMargin, &TSpeciesItem::FScMargin,
     &TSpeciesItem::FFuzScMargin},
    {dfScDistance, &TStoredSettings::FScDistance, &TSpeciesItem::FScDistance,
     &TSpeciesItem::FFuzScDistance},
    {dfScPattern, &TStoredSettings::FScPattern, &TSpeciesItem::FScPattern,
     &TSpeciesItem::FFuzScPattern},
    {dfMedulla, &TStoredSettings::FMedulla, &TSpeciesItem::FMedulla, &TSpeciesItem::FFuzMedulla},
    {dfHairTip, &TStoredSettings::FHairtip, &TSpeciesItem::FHairtip, &TSpeciesItem::FFuzHairtip},
    {dfProfile, &TStoredSettings::FProfile, &TSpeciesItem::FProfile, &TSpeciesItem::FFuzProfile},
};

// The picture feature df, or null for a measurement or the location.
inline const TStateFeature* FindStateFeature(TDiagFeature df)
{
    for (const TStateFeature& feature : cStateFeatures)
        if (feature.df == df)
            return &feature;
    return nullptr;
}
