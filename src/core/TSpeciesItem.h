#pragma once

#include "Vocabulary.h"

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

    // The criteria this species fails, one bit (1 << feature) each: every failed test of
    // ExactMatch, or of FuzzyMatch when fuzzy is true.
    uint32_t FailedCriteria(bool fuzzy) const;
    // The criteria that count against this species under a matching setting: fuzzy (0) counts
    // what FuzzyMatch fails, since whatever passes the exact test passes the fuzzy one too;
    // exact (1) what ExactMatch fails; any other setting counts nothing.
    uint32_t FailedCriteriaFor(int exactMatch) const;
    // The coded set of the states of a picture feature, or of the locations on the map in use,
    // that a criterion may name and this species still pass; 0 for the measurements.
    int32_t AcceptedStates(TDiagFeature df, bool fuzzy) const;
    // The recorded maximum of a measurement (diameter or length), 0 for any other feature.
    int32_t Measurement(TDiagFeature df) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned
    int32_t FId = 0;
    QString FLatin;
    QString FCommon;
    bool FHidden = false;
    // How many criteria the last match found failed, counted under the matching setting.
    int FFailed = 0;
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
