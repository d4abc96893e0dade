#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TAcceptedStates;

// The sets of species the key cannot tell apart: every two species of a set share a state in
// every feature, so no feature tells them apart, and every two species that no feature tells
// apart stand together in one set at least. A species may stand in several sets when it shares
// states with species that differ among themselves. No set lies within another.
class TInseparableSets
{
public:
    // The states species s may show for feature f.
    using TAccepted = std::function<uint32_t(int species, int feature)>;

    // Species indices of the states, each set and the list of sets in ascending order.
    static std::vector<std::vector<int>> Of(const TAcceptedStates& states);
    static std::vector<std::vector<int>> Of(int speciesCount, int featureCount,
                                            const TAccepted& accepted);
};
