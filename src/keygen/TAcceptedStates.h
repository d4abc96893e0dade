#pragma once

#include "core/Vocabulary.h"

#include <cstdint>
#include <vector>

class TSpeciesItem;

// For each species and each feature of TKeyFeatures, the states a hair of that species may
// show under the matching setting: the primary state, and in fuzzy matching its variations too.
// A feature a species has no record of may show any state, so it never tells that species from
// another. The location counts only in exact matching, as the search does; a species found
// throughout the country shows every place on the map.
class TAcceptedStates
{
public:
    TAcceptedStates(const std::vector<const TSpeciesItem*>& species, bool fuzzy, bool stateMap);

    int SpeciesCount() const { return int(FSpecies.size()); }
    const TSpeciesItem& Species(int index) const { return *FSpecies[size_t(index)]; }
    int FeatureCount() const { return int(FFeatures.size()); }
    TDiagFeature Feature(int feature) const { return FFeatures[size_t(feature)]; }
    uint32_t Accepted(int species, int feature) const
    {
        return FAccepted[size_t(species) * FFeatures.size() + size_t(feature)];
    }
    // Whether no state is shown by both species: a hair of either, seen for this feature,
    // rules the other out.
    bool Separates(int feature, int a, int b) const
    {
        return (Accepted(a, feature) & Accepted(b, feature)) == 0;
    }
    bool Fuzzy() const { return FFuzzy; }
    bool StateMap() const { return FStateMap; }

private:
    uint32_t accepted(const TSpeciesItem& item, TDiagFeature df) const;

    std::vector<const TSpeciesItem*> FSpecies;
    std::vector<TDiagFeature> FFeatures;
    // Species by feature, row by row.
    std::vector<uint32_t> FAccepted;
    bool FFuzzy;
    bool FStateMap;
};
