#pragma once

#include <vector>

class TAcceptedStates;

// The sets of species the key cannot tell apart: every two species of a set are told apart by
// no feature, and no other species could join the set. A species may stand in several sets
// when it shares states with species that differ among themselves.
class TInseparableSets
{
public:
    // Species indices of the states, each set and the list of sets in ascending order.
    static std::vector<std::vector<int>> Of(const TAcceptedStates& states);
    // The same from the pairs told apart by nothing: links[i] holds the species that i cannot be
    // told from.
    static std::vector<std::vector<int>> Of(const std::vector<std::vector<int>>& links);
};
