#pragma once

#include <vector>

// What tells one species from the others of a set: the fewest features whose states rule out
// every other species that can be ruled out at all, and the species that none can.
struct TDiagnosis
{
    // Indices into the species of the TAcceptedStates the diagnosis was made from.
    int FSpecies = -1;
    // Feature indices of that TAcceptedStates, in its order.
    std::vector<int> FFeatures;
    // True when the features were proved the fewest (the cheapest of those); false when they
    // were chosen one at a time and a smaller set may exist.
    bool FExact = true;
    // The species it cannot be told from by any feature.
    std::vector<int> FInseparable;
};
