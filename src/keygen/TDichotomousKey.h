#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// One way out of a couplet: the states of the couplet's feature that lead this way, and either
// the couplet to go to next or, at a leaf, the species reached there.
struct TKeyLead
{
    uint32_t FStates = 0;
    // The number of the next couplet, or 0 at a leaf.
    int FCouplet = 0;
    // Indices of the species at a leaf; more than one when nothing tells them apart, or when
    // the key stopped dividing them to stay within its size.
    std::vector<int> FSpecies;
    // A leaf of species some feature still tells apart, left whole to keep the key short.
    bool FShortened = false;
};

// A question of the key: which of two sets of states a hair shows for one feature.
struct TKeyCouplet
{
    // The feature's index in the TAcceptedStates the key was made from.
    int FFeature = -1;
    TKeyLead FLeads[2];
};

// A dichotomous key: couplet N is FCouplets[N - 1] and the key starts at couplet 1. A couplet
// reached from two places (a species that shows both leads of an earlier one) is written once
// and both lead to it.
struct TDichotomousKey
{
    struct TDepths
    {
        // Couplets read before reaching a species, by the shortest way, over all species.
        double FMean = 0;
        int FMax = 0;
    };

    struct TLeaves
    {
        int FCount = 0;
        // Leaves that hold one species.
        int FSingle = 0;
        // The species at the largest leaf.
        int FLargest = 0;
        // Leaves left whole to keep the key short, and the species at the largest of them.
        int FShortened = 0;
        int FLargestShortened = 0;
    };

    std::vector<TKeyCouplet> FCouplets;
    // Without couplets, the species of the one leaf there is.
    std::vector<int> FRoot;

    TDepths Depths(int speciesCount) const;
    TLeaves Leaves() const;
    // The shortest number of couplets read from the start to each couplet, by couplet index.
    std::vector<int> CoupletDepths() const;
    // Where each species is first reached: the couplet index and lead of its shallowest leaf.
    using TFirstLeaves = std::map<int, std::pair<size_t, int>>;
    TFirstLeaves FirstLeaves() const;
};
