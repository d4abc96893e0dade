/*
 * Holds each species' match values as parallel columns, filled row by row by Append or Take, and
 * records each match through SetMatch. Every column holds Count() entries, so Append grows them
 * all before filling the new row.
 */
#include "TMatchColumns.h"

#include "TStateFeature.h"

#include <algorithm>
#include <iterator>

// Both loops index the state columns by place in cStateFeatures, so the table and cStates must
// agree.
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
    // The stored count is one byte; clamping keeps counts above 255 at 255 instead of wrapping.
    FFailed[i] = uint8_t(std::clamp(item.FFailed, 0, 255));
    FHidden[i] = item.FHidden;
}

// One pass without a branch: most rows keep their answer from one criterion to the next, and
// which change is as good as random, so a branch on it would often be mispredicted.
void TMatchColumns::SetMatch(const std::vector<uint8_t>& failed, int tolerance,
                             std::vector<int>& changed)
{
    const size_t count = size_t(Count());
    changed.resize(count);
    int* rows = changed.data();
    size_t changes = 0;
    for (size_t r = 0; r < count; ++r) {
        const uint8_t failures = failed[r];
        // Hidden only when failures exceed tolerance: tolerance 0 hides any species failing one
        // criterion.
        const uint8_t hide = failures > tolerance;
        const bool differs = (FFailed[r] != failures) | (FHidden[r] != hide);
        FFailed[r] = failures;
        FHidden[r] = hide;
        // Every row is written to the next free slot, which is kept only when the row differs:
        // rows 0 to 2 with just row 1 differing leave changed = {1}.
        rows[changes] = int(r);
        changes += differs;
    }
    changed.resize(changes);
}
