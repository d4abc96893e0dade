#pragma once

#include "TDichotomousKey.h"

#include <cstddef>
#include <functional>
#include <optional>

class TAcceptedStates;

// Makes a dichotomous key to every species of a TAcceptedStates. Each couplet divides the
// species still in play by one feature into the species that may show a state of one set and
// those that may show one of the others, so a species showing both goes down both leads; below
// it, a species may show only the states of that feature its lead left. Of the divisions that
// leave fewer species on each side, the one with the smallest expected group left (the sum of
// the squared sides over the species in play), weighed by the feature's cost, is taken, and one
// that sends more than half of the species down both leads only when no other divides them.
// Every lead holds fewer species than its couplet, so the key ends; species that no feature
// divides end together at one leaf. The key is made breadth first and holds at most twenty
// couplets per species, and names a species at its leaves at most 32 times per species on
// average: species still undivided when it is full, and many species only such a
// crowded division would divide, end at leaves marked as left whole to keep the key short.
class TKeyBuilder
{
public:
    // Told how far the build has got, from 0 to 100 per cent, at each couplet and leaf; false
    // stops the build.
    using TProgress = std::function<bool(int percent)>;

    static TDichotomousKey Build(const TAcceptedStates& states);
    // The key within a number of couplets of the caller's choosing.
    static TDichotomousKey BuildWithin(const TAcceptedStates& states, size_t maxCouplets);
    // The same key, with progress told; none when progress stopped the build.
    static std::optional<TDichotomousKey> Build(const TAcceptedStates& states,
                                                const TProgress& progress);
};
