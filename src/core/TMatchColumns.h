#pragma once

#include "TSpeciesItem.h"

#include <array>
#include <cstdint>
#include <vector>

// What the match reads of each species, one contiguous column per value in list order, and
// what the last match found: a pass over one criterion reads one or two columns from front to
// back instead of a scattered item per species.
class TMatchColumns
{
public:
    // The picture features, in the order of cStateFeatures.
    static constexpr int cStates = 7;

    int Count() const { return int(FIds.size()); }
    void Clear();
    // A row at the end, taken from the item.
    void Append(const TSpeciesItem& item);
    // Copies the item's values and its last match into row index.
    void Take(int index, const TSpeciesItem& item);

    const int32_t* Ids() const { return FIds.data(); }
    const int32_t* Primary(int state) const { return FPrimary[size_t(state)].data(); }
    const int32_t* Variations(int state) const { return FVariations[size_t(state)].data(); }
    const int32_t* Diameter() const { return FDiameter.data(); }
    const int32_t* Length() const { return FLength.data(); }
    const int32_t* Location(bool stateMap) const
    {
        return stateMap ? FLocState.data() : FLocRegion.data();
    }

    bool Hidden(int index) const { return FHidden[size_t(index)] != 0; }
    int Failed(int index) const { return FFailed[size_t(index)]; }
    // Stores a match: each row's count of failed criteria and its hidden flag, set when the
    // count exceeds tolerance. Puts the rows whose answer changed in changed.
    void SetMatch(const std::vector<uint8_t>& failed, int tolerance, std::vector<int>& changed);

private:
    std::vector<int32_t> FIds;
    std::array<std::vector<int32_t>, cStates> FPrimary;
    std::array<std::vector<int32_t>, cStates> FVariations;
    std::vector<int32_t> FDiameter;
    std::vector<int32_t> FLength;
    std::vector<int32_t> FLocState;
    std::vector<int32_t> FLocRegion;
    std::vector<uint8_t> FFailed;
    std::vector<uint8_t> FHidden;
};
