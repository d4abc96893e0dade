/*
 * Builds once, in the constructor, the table of state bits each species may show for each feature
 * of TKeyFeatures, stored row by row. Later queries are then lookups. accepted limits a species'
 * recorded states to those usable for the feature under the chosen map.
 */
#include "TAcceptedStates.h"

#include "TKeyFeatures.h"
#include "core/TSpeciesItem.h"

TAcceptedStates::TAcceptedStates(const std::vector<const TSpeciesItem*>& species, bool fuzzy,
                                 bool stateMap)
    : FSpecies(species), FFuzzy(fuzzy), FStateMap(stateMap)
{
    for (const TKeyFeatures::TFeature& feature : TKeyFeatures::All())
        FFeatures.push_back(feature.FFeature);
    FAccepted.reserve(FSpecies.size() * FFeatures.size());
    for (const TSpeciesItem* item : FSpecies)
        for (TDiagFeature df : FFeatures)
            FAccepted.push_back(accepted(*item, df));
}

uint32_t TAcceptedStates::accepted(const TSpeciesItem& item, TDiagFeature df) const
{
    const uint32_t usable = TKeyFeatures::Usable(df, FStateMap);
    if (df == dfLocation) {
        const uint32_t distribution = uint32_t(FStateMap ? item.FLocState : item.FLocRegion);
        const bool everywhere = (distribution & (1u << (lsAust - 1))) != 0;
        // If the recorded distribution shares no bit with the usable places, the species is
        // treated as unrecorded and may show any usable place.
        if (FFuzzy || everywhere || (distribution & usable) == 0)
            return usable;
        return distribution & usable;
    }
    const uint32_t states = uint32_t(item.AcceptedStates(df, FFuzzy)) & usable;
    // When none of the states shown is usable, every usable state is accepted, so the feature
    // never separates this species from another.
    return states == 0 ? usable : states;
}
