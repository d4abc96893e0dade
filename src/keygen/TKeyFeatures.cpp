#include "TKeyFeatures.h"

#include "core/FeatureCode.h"

namespace {

// The cross-section and the medulla are seen at once in a mount; the scale pattern needs a
// cast; the edges, tip and profile need a closer look; the scale separation is the least
// certain. Where the sample was found is not on the hair at all, so it comes last.
constexpr TKeyFeatures::TFeature cFeatures[] = {
    {dfXct, 1.0},     {dfMedulla, 1.0}, {dfScPattern, 1.1},  {dfScMargin, 1.2},
    {dfHairTip, 1.2}, {dfProfile, 1.2}, {dfScDistance, 1.3}, {dfLocation, 1.6},
};

uint32_t stateRange(int first, int last)
{
    uint32_t bits = 0;
    for (int state = first; state <= last; ++state)
        bits |= 1u << (state - 1);
    return bits;
}

} // namespace

std::span<const TKeyFeatures::TFeature> TKeyFeatures::All()
{
    return cFeatures;
}

double TKeyFeatures::Cost(TDiagFeature df)
{
    for (const TFeature& feature : cFeatures)
        if (feature.FFeature == df)
            return feature.FCost;
    return 0;
}

uint32_t TKeyFeatures::Usable(TDiagFeature df, bool stateMap)
{
    if (df == dfLocation)
        return stateMap ? stateRange(lsNSW, lsTAS) : stateRange(lsNECoast, lsXTas);
    if (Cost(df) == 0)
        return 0;
    return stateRange(1, LastFeatureState(df));
}
