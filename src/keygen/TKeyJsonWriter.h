#pragma once

#include "TDichotomousKey.h"

#include <QJsonArray>
#include <QJsonObject>

class TAcceptedStates;
class TKeyWords;
class TSpeciesItem;

// A dichotomous key as JSON: "couplets", each with its "number", "feature" (id) and "name" and
// two "leads" naming their "states" (codes and labels) and either "goTo" a couplet or the
// "species" there, "shortened" when the key left them whole to stay short; and the counts of
// its leaves.
class TKeyJsonWriter
{
public:
    static QJsonObject Write(const TDichotomousKey& key, const TAcceptedStates& states,
                             const TKeyWords& words);
    static QJsonObject Species(const TSpeciesItem& item);
    // "leaves", "leavesOfOne", "largestLeaf", "leavesShortened" and "largestShortenedLeaf".
    static void AddLeaves(QJsonObject& json, const TDichotomousKey& key);
    static QJsonArray SpeciesArray(const TAcceptedStates& states, const std::vector<int>& species);
};
