#pragma once

#include <cstdint>

// Which states the habitat regions lie in, read off the two picker maps the program draws: a
// state counts for a region when it holds a noticeable share of the region's land, so that a
// border drawn a little off does not put a region in its neighbour.
class TPlaceOverlap
{
public:
    // The coded states that the regions of a coded location lie in (its states are ignored).
    static int32_t StatesOf(int32_t codedRegions);
};
