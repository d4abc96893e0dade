#pragma once

#include "keygen/TAcceptedStates.h"
#include "keygen/TDichotomousKey.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>

// The states of each feature that the leads followed so far leave possible.
using KeyPath = std::vector<uint32_t>;

inline KeyPath OpenPath(const TAcceptedStates& states)
{
    return KeyPath(size_t(states.FeatureCount()), ~uint32_t(0));
}

// Calls visit(couplet index, path) once for every couplet and every distinct path reaching it,
// the path holding what the leads before it allow.
inline void EachCoupletOnItsPaths(const TDichotomousKey& key, const TAcceptedStates& states,
                                  const std::function<void(size_t, const KeyPath&)>& visit)
{
    if (key.FCouplets.empty())
        return;
    std::set<std::pair<int, KeyPath>> seen;
    std::vector<std::pair<int, KeyPath>> todo{{1, OpenPath(states)}};
    while (!todo.empty()) {
        auto place = std::move(todo.back());
        todo.pop_back();
        if (!seen.insert(place).second)
            continue;
        const size_t c = size_t(place.first - 1);
        visit(c, place.second);
        const TKeyCouplet& couplet = key.FCouplets.at(c);
        for (const TKeyLead& lead : couplet.FLeads)
            if (lead.FCouplet != 0) {
                KeyPath next = place.second;
                next[size_t(couplet.FFeature)] &= lead.FStates;
                todo.emplace_back(lead.FCouplet, std::move(next));
            }
    }
}

// Follows a species through a key by every state it may show at each couplet, within what the
// leads before allow, and fails the test at any leaf reached that does not hold it, or at a
// state no lead offers. Answers the number of leaves reached.
inline int WalkSpecies(const TDichotomousKey& key, const TAcceptedStates& states, int species)
{
    if (key.FCouplets.empty()) {
        EXPECT_NE(std::count(key.FRoot.begin(), key.FRoot.end(), species), 0);
        return 1;
    }
    int leaves = 0;
    std::set<std::pair<int, KeyPath>> seen;
    std::vector<std::pair<int, KeyPath>> todo{{1, OpenPath(states)}};
    while (!todo.empty()) {
        auto [number, path] = std::move(todo.back());
        todo.pop_back();
        if (!seen.insert({number, path}).second)
            continue;
        const TKeyCouplet& couplet = key.FCouplets.at(size_t(number - 1));
        const size_t f = size_t(couplet.FFeature);
        for (uint32_t bits = states.Accepted(species, couplet.FFeature) & path[f]; bits != 0;
             bits &= bits - 1) {
            const uint32_t state = bits & (~bits + 1);
            const TKeyLead* lead = (couplet.FLeads[0].FStates & state)   ? &couplet.FLeads[0]
                                   : (couplet.FLeads[1].FStates & state) ? &couplet.FLeads[1]
                                                                         : nullptr;
            if (!lead) {
                ADD_FAILURE() << "couplet " << number << " has no lead for state "
                              << std::countr_zero(state) + 1 << " of species " << species;
                continue;
            }
            if (lead->FCouplet != 0) {
                KeyPath next = path;
                next[f] &= lead->FStates;
                todo.emplace_back(lead->FCouplet, std::move(next));
                continue;
            }
            ++leaves;
            EXPECT_NE(std::count(lead->FSpecies.begin(), lead->FSpecies.end(), species), 0)
                << "species " << species << " ends at a leaf of couplet " << number
                << " without it";
        }
    }
    return leaves;
}

// Every leaf of a key judged by what its species may show on the way to it.
struct KeyLeafCheck
{
    // Leaves whose species some feature still tells apart, described, though the leaf does
    // not say it was left whole to keep the key short.
    std::vector<std::string> wrong;
    int shortened = 0;
    int largest = 0;
    // The least number of couplets read before a shortened leaf, and the most before any.
    int shallowestShortened = 0;
    int deepestCouplet = 0;
};

// Two species of a leaf that a feature tells apart within the path, as "3 and 7 by feature 2",
// or empty when there are none.
inline std::string ToldApartAt(const TAcceptedStates& states, const std::vector<int>& species,
                               const KeyPath& path)
{
    for (int f = 0; f < states.FeatureCount(); ++f)
        for (size_t i = 0; i < species.size(); ++i)
            for (size_t j = i + 1; j < species.size(); ++j) {
                const uint32_t a = states.Accepted(species[i], f) & path[size_t(f)];
                const uint32_t b = states.Accepted(species[j], f) & path[size_t(f)];
                if ((a & b) == 0) {
                    std::ostringstream out;
                    out << species[i] << " and " << species[j] << " by feature " << f;
                    return out.str();
                }
            }
    return {};
}

inline KeyLeafCheck CheckLeaves(const TDichotomousKey& key, const TAcceptedStates& states)
{
    KeyLeafCheck check;
    const std::vector<int> depth = key.CoupletDepths();
    if (key.FCouplets.empty()) {
        const std::string apart = ToldApartAt(states, key.FRoot, OpenPath(states));
        if (!apart.empty())
            check.wrong.push_back("the only leaf: " + apart);
        return check;
    }
    EachCoupletOnItsPaths(key, states, [&](size_t c, const KeyPath& path) {
        const TKeyCouplet& couplet = key.FCouplets[c];
        check.deepestCouplet = std::max(check.deepestCouplet, depth[c]);
        for (int side = 0; side < 2; ++side) {
            const TKeyLead& lead = couplet.FLeads[side];
            if (lead.FCouplet != 0)
                continue;
            check.largest = std::max(check.largest, int(lead.FSpecies.size()));
            if (lead.FShortened) {
                ++check.shortened;
                if (check.shallowestShortened == 0 || depth[c] < check.shallowestShortened)
                    check.shallowestShortened = depth[c];
                continue;
            }
            KeyPath leaf = path;
            leaf[size_t(couplet.FFeature)] &= lead.FStates;
            const std::string apart = ToldApartAt(states, lead.FSpecies, leaf);
            if (!apart.empty())
                check.wrong.push_back("leaf " + std::to_string(c + 1) + char('a' + side) + ": " +
                                      apart);
        }
    });
    return check;
}
