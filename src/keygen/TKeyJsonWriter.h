#pragma once

#include "TDichotomousKey.h"

#include <QJsonArray>
#include <QJsonObject>

class TAcceptedStates;
class TKeyWords;
class TSpeciesItem;

// A dichotomous key as JSON: "couplets", each with its "number", "feature" (id) and "name" and
// two "leads" naming their "states" (codes and labels) and either "goTo" a couplet or the
// "species" there.
class TKeyJsonWriter
{
public:
    static QJsonObject Write(const TDichotomousKey& key, const TAcceptedStates& states,
                             const TKeyWords& words);
    static QJsonObject Species(const TSpeciesItem& item);
    static QJsonArray SpeciesArray(const TAcceptedStates& states, const std::vector<int>& species);
};
