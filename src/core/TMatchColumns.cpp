#include "TMatchColumns.h"

#include "TStateFeature.h"

#include <algorithm>
#include <iterator>

static_assert(std::size(cStateFeatures) == TMatchColumns::cStates);

void TMatchColumns::Clear()
{
    *this = TMatchColumns();
}

void TMatchColumns::Append(const TSpeciesItem& item)
{
    const auto grow = [](auto&... columns) { (columns.emplace_back(), ...); };
    for (int s = 0; s < cStates; ++s)
        grow(FPrimary[size_t(s)], FVariations[size_t(s)]);
    grow(FIds, FDiameter, FLength, FLocState, FLocRegion, FFailed, FHidden);
    Take(Count() - 1, item);
}

void TMatchColumns::Take(int index, const TSpeciesItem& item)
{
    const size_t i = size_t(index);
    FIds[i] = item.FId;
    for (int s = 0; s < cStates; ++s) {
        const TStateFeature& f = cStateFeatures[s];
        FPrimary[size_t(s)][i] = item.*f.primary;
        FVariations[size_t(s)][i] = item.*f.variations;
    }
    FDiameter[i] = item.FDiameter;
    FLength[i] = item.FLength;
    FLocState[i] = item.FLocState;
    FLocRegion[i] = item.FLocRegion;
    FFailed[i] = uint8_t(std::clamp(item.FFailed, 0, 255));
    FHidden[i] = item.FHidden;
}
