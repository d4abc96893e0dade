#include "TDiagnoser.h"

#include "TAcceptedStates.h"
#include "TKeyFeatures.h"

#include <bit>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// The features that rule another species out, one bit each.
using Mask = uint32_t;

// Which sets of features tell the species from all the others depends only on the distinct
// masks of the others, of which there are few however many species there are; each is kept
// with the number of species that have it.
class Search
{
public:
    Search(const TAcceptedStates& states, int species)
        : FFeatureCount(states.FeatureCount()), FWords((size_t(states.SpeciesCount()) + 63) / 64)
    {
        for (int f = 0; f < FFeatureCount; ++f)
            FCost.push_back(TKeyFeatures::Cost(states.Feature(f)));
        std::unordered_map<Mask, int> counts;
        for (int other = 0; other < states.SpeciesCount(); ++other) {
            if (other == species)
                continue;
            Mask mask = 0;
            for (int f = 0; f < FFeatureCount; ++f)
                if (states.Separates(f, species, other))
                    mask |= Mask(1) << f;
            if (mask != 0)
                ++counts[mask];
            else
                FInseparable.push_back(other);
        }
        FMasks.assign(counts.begin(), counts.end());
    }

    // What trying every set would cost were the others kept one bit each: the choice between
    // the exact search and the greedy one stays that of the species count.
    int64_t ExactCost() const { return (int64_t(1) << FFeatureCount) * int64_t(FWords + 1); }

    // Every subset, the smallest and then the cheapest that rules out all wanted.
    std::vector<int> Exact() const
    {
        const uint32_t subsets = 1u << FFeatureCount;
        uint32_t best = 0;
        int bestSize = std::numeric_limits<int>::max();
        double bestCost = 0;
        for (uint32_t subset = 0; subset < subsets; ++subset) {
            const int size = std::popcount(subset);
            const double cost = costOf(subset);
            if (size > bestSize || (size == bestSize && cost >= bestCost))
                continue;
            if (!covers(subset))
                continue;
            best = subset;
            bestSize = size;
            bestCost = cost;
        }
        return features(best);
    }

    std::vector<int> Greedy() const
    {
        std::vector<bool> left(FMasks.size(), true);
        uint32_t chosen = 0;
        for (;;) {
            int bestFeature = -1;
            double bestGain = 0;
            for (int f = 0; f < FFeatureCount; ++f) {
                const double gain = countNew(f, left) / FCost[size_t(f)];
                if (gain > bestGain) {
                    bestGain = gain;
                    bestFeature = f;
                }
            }
            if (bestFeature < 0)
                break;
            chosen |= 1u << bestFeature;
            for (size_t m = 0; m < FMasks.size(); ++m)
                if (FMasks[m].first & (Mask(1) << bestFeature))
                    left[m] = false;
        }
        return features(dropRedundant(chosen));
    }

    std::vector<int> Inseparable() const { return FInseparable; }

private:
    // Whether the features rule out every other species that any feature rules out.
    bool covers(uint32_t subset) const
    {
        for (const auto& [mask, count] : FMasks)
            if ((mask & subset) == 0)
                return false;
        return true;
    }

    // The species still left that the feature rules out.
    int countNew(int feature, const std::vector<bool>& left) const
    {
        int count = 0;
        for (size_t m = 0; m < FMasks.size(); ++m)
            if (left[m] && (FMasks[m].first & (Mask(1) << feature)))
                count += FMasks[m].second;
        return count;
    }

    double costOf(uint32_t subset) const
    {
        double cost = 0;
        for (uint32_t bits = subset; bits != 0; bits &= bits - 1)
            cost += FCost[size_t(std::countr_zero(bits))];
        return cost;
    }

    // A feature chosen early may rule out nothing that the later ones do not; the costliest
    // such are dropped first.
    uint32_t dropRedundant(uint32_t chosen) const
    {
        for (int pass = 0; pass < FFeatureCount; ++pass) {
            int drop = -1;
            for (uint32_t bits = chosen; bits != 0; bits &= bits - 1) {
                const int f = std::countr_zero(bits);
                if (covers(chosen & ~(1u << f)) &&
                    (drop < 0 || FCost[size_t(f)] > FCost[size_t(drop)]))
                    drop = f;
            }
            if (drop < 0)
                break;
            chosen &= ~(1u << drop);
        }
        return chosen;
    }

    static std::vector<int> features(uint32_t subset)
    {
        std::vector<int> result;
        for (uint32_t bits = subset; bits != 0; bits &= bits - 1)
            result.push_back(std::countr_zero(bits));
        return result;
    }

    int FFeatureCount;
    size_t FWords;
    std::vector<double> FCost;
    std::vector<std::pair<Mask, int>> FMasks;
    std::vector<int> FInseparable;
};

} // namespace

TDiagnosis TDiagnoser::Diagnose(const TAcceptedStates& states, int species, int64_t budget)
{
    const Search search(states, species);
    TDiagnosis diagnosis;
    diagnosis.FSpecies = species;
    diagnosis.FInseparable = search.Inseparable();
    diagnosis.FExact = search.ExactCost() <= budget;
    diagnosis.FFeatures = diagnosis.FExact ? search.Exact() : search.Greedy();
    return diagnosis;
}
