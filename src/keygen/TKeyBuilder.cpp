#include "TKeyBuilder.h"

#include "TAcceptedStates.h"
#include "TKeyFeatures.h"

#include <bit>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

// A key that would pass this many couplets per species stops dividing: species that may show
// nearly every state of every feature would otherwise go down both leads of almost every
// couplet, and the key would grow without a useful bound.
constexpr size_t cCoupletsPerSpecies = 20;

// Every division of a feature's states is tried while the divisions times the kinds of species
// (by the states they show) stay within this; beyond it one is improved a state at a time.
constexpr int64_t cMaxTried = int64_t(1) << 16;

struct Split
{
    int feature = -1;
    uint32_t first = 0;
    uint32_t second = 0;
    double score = std::numeric_limits<double>::max();
};

// The species in play grouped by the states they may show for one feature.
struct Shown
{
    uint32_t states;
    int count;
};

class Builder
{
public:
    Builder(const TAcceptedStates& states, const TKeyBuilder::TProgress& progress)
        : FStates(states), FProgress(progress),
          FMaxCouplets(cCoupletsPerSpecies * size_t(states.SpeciesCount()) + 100)
    {
    }

    std::optional<TDichotomousKey> Build()
    {
        std::vector<int> all;
        for (int s = 0; s < FStates.SpeciesCount(); ++s)
            all.push_back(s);
        const int first = node(all, 0, 1);
        if (!tell(1))
            return std::nullopt;
        if (first == 0)
            FKey.FRoot = all;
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

    // The couplet that divides species, or 0 when they are one leaf. Their part of the whole
    // build starts at done and spans share; each lead takes of it in proportion to the species
    // it holds.
    int node(const std::vector<int>& species, double done, double share)
    {
        if (!tell(done) || species.size() < 2 || FKey.FCouplets.size() >= FMaxCouplets)
            return 0;
        if (const auto known = FMade.find(species); known != FMade.end())
            return known->second;
        const Split split = best(species);
        if (split.feature < 0)
            return 0;
        FKey.FCouplets.emplace_back();
        const int number = int(FKey.FCouplets.size());
        FMade.emplace(species, number);
        const uint32_t sides[2] = {split.first, split.second};
        std::vector<int> taken[2];
        for (int side = 0; side < 2; ++side)
            for (int s : species)
                if (FStates.Accepted(s, split.feature) & sides[side])
                    taken[side].push_back(s);
        const double perSpecies = share / double(taken[0].size() + taken[1].size());
        for (int side = 0; side < 2; ++side) {
            const double part = perSpecies * double(taken[side].size());
            const int next = node(taken[side], done, part);
            done += part;
            TKeyLead& lead = FKey.FCouplets[size_t(number - 1)].FLeads[side];
            lead.FStates = sides[side];
            lead.FCouplet = next;
            if (next == 0)
                lead.FSpecies = std::move(taken[side]);
        }
        FKey.FCouplets[size_t(number - 1)].FFeature = split.feature;
        return number;
    }

    Split best(const std::vector<int>& species) const
    {
        Split best;
        for (int f = 0; f < FStates.FeatureCount(); ++f) {
            const Split split = bestOf(f, species);
            if (split.score < best.score)
                best = split;
        }
        return best;
    }

    Split bestOf(int feature, const std::vector<int>& species) const
    {
        std::vector<Shown> shown;
        std::unordered_map<uint32_t, size_t> kinds;
        uint32_t all = 0;
        for (int s : species) {
            const uint32_t states = FStates.Accepted(s, feature);
            all |= states;
            const auto [at, added] = kinds.try_emplace(states, shown.size());
            if (added)
                shown.push_back({states, 1});
            else
                ++shown[at->second].count;
        }
        Split split;
        split.feature = feature;
        const double cost = TKeyFeatures::Cost(FStates.Feature(feature));
        const auto consider = [&](uint32_t first) {
            const double score = scoreOf(shown, first, all & ~first, int(species.size())) * cost;
            if (score < split.score) {
                split.first = first;
                split.second = all & ~first;
                split.score = score;
            }
        };
        const int count = std::popcount(all);
        if (count < 2)
            return {};
        if ((int64_t(1) << (count - 1)) * int64_t(shown.size()) <= cMaxTried)
            tryEvery(all, consider);
        else
            improve(all, shown, int(species.size()), consider);
        if (split.first == 0)
            return {};
        return split;
    }

    // Each division once: the first side holds the lowest state.
    template <typename Consider> static void tryEvery(uint32_t all, Consider& consider)
    {
        const uint32_t lowest = all & (~all + 1);
        const uint32_t rest = all & ~lowest;
        for (uint32_t sub = rest;; sub = (sub - 1) & rest) {
            if ((sub | lowest) != all)
                consider(sub | lowest);
            if (sub == 0)
                break;
        }
    }

    template <typename Consider>
    static void improve(uint32_t all, const std::vector<Shown>& shown, int total,
                        Consider& consider)
    {
        uint32_t first = all & (~all + 1);
        double score = scoreOf(shown, first, all & ~first, total);
        consider(first);
        for (bool better = true; better;) {
            better = false;
            for (uint32_t bits = all; bits != 0; bits &= bits - 1) {
                const uint32_t moved = first ^ (bits & (~bits + 1));
                if (moved == 0 || moved == all)
                    continue;
                const double s = scoreOf(shown, moved, all & ~moved, total);
                if (s < score) {
                    first = moved;
                    score = s;
                    better = true;
                    consider(first);
                }
            }
        }
    }

    // The expected group left, or the largest number when a side keeps every species or more
    // than half of them go down both sides.
    static double scoreOf(const std::vector<Shown>& shown, uint32_t first, uint32_t second,
                          int total)
    {
        int a = 0;
        int b = 0;
        for (const Shown& s : shown) {
            a += (s.states & first) ? s.count : 0;
            b += (s.states & second) ? s.count : 0;
        }
        if (a == total || b == total || a == 0 || b == 0 || (a + b - total) * 2 > total)
            return std::numeric_limits<double>::max();
        return (double(a) * a + double(b) * b) / total;
    }

    const TAcceptedStates& FStates;
    const TKeyBuilder::TProgress& FProgress;
    const size_t FMaxCouplets;
    TDichotomousKey FKey;
    std::map<std::vector<int>, int> FMade;
    bool FStopped = false;
};

} // namespace

TDichotomousKey TKeyBuilder::Build(const TAcceptedStates& states)
{
    return *Builder(states, {}).Build();
}

std::optional<TDichotomousKey> TKeyBuilder::Build(const TAcceptedStates& states,
                                                  const TProgress& progress)
{
    return Builder(states, progress).Build();
}
