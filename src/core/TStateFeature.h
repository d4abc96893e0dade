#pragma once

#include "TSpeciesItem.h"
#include "Vocabulary.h"
#include "settings/TStoredSettings.h"

#include <cstdint>

// One picture feature: the criterion in the settings, the species' primary state and its
// coded variations.
struct TStateFeature
{
    TDiagFeature df;
    int TStoredSettings::*criterion;
    int32_t TSpeciesItem::*primary;
    int32_t TSpeciesItem::*variations;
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
