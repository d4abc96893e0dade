/*
 * Decides how much of each species record a load reads: every field by default, or only what a
 * match under the settings needs.
 */
#include "TSpeciesLoad.h"

#include "core/TFeatureRanking.h"
#include "settings/TIniFiler.h"

bool TSpeciesLoad::EveryField() const
{
    return Features == cEveryFeature && Variations && Names && Taxonomy;
}

TSpeciesLoad TSpeciesLoad::ForMatch(const TIniFiler& settings)
{
    TSpeciesLoad load;
    load.Features = 0;
    // Sets bit df for each feature from dfXct to dfLocation whose criterion the settings set.
    for (int df = dfXct; df <= dfLocation; ++df)
        if (TFeatureRanking::CriterionSet(settings, TDiagFeature(df)))
            load.Features |= 1u << df;
    load.Variations = settings.FExactMatch == 0;
    load.Names = load.Features == 0;
    load.Taxonomy = false;
    load.InPlayOnly = true;
    return load;
}
