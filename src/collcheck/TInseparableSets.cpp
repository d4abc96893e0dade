#include "TInseparableSets.h"

#include "keygen/TAcceptedStates.h"
#include "keygen/TDiagnoser.h"

#include <algorithm>

namespace {

using TSet = std::vector<int>;

TSet intersection(const TSet& a, const TSet& b)
{
    TSet both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

TSet without(const TSet& a, const TSet& b)
{
    TSet rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest));
    return rest;
}

// Every largest set of species linked pairwise (Bron and Kerbosch, with a pivot): taken holds
// the set so far, open the species that may still join it, closed those already tried.
class TCliques
{
public:
    explicit TCliques(const std::vector<TSet>& links) : FLinks(links) {}

    void Extend(const TSet& taken, TSet open, TSet closed)
    {
        if (open.empty()) {
            if (closed.empty() && taken.size() > 1)
                FSets.push_back(taken);
            return;
        }
        const int pivot = open.front();
        for (int species : without(open, FLinks[size_t(pivot)])) {
            TSet grown = taken;
            grown.insert(std::upper_bound(grown.begin(), grown.end(), species), species);
            Extend(grown, intersection(open, FLinks[size_t(species)]),
                   intersection(closed, FLinks[size_t(species)]));
            open.erase(std::find(open.begin(), open.end(), species));
            closed.insert(std::upper_bound(closed.begin(), closed.end(), species), species);
        }
    }

    std::vector<TSet> Take()
    {
        std::sort(FSets.begin(), FSets.end());
        return std::move(FSets);
    }

private:
    const std::vector<TSet>& FLinks;
    std::vector<TSet> FSets;
};

} // namespace

std::vector<std::vector<int>> TInseparableSets::Of(const TAcceptedStates& states)
{
    std::vector<TSet> links(size_t(states.SpeciesCount()));
    // No diagnosis is wanted, only the species it cannot rule out: a budget of nothing skips the
    // search for the fewest features.
    for (int s = 0; s < states.SpeciesCount(); ++s)
        links[size_t(s)] = TDiagnoser::Diagnose(states, s, 0).FInseparable;
    return Of(links);
}

std::vector<std::vector<int>> TInseparableSets::Of(const std::vector<std::vector<int>>& links)
{
    std::vector<TSet> sorted = links;
    TCliques cliques(sorted);
    for (TSet& set : sorted)
        std::sort(set.begin(), set.end());
    // Species linked to none form no set: only the linked ones are walked.
    TSet linked;
    for (size_t s = 0; s < sorted.size(); ++s)
        if (!sorted[s].empty())
            linked.push_back(int(s));
    cliques.Extend({}, linked, {});
    return cliques.Take();
}
