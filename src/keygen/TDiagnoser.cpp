#include "TDiagnoser.h"

#include "TAcceptedStates.h"
#include "TKeyFeatures.h"

#include <bit>
#include <limits>

namespace {

// A set of the other species, one bit each.
using Bits = std::vector<uint64_t>;

bool covers(const Bits& covered, const Bits& wanted)
{
    for (size_t w = 0; w < wanted.size(); ++w)
        if ((wanted[w] & ~covered[w]) != 0)
            return false;
    return true;
}

int countNew(const Bits& feature, const Bits& left)
{
    int count = 0;
    for (size_t w = 0; w < left.size(); ++w)
        count += std::popcount(feature[w] & left[w]);
    return count;
}

class Search
{
public:
    Search(const TAcceptedStates& states, int species)
    {
        const size_t words = (size_t(states.SpeciesCount()) + 63) / 64;
        FRuledOut.assign(size_t(states.FeatureCount()), Bits(words));
        FWanted.assign(words, 0);
        for (int f = 0; f < states.FeatureCount(); ++f)
            FCost.push_back(TKeyFeatures::Cost(states.Feature(f)));
        for (int other = 0; other < states.SpeciesCount(); ++other) {
            if (other == species)
                continue;
            bool separated = false;
            for (int f = 0; f < states.FeatureCount(); ++f) {
                if (!states.Separates(f, species, other))
                    continue;
                FRuledOut[size_t(f)][size_t(other) / 64] |= uint64_t(1) << (other % 64);
                separated = true;
            }
            if (separated)
                FWanted[size_t(other) / 64] |= uint64_t(1) << (other % 64);
            else
                FInseparable.push_back(other);
        }
    }

    int64_t ExactCost() const
    {
        return (int64_t(1) << FRuledOut.size()) * int64_t(FWanted.size() + 1);
    }

    // Every subset, the smallest and then the cheapest that rules out all wanted.
    std::vector<int> Exact() const
    {
        const uint32_t subsets = 1u << FRuledOut.size();
        uint32_t best = 0;
        int bestSize = std::numeric_limits<int>::max();
        double bestCost = 0;
        Bits covered(FWanted.size());
        for (uint32_t subset = 0; subset < subsets; ++subset) {
            const int size = std::popcount(subset);
            const double cost = costOf(subset);
            if (size > bestSize || (size == bestSize && cost >= bestCost))
                continue;
            std::fill(covered.begin(), covered.end(), 0);
            for (uint32_t bits = subset; bits != 0; bits &= bits - 1)
                orInto(covered, FRuledOut[size_t(std::countr_zero(bits))]);
            if (!covers(covered, FWanted))
                continue;
            best = subset;
            bestSize = size;
            bestCost = cost;
        }
        return features(best);
    }

    std::vector<int> Greedy() const
    {
        Bits left = FWanted;
        uint32_t chosen = 0;
        for (;;) {
            int bestFeature = -1;
            double bestGain = 0;
            for (size_t f = 0; f < FRuledOut.size(); ++f) {
                const double gain = countNew(FRuledOut[f], left) / FCost[f];
                if (gain > bestGain) {
                    bestGain = gain;
                    bestFeature = int(f);
                }
            }
            if (bestFeature < 0)
                break;
            chosen |= 1u << bestFeature;
            for (size_t w = 0; w < left.size(); ++w)
                left[w] &= ~FRuledOut[size_t(bestFeature)][w];
        }
        return features(dropRedundant(chosen));
    }

    std::vector<int> Inseparable() const { return FInseparable; }

private:
    static void orInto(Bits& into, const Bits& from)
    {
        for (size_t w = 0; w < into.size(); ++w)
            into[w] |= from[w];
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
        for (int pass = 0; pass < int(FRuledOut.size()); ++pass) {
            int drop = -1;
            for (uint32_t bits = chosen; bits != 0; bits &= bits - 1) {
                const int f = std::countr_zero(bits);
                Bits covered(FWanted.size());
                for (uint32_t rest = chosen & ~(1u << f); rest != 0; rest &= rest - 1)
                    orInto(covered, FRuledOut[size_t(std::countr_zero(rest))]);
                if (covers(covered, FWanted) &&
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

    std::vector<Bits> FRuledOut;
    std::vector<double> FCost;
    Bits FWanted;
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
