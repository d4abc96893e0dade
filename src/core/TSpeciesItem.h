#pragma once

#include <QString>
#include <cstdint>

class TDefn;
class TIniFiler;

// One species with its recorded hair characteristics, matched against the search criteria
// of the settings object.
class TSpeciesItem
{
public:
    TSpeciesItem() = default;

    void initialise(TIniFiler* iniFiler, TDefn* defn);

    // Every criterion that is set agrees with the primary states, the measurements and, on
    // the map in use, the distribution.
    bool ExactMatch() const;
    // As ExactMatch, but a differing state passes when it is one of the variations, and the
    // location is not looked at.
    bool FuzzyMatch() const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned
    int32_t FId = 0;
    QString FLatin;
    QString FCommon;
    bool FHidden = false;
    int32_t FSubClass = 0;
    int32_t FOrder = 0;
    int32_t FFamily = 0;
    int32_t FSpecies = 0;
    int32_t FXct = 0;
    int32_t FScMargin = 0;
    int32_t FScDistance = 0;
    int32_t FScPattern = 0;
    int32_t FMedulla = 0;
    int32_t FDiameter = 0;
    int32_t FLength = 0;
    int32_t FHairtip = 0;
    int32_t FProfile = 0;
    int32_t FLocState = 0;
    int32_t FLocRegion = 0;
    int32_t FFuzXct = 0;
    int32_t FFuzMedulla = 0;
    int32_t FFuzScMargin = 0;
    int32_t FFuzScDistance = 0;
    int32_t FFuzScPattern = 0;
    int32_t FFuzDiameter = 0;
    int32_t FFuzLength = 0;
    int32_t FFuzHairtip = 0;
    int32_t FFuzProfile = 0;
    int32_t FFuzLocState = 0;
    int32_t FFuzLocRegion = 0;
};
