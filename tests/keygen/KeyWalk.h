#pragma once

#include "keygen/TAcceptedStates.h"
#include "keygen/TDichotomousKey.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <set>

// Follows a species through a key by every state it may show at each couplet and fails the
// test at any leaf reached that does not hold it, or at a state no lead offers. Answers the
// number of leaves reached.
inline int WalkSpecies(const TDichotomousKey& key, const TAcceptedStates& states, int species)
{
    if (key.FCouplets.empty()) {
        EXPECT_NE(std::count(key.FRoot.begin(), key.FRoot.end(), species), 0);
        return 1;
    }
    int leaves = 0;
    std::set<int> seen;
    std::vector<int> todo{1};
    while (!todo.empty()) {
        const int number = todo.back();
        todo.pop_back();
        if (!seen.insert(number).second)
            continue;
        const TKeyCouplet& couplet = key.FCouplets.at(size_t(number - 1));
        for (uint32_t bits = states.Accepted(species, couplet.FFeature); bits != 0;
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
                todo.push_back(lead->FCouplet);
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
