#pragma once

#include "core/Vocabulary.h"

#include <cstdint>
#include <span>

// The features a generated key or diagnosis may ask about, in the order they are written, each
// with what it costs a user to see it reliably under the microscope. A split on a costlier
// feature has to be that much better to be chosen, and of two equally short diagnoses the
// cheaper one wins. The measurements are left out: a measured value passes every species whose
// recorded maximum reaches it, so a thin hair never excludes a species with thick ones and no
// threshold divides the species in play into two smaller groups.
class TKeyFeatures
{
public:
    struct TFeature
    {
        TDiagFeature FFeature;
        double FCost;
    };

    static std::span<const TFeature> All();
    static double Cost(TDiagFeature df);
    // Every state a species may show for df: on the state map the states, on the region map
    // the regions; 0 for a feature the key does not use.
    static uint32_t Usable(TDiagFeature df, bool stateMap);
};
