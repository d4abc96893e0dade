#pragma once

#include "TDichotomousKey.h"

#include <functional>
#include <optional>

class TAcceptedStates;

// Makes a dichotomous key to every species of a TAcceptedStates. Each couplet divides the
// species still in play by one feature into the species that may show a state of one set and
// those that may show one of the others, so a species showing both goes down both leads. Of
// the divisions that leave fewer species on each side, the one with the smallest expected
// group left (the sum of the squared sides over the species in play), weighed by the
// feature's cost, is taken; a division that sends more than half of the species down both
// leads is not. Every lead holds fewer species than its couplet, so the key ends; species that
// no feature divides end together at one leaf, as do those left when the key has grown to
// twenty couplets per species.
class TKeyBuilder
{
public:
    // Told how far the build has got, from 0 to 100 per cent, at each couplet and leaf; false
    // stops the build.
    using TProgress = std::function<bool(int percent)>;

    static TDichotomousKey Build(const TAcceptedStates& states);
    // The same key, with progress told; none when progress stopped the build.
    static std::optional<TDichotomousKey> Build(const TAcceptedStates& states,
                                                const TProgress& progress);
};
