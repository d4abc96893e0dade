#pragma once

#include "Vocabulary.h"

#include <vector>

class TSpeciesItem;

// One feature on which the compared species differ: per species, in the order given, the
// recorded value (a primary state, a maximum measurement or a coded distribution) and the
// coded variations.
struct TFeatureDifference
{
    TDiagFeature FFeature = dfNone;
    std::vector<int32_t> FValues;
    std::vector<int32_t> FVariations;
};

// The features, from the cross-section to the location, on which a few species' records are
// not all the same.
class TSpeciesDifferences
{
public:
    static constexpr int cMinSpecies = 2;
    static constexpr int cMaxSpecies = 5;

    static std::vector<TFeatureDifference>
    Differences(const std::vector<const TSpeciesItem*>& species);
    // The recorded value of a feature and its variations; the location is the whole coded
    // distribution, which has no variations that matching uses.
    static int32_t Value(const TSpeciesItem& item, TDiagFeature df);
    static int32_t Variations(const TSpeciesItem& item, TDiagFeature df);
};
