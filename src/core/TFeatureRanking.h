#pragma once

#include "Vocabulary.h"

#include <vector>

class TIniFiler;
class TSpeciesList;

// How well answering one feature would narrow the species still in play.
struct TFeatureRank
{
    TDiagFeature FFeature = dfNone;
    // The number of species expected to remain once the feature is answered.
    double FExpected = 0;
    // False when no answer could take a species out of play.
    bool FSeparates = false;
};

// Ranks the features whose criterion is not set by the species expected to remain after
// answering them, fewest first; features that cannot separate the species in play come last.
//
// The answer is taken to come from one of the species in play, each equally likely: a picture
// feature (or the location, where it is matched) shows one of the states the species passes
// on, each equally likely, so variations count as the match counts them; a measurement shows
// the species' recorded maximum. A species without a recorded value shows nothing but fails
// every answer. A species already carrying as many mismatches as the tolerance allows leaves
// on a failed answer; one with fewer stays.
class TFeatureRanking
{
public:
    // Works on the hidden flags and failed counts of the last match of list.
    static std::vector<TFeatureRank> Rank(const TSpeciesList& list, const TIniFiler& iniFiler);
    // Whether the feature's criterion is set; the location on the map in use.
    static bool CriterionSet(const TIniFiler& iniFiler, TDiagFeature df);
};
