/*
 * Works out once which states each habitat region lies in. It draws both picker maps at the same
 * width and counts, pixel by pixel, how often each region's colour falls on each state's colour.
 * StatesOf then ORs together the coded states of every region named in a coded location. The table
 * is built on the first StatesOf call and kept in a function-local static.
 */
#include "TPlaceOverlap.h"

#include "TDistributionMap.h"
#include "TMapPainter.h"
#include "TMapPlaces.h"
#include "core/FeatureCode.h"

#include <QHash>
#include <array>

namespace {
// Wide enough that a small region is many pixels; the maps are drawn once.
constexpr int cWidth = 600;
// The share of a region's land a state must hold, in hundredths.
constexpr int cLeastShare = 3;

TLocation PlaceOf(QRgb colour, bool stateMap)
{
    for (const TMapPlace& place : TMapPlaces::All())
        if (place.onStateMap == stateMap && place.colour == (colour | 0xFF000000u))
            return place.location;
    return lsNone;
}

// By region: the coded states it lies in.
std::array<int32_t, lsXTas + 1> RegionStates()
{
    const TMapPainter painter(TDistributionMap::BuiltInOutline());
    const QImage states = painter.PickerMap(true, cWidth);
    const QImage regions = painter.PickerMap(false, cWidth);
    QHash<QRgb, int> pairs;
    std::array<int, lsXTas + 1> land{};
    // Both maps come from one painter at one width; taking the smaller height keeps pixel() inside
    // both images.
    const int height = qMin(states.height(), regions.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < cWidth; ++x) {
            const TLocation region = PlaceOf(regions.pixel(x, y), false);
            const TLocation state = PlaceOf(states.pixel(x, y), true);
            // Sea and boundary pixels on either map count toward neither a region's land nor any
            // pair.
            if (region == lsNone || state == lsNone)
                continue;
            ++land[region];
            // The pair is packed as region << 8 | state and unpacked below with >> 8 and & 0xFF.
            ++pairs[QRgb(region << 8 | state)];
        }
    std::array<int32_t, lsXTas + 1> lying{};
    for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair) {
        const int region = int(pair.key() >> 8);
        // Example: for a region of 1000 land pixels, 25 pixels on a state give 2500 >= 3000, which
        // is false, so that state is dropped; 30 pixels give 3000 >= 3000 and the state counts.
        // Multiplying on both sides avoids a division.
        if (pair.value() * 100 >= land[size_t(region)] * cLeastShare)
            lying[size_t(region)] |= EncodeFeatureInt(dfLocation, int(pair.key() & 0xFF));
    }
    return lying;
}
} // namespace

int32_t TPlaceOverlap::StatesOf(int32_t codedRegions)
{
    static const std::array<int32_t, lsXTas + 1> lying = RegionStates();
    int32_t states = 0;
    // A location with none of these region bits set yields 0.
    for (int region = lsNECoast; region <= lsXTas; ++region)
        if ((codedRegions & EncodeFeatureInt(dfLocation, region)) != 0)
            states |= lying[size_t(region)];
    return states;
}
