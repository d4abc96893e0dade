/*
 * Derives measures of a finished key from its couplets. CoupletDepths finds, by a breadth-first
 * walk from couplet 1, the fewest couplets read to reach each couplet. Depths and FirstLeaves
 * build on those depths to find where each species is first reached. Leaves counts the leaves and
 * their sizes.
 */
#include "TDichotomousKey.h"

#include <algorithm>
#include <deque>

std::vector<int> TDichotomousKey::CoupletDepths() const
{
    std::vector<int> depth(FCouplets.size(), 0);
    if (FCouplets.empty())
        return depth;
    std::deque<int> queue{0};
    depth[0] = 1;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (const TKeyLead& lead : FCouplets[size_t(at)].FLeads) {
            // Lead numbers count from 1, so a leaf's 0 becomes -1 and is skipped. A couplet that
            // already has a depth was reached by a way at least as short and is not queued again.
            const int next = lead.FCouplet - 1;
            if (next < 0 || depth[size_t(next)] != 0)
                continue;
            depth[size_t(next)] = depth[size_t(at)] + 1;
            queue.push_back(next);
        }
    }
    return depth;
}

TDichotomousKey::TDepths TDichotomousKey::Depths(int speciesCount) const
{
    TDepths result;
    if (speciesCount <= 0)
        return result;
    std::vector<int> reached(size_t(speciesCount), 0);
    const std::vector<int> coupletDepth = CoupletDepths();
    for (size_t c = 0; c < FCouplets.size(); ++c)
        for (const TKeyLead& lead : FCouplets[c].FLeads)
            for (int species : lead.FSpecies) {
                int& depth = reached[size_t(species)];
                // A species at several leaves takes the shallowest couplet leading to it. A
                // species at no leaf stays at 0.
                depth = depth == 0 ? coupletDepth[c] : std::min(depth, coupletDepth[c]);
            }
    long total = 0;
    for (int depth : reached) {
        total += depth;
        result.FMax = std::max(result.FMax, depth);
    }
    // Species reached by no leaf add 0 to the total but still count in the divisor.
    result.FMean = double(total) / speciesCount;
    return result;
}

TDichotomousKey::TFirstLeaves TDichotomousKey::FirstLeaves() const
{
    const std::vector<int> depth = CoupletDepths();
    TFirstLeaves first;
    for (size_t c = 0; c < FCouplets.size(); ++c)
        for (int lead = 0; lead < 2; ++lead)
            for (int s : FCouplets[c].FLeads[lead].FSpecies) {
                const auto known = first.find(s);
                // Only a strictly shallower leaf replaces the known one. On a tie, the lower
                // couplet index and lead 0 are kept.
                if (known == first.end() || depth[c] < depth[known->second.first])
                    first[s] = {c, lead};
            }
    return first;
}

TDichotomousKey::TLeaves TDichotomousKey::Leaves() const
{
    TLeaves leaves;
    const auto add = [&leaves](const std::vector<int>& species, bool shortened) {
        const int size = int(species.size());
        ++leaves.FCount;
        leaves.FSingle += size == 1 ? 1 : 0;
        leaves.FLargest = std::max(leaves.FLargest, size);
        if (!shortened)
            return;
        ++leaves.FShortened;
        leaves.FLargestShortened = std::max(leaves.FLargestShortened, size);
    };
    // A key with no couplets has one leaf: the species in FRoot.
    if (FCouplets.empty() && !FRoot.empty())
        add(FRoot, false);
    for (const TKeyCouplet& couplet : FCouplets)
        for (const TKeyLead& lead : couplet.FLeads)
            if (lead.FCouplet == 0)
                add(lead.FSpecies, lead.FShortened);
    return leaves;
}
