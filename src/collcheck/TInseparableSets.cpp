#include "TInseparableSets.h"

#include "keygen/TAcceptedStates.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

using TSet = std::vector<int>;

// The species are divided a feature at a time, by each state of that feature, into the
// species that may show that state: two species that share a state go on together below it,
// and a species showing several states goes down each of their ways. A group all of whose
// species share a state in every feature is a set; a group of one species is dropped. Each
// feature is divided once at most along a way, so a way ends within as many steps as there are
// features, and the feature that copies the fewest species is divided first.
class TDivision
{
public:
    TDivision(int speciesCount, int featureCount, const TInseparableSets::TAccepted& accepted)
        : FFeatures(size_t(featureCount)), FAccepted(size_t(speciesCount) * FFeatures)
    {
        for (int s = 0; s < speciesCount; ++s)
            for (int f = 0; f < featureCount; ++f)
                FAccepted[size_t(s) * FFeatures + size_t(f)] = accepted(s, f);
    }

    std::vector<TSet> Sets(int speciesCount)
    {
        TSet all(static_cast<size_t>(speciesCount));
        for (int s = 0; s < speciesCount; ++s)
            all[size_t(s)] = s;
        Divide(all, 0);
        return std::move(FSets);
    }

private:
    uint32_t accepted(int species, size_t feature) const
    {
        return FAccepted[size_t(species) * FFeatures + feature];
    }

    // divided: the features already divided along this way, one bit each.
    void Divide(const TSet& group, uint64_t divided)
    {
        if (group.size() < 2)
            return;
        const int feature = FeatureToDivide(group, divided);
        if (feature < 0) {
            FSets.push_back(group);
            return;
        }
        uint32_t shown = 0;
        for (int s : group)
            shown |= accepted(s, size_t(feature));
        for (; shown != 0; shown &= shown - 1) {
            const uint32_t state = shown & (~shown + 1);
            TSet sharing;
            for (int s : group)
                if (accepted(s, size_t(feature)) & state)
                    sharing.push_back(s);
            Divide(sharing, divided | (uint64_t(1) << feature));
        }
    }

    // The feature not yet divided whose division copies the fewest species, among those whose
    // species share no state; -1 when every feature's species share one.
    int FeatureToDivide(const TSet& group, uint64_t divided) const
    {
        int best = -1;
        size_t bestCopies = std::numeric_limits<size_t>::max();
        for (size_t f = 0; f < FFeatures; ++f) {
            if (divided & (uint64_t(1) << f))
                continue;
            uint32_t common = ~uint32_t(0);
            size_t copies = 0;
            for (int s : group) {
                const uint32_t states = accepted(s, f);
                common &= states;
                copies += size_t(std::popcount(states));
            }
            if (common == 0 && copies < bestCopies) {
                best = int(f);
                bestCopies = copies;
            }
        }
        return best;
    }

    const size_t FFeatures;
    std::vector<uint32_t> FAccepted;
    std::vector<TSet> FSets;
};

// Sets found along several ways, and sets within others, are dropped: the largest are kept
// first, and a set is dropped when one kept already holds it.
std::vector<TSet> withoutRepeats(std::vector<TSet> sets, int speciesCount)
{
    std::sort(sets.begin(), sets.end(), [](const TSet& a, const TSet& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    std::vector<std::vector<size_t>> keptWith(static_cast<size_t>(speciesCount));
    std::vector<TSet> kept;
    for (TSet& set : sets) {
        const int rarest = *std::min_element(set.begin(), set.end(), [&](int a, int b) {
            return keptWith[size_t(a)].size() < keptWith[size_t(b)].size();
        });
        const bool held = std::any_of(
            keptWith[size_t(rarest)].begin(), keptWith[size_t(rarest)].end(), [&](size_t k) {
                return std::includes(kept[k].begin(), kept[k].end(), set.begin(), set.end());
            });
        if (held)
            continue;
        for (int s : set)
            keptWith[size_t(s)].push_back(kept.size());
        kept.push_back(std::move(set));
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

std::vector<std::vector<int>> TInseparableSets::Of(const TAcceptedStates& states)
{
    return Of(states.SpeciesCount(), states.FeatureCount(),
              [&states](int species, int feature) { return states.Accepted(species, feature); });
}

std::vector<std::vector<int>> TInseparableSets::Of(int speciesCount, int featureCount,
                                                   const TAccepted& accepted)
{
    TDivision division(speciesCount, featureCount, accepted);
    return withoutRepeats(division.Sets(speciesCount), speciesCount);
}
