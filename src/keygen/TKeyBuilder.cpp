#include "TKeyBuilder.h"

#include "TAcceptedStates.h"
#include "TKeyFeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <limits>
#include <unordered_map>

namespace {

// A key may hold this many couplets per species. Species that may show nearly every state of
// every feature go down both leads of almost every couplet, and without a bound such a key
// would grow past any use.
constexpr size_t cCoupletsPerSpecies = 20;
// Nor may its leaves name more than this many species per species keyed, counting each time a
// species is named: the key is written out whole, and a species going down both leads of many
// couplets is named at many leaves.
constexpr size_t cNamedPerSpecies = 32;

// A division that sends more than half of the species down both leads is taken only for a
// place of at most this many: over more, each such couplet barely shrinks its leads, and the
// key would spend its size on near copies of one large group.
constexpr size_t cCrowdedAtMost = 128;

// The work a place in the key may spend on one feature's divisions, per species in play, before
// the division is found a state at a time instead of by trying each.
constexpr int64_t cTriesPerSpecies = 4;
constexpr int64_t cTriesAlways = 32;

struct Split
{
    int feature = -1;
    uint32_t first = 0;
    uint32_t second = 0;
    // More than half of the species go down both leads.
    bool crowded = true;
    double score = std::numeric_limits<double>::max();

    bool BetterThan(const Split& other) const
    {
        if (crowded != other.crowded)
            return !crowded;
        return score < other.score;
    }
};

// A place in the key still to be made: its species, the states of each feature the leads
// followed there leave possible, the lead that leads to it (none at the start) and its part
// of the whole build.
struct Place
{
    std::vector<int> species;
    std::vector<uint32_t> allowed;
    int couplet = -1;
    int lead = 0;
    double share = 1;
};

// The best division of one feature's states, scored from how many species in play show each
// set of states: a side is taken by every species that may show one of its states.
class Divider
{
public:
    // masks holds the states each species in play may show; all, their union.
    Split Best(const std::vector<uint32_t>& masks, uint32_t all, double cost)
    {
        FTotal = int(masks.size());
        FCost = cost;
        FBest = {};
        const int count = std::popcount(all);
        if (count < 2)
            return {};
        compress(all);
        const int64_t budget = cTriesAlways + cTriesPerSpecies * FTotal;
        if ((int64_t(1) << count) * (count + 1) <= budget) {
            bySubsets(masks, count);
        } else {
            kindsOf(masks);
            if ((int64_t(1) << (count - 1)) * int64_t(FKinds.size()) <= budget)
                byKinds(count);
            else
                byMoves(count);
        }
        if (FBest.first == 0)
            return {};
        FBest.first = expand(FBest.first);
        FBest.second = all & ~FBest.first;
        return FBest;
    }

private:
    struct Kind
    {
        uint32_t states;
        int count;
    };

    // States are numbered from 0 among those shown, so that tables span only these.
    void compress(uint32_t all)
    {
        FStates.clear();
        for (uint32_t bits = all; bits != 0; bits &= bits - 1)
            FStates.push_back(std::countr_zero(bits));
        FIndex.fill(0);
        for (size_t i = 0; i < FStates.size(); ++i)
            FIndex[size_t(FStates[i])] = uint32_t(1) << i;
    }

    uint32_t compressed(uint32_t mask) const
    {
        uint32_t result = 0;
        for (; mask != 0; mask &= mask - 1)
            result |= FIndex[size_t(std::countr_zero(mask))];
        return result;
    }

    uint32_t expand(uint32_t mask) const
    {
        uint32_t result = 0;
        for (; mask != 0; mask &= mask - 1)
            result |= uint32_t(1) << FStates[size_t(std::countr_zero(mask))];
        return result;
    }

    Split splitOf(uint32_t first, int a, int b) const
    {
        Split split;
        if (a >= FTotal || b >= FTotal)
            return split;
        split.first = first;
        split.crowded = (a + b - FTotal) * 2 > FTotal;
        split.score = (double(a) * a + double(b) * b) / FTotal * FCost;
        return split;
    }

    void consider(const Split& split)
    {
        if (split.first != 0 && split.BetterThan(FBest))
            FBest = split;
    }

    void consider(uint32_t first, int a, int b) { consider(splitOf(first, a, b)); }

    // For every set of states, the species that show none outside it; a side then takes every
    // species not held by the other side's set. Each division once: the first side holds state
    // 0. Of equal divisions the first tried, the highest read as a number, is kept.
    void bySubsets(const std::vector<uint32_t>& masks, int count)
    {
        const uint32_t full = (uint32_t(1) << count) - 1;
        FWithin.assign(size_t(full) + 1, 0);
        for (uint32_t mask : masks)
            ++FWithin[compressed(mask)];
        for (int bit = 0; bit < count; ++bit)
            for (uint32_t set = 0; set <= full; ++set)
                if (set & (uint32_t(1) << bit))
                    FWithin[set] += FWithin[set ^ (uint32_t(1) << bit)];
        for (uint32_t first = full - 2;; first -= 2) {
            consider(first, FTotal - FWithin[full ^ first], FTotal - FWithin[first]);
            if (first == 1)
                break;
        }
    }

    void kindsOf(const std::vector<uint32_t>& masks)
    {
        FSorted.clear();
        for (uint32_t mask : masks)
            FSorted.push_back(compressed(mask));
        std::sort(FSorted.begin(), FSorted.end());
        FKinds.clear();
        for (uint32_t mask : FSorted)
            if (!FKinds.empty() && FKinds.back().states == mask)
                ++FKinds.back().count;
            else
                FKinds.push_back({mask, 1});
    }

    std::pair<int, int> sides(uint32_t first, uint32_t second) const
    {
        int a = 0;
        int b = 0;
        for (const Kind& kind : FKinds) {
            a += (kind.states & first) ? kind.count : 0;
            b += (kind.states & second) ? kind.count : 0;
        }
        return {a, b};
    }

    void byKinds(int count)
    {
        const uint32_t full = (uint32_t(1) << count) - 1;
        for (uint32_t first = full - 2;; first -= 2) {
            consider(byKind(first, full));
            if (first == 1)
                break;
        }
    }

    // Too many states to try every division: the states are dealt to the lighter side, most
    // shown first, and then moved one at a time while that improves the division. Should
    // no division found so divide the species, each kind's states are tried against the rest,
    // which divides them whenever any division does.
    void byMoves(int count)
    {
        const uint32_t full = (uint32_t(1) << count) - 1;
        std::vector<std::pair<int, int>> shown(size_t(count), {0, 0});
        for (int state = 0; state < count; ++state)
            shown[size_t(state)].second = state;
        for (const Kind& kind : FKinds)
            for (uint32_t bits = kind.states; bits != 0; bits &= bits - 1)
                shown[size_t(std::countr_zero(bits))].first -= kind.count;
        std::sort(shown.begin(), shown.end());
        uint32_t first = 0;
        int weights[2] = {0, 0};
        for (const auto& [minusCount, state] : shown) {
            const int side = weights[0] <= weights[1] ? 0 : 1;
            weights[side] -= minusCount;
            first |= side == 0 ? uint32_t(1) << state : 0;
        }
        improve(first, full);
        if (FBest.first != 0)
            return;
        for (const Kind& kind : FKinds)
            consider(byKind(kind.states, full));
    }

    Split byKind(uint32_t first, uint32_t full) const
    {
        const auto [a, b] = sides(first, full ^ first);
        return splitOf(first, a, b);
    }

    void improve(uint32_t first, uint32_t full)
    {
        Split current = byKind(first, full);
        consider(current);
        for (bool better = true; better;) {
            better = false;
            for (uint32_t bits = full; bits != 0; bits &= bits - 1) {
                const uint32_t moved = first ^ (bits & (~bits + 1));
                if (moved == 0 || moved == full)
                    continue;
                const Split tried = byKind(moved, full);
                if (tried.first == 0 || (current.first != 0 && !tried.BetterThan(current)))
                    continue;
                first = moved;
                current = tried;
                better = true;
                consider(current);
            }
        }
    }

    int FTotal = 0;
    double FCost = 1;
    Split FBest;
    std::vector<int> FStates;
    std::array<uint32_t, 32> FIndex{};
    std::vector<int> FWithin;
    std::vector<uint32_t> FSorted;
    std::vector<Kind> FKinds;
};

// Two places with the same species and the same states left possible are one couplet. They
// are known by two independent hashes of both, which no two places of one key share.
struct PlaceId
{
    uint64_t first;
    uint64_t second;
    bool operator==(const PlaceId&) const = default;
};

struct PlaceIdHash
{
    size_t operator()(const PlaceId& id) const { return size_t(id.first); }
};

PlaceId idOf(const Place& place)
{
    uint64_t first = 0x9E3779B97F4A7C15ull;
    uint64_t second = 0xC2B2AE3D27D4EB4Full;
    const auto mix = [&](uint64_t value) {
        first = (first ^ value) * 0x100000001B3ull;
        first ^= first >> 29;
        second = (second + value) * 0xFF51AFD7ED558CCDull;
        second ^= second >> 33;
    };
    for (int s : place.species)
        mix(uint64_t(s));
    mix(~uint64_t(0));
    for (uint32_t allowed : place.allowed)
        mix(allowed);
    return {first, second};
}

// The places are made breadth first, so that when the key reaches its size every branch has
// been divided as deep as the others and the species left undivided are shared among many
// small leaves, not heaped on the branches reached last.
class Builder
{
public:
    Builder(const TAcceptedStates& states, const TKeyBuilder::TProgress& progress,
            size_t maxCouplets)
        : FStates(states), FProgress(progress), FMaxCouplets(maxCouplets),
          FNamed(size_t(states.SpeciesCount())),
          FMaxNamed(cNamedPerSpecies * size_t(states.SpeciesCount()) + 100)
    {
    }

    std::optional<TDichotomousKey> Build()
    {
        Place start;
        for (int s = 0; s < FStates.SpeciesCount(); ++s)
            start.species.push_back(s);
        for (int f = 0; f < FStates.FeatureCount(); ++f)
            start.allowed.push_back(~uint32_t(0));
        FPlaces.push_back(std::move(start));
        while (!FPlaces.empty()) {
            Place place = std::move(FPlaces.front());
            FPlaces.pop_front();
            if (!tell(FDone))
                return std::nullopt;
            make(place);
        }
        if (!tell(1))
            return std::nullopt;
        numberDepthFirst();
        return std::move(FKey);
    }

private:
    // Whether the build goes on after telling how far it has got (done from 0 to 1).
    bool tell(double done)
    {
        if (!FStopped && FProgress && !FProgress(int(done * 100)))
            FStopped = true;
        return !FStopped;
    }

    void make(Place& place)
    {
        int number = 0;
        bool shortened = false;
        if (place.species.size() >= 2) {
            const PlaceId id = idOf(place);
            if (const auto known = FMade.find(id); known != FMade.end()) {
                number = known->second;
            } else if (FKey.FCouplets.size() >= FMaxCouplets || FNamed > FMaxNamed) {
                shortened = true;
            } else if (const Split split = best(place); split.feature >= 0) {
                if (!split.crowded || place.species.size() <= cCrowdedAtMost) {
                    number = divide(place, split);
                    FMade.emplace(id, number);
                    return;
                }
                shortened = true;
            }
        }
        FDone += place.share;
        if (place.couplet < 0) {
            if (number == 0)
                FKey.FRoot = std::move(place.species);
            return;
        }
        TKeyLead& lead = FKey.FCouplets[size_t(place.couplet)].FLeads[place.lead];
        lead.FCouplet = number;
        if (number != 0)
            return;
        lead.FSpecies = std::move(place.species);
        lead.FShortened = shortened;
    }

    int divide(const Place& place, const Split& split)
    {
        FKey.FCouplets.emplace_back();
        const int index = int(FKey.FCouplets.size()) - 1;
        TKeyCouplet& couplet = FKey.FCouplets.back();
        couplet.FFeature = split.feature;
        couplet.FLeads[0].FStates = split.first;
        couplet.FLeads[1].FStates = split.second;
        if (place.couplet >= 0)
            FKey.FCouplets[size_t(place.couplet)].FLeads[place.lead].FCouplet = index + 1;
        const size_t f = size_t(split.feature);
        Place sides[2];
        for (int side = 0; side < 2; ++side) {
            const uint32_t states = side == 0 ? split.first : split.second;
            sides[side].allowed = place.allowed;
            sides[side].allowed[f] &= states;
            sides[side].couplet = index;
            sides[side].lead = side;
            for (int s : place.species)
                if (FStates.Accepted(s, split.feature) & states)
                    sides[side].species.push_back(s);
        }
        const size_t named = sides[0].species.size() + sides[1].species.size();
        FNamed += named - place.species.size();
        const double perSpecies = place.share / double(named);
        for (Place& side : sides) {
            side.share = perSpecies * double(side.species.size());
            FPlaces.push_back(std::move(side));
        }
        return index + 1;
    }

    // The states each species may show are read a species at a time, every feature at once,
    // and then divided a feature at a time.
    Split best(const Place& place)
    {
        const size_t features = size_t(FStates.FeatureCount());
        FMasks.resize(features);
        std::vector<uint32_t> all(features, 0);
        for (std::vector<uint32_t>& masks : FMasks)
            masks.clear();
        for (int s : place.species)
            for (size_t f = 0; f < features; ++f) {
                const uint32_t mask = FStates.Accepted(s, int(f)) & place.allowed[f];
                FMasks[f].push_back(mask);
                all[f] |= mask;
            }
        Split best;
        for (size_t f = 0; f < features; ++f) {
            Split split =
                FDivider.Best(FMasks[f], all[f], TKeyFeatures::Cost(FStates.Feature(int(f))));
            split.feature = int(f);
            if (split.first != 0 && split.BetterThan(best))
                best = split;
        }
        return best;
    }

    // The couplets were made breadth first; they are numbered as a reader follows them, each
    // couplet's first lead before its second, so that the next couplet is mostly the next one.
    void numberDepthFirst()
    {
        const size_t count = FKey.FCouplets.size();
        if (count == 0)
            return;
        std::vector<int> number(count, 0);
        std::vector<size_t> order;
        order.reserve(count);
        std::vector<size_t> todo{0};
        while (!todo.empty()) {
            const size_t c = todo.back();
            todo.pop_back();
            if (number[c] != 0)
                continue;
            order.push_back(c);
            number[c] = int(order.size());
            for (int lead = 1; lead >= 0; --lead)
                if (const int next = FKey.FCouplets[c].FLeads[lead].FCouplet; next != 0)
                    todo.push_back(size_t(next - 1));
        }
        std::vector<TKeyCouplet> numbered;
        numbered.reserve(count);
        for (size_t c : order) {
            numbered.push_back(std::move(FKey.FCouplets[c]));
            for (TKeyLead& lead : numbered.back().FLeads)
                if (lead.FCouplet != 0)
                    lead.FCouplet = number[size_t(lead.FCouplet - 1)];
        }
        FKey.FCouplets = std::move(numbered);
    }

    const TAcceptedStates& FStates;
    const TKeyBuilder::TProgress& FProgress;
    const size_t FMaxCouplets;
    // The species named at the leaves and places made so far, each time it is named.
    size_t FNamed;
    const size_t FMaxNamed;
    TDichotomousKey FKey;
    std::deque<Place> FPlaces;
    std::unordered_map<PlaceId, int, PlaceIdHash> FMade;
    Divider FDivider;
    std::vector<std::vector<uint32_t>> FMasks;
    double FDone = 0;
    bool FStopped = false;
};

size_t defaultSize(const TAcceptedStates& states)
{
    return cCoupletsPerSpecies * size_t(states.SpeciesCount()) + 100;
}

} // namespace

TDichotomousKey TKeyBuilder::Build(const TAcceptedStates& states)
{
    return BuildWithin(states, defaultSize(states));
}

TDichotomousKey TKeyBuilder::BuildWithin(const TAcceptedStates& states, size_t maxCouplets)
{
    return *Builder(states, {}, maxCouplets).Build();
}

std::optional<TDichotomousKey> TKeyBuilder::Build(const TAcceptedStates& states,
                                                  const TProgress& progress)
{
    return Builder(states, progress, defaultSize(states)).Build();
}
