#pragma once

#include "TDiagnosis.h"

#include <cstdint>

class TAcceptedStates;

// Finds diagnoses. Every set of features is tried while that costs less than the budget (a
// count of word operations); beyond it the feature that rules out the most species still in
// question for its cost is taken until none is left, and features the later ones made
// redundant are dropped.
class TDiagnoser
{
public:
    static constexpr int64_t cDefaultBudget = int64_t(1) << 26;

    static TDiagnosis Diagnose(const TAcceptedStates& states, int species,
                               int64_t budget = cDefaultBudget);
};
