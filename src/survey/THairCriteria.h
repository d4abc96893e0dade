#pragma once

#include "core/Vocabulary.h"

#include <QJsonObject>
#include <QMap>

class TIniFiler;

// The search a hair was identified with, exactly as it was set: each feature's state, the
// diameter and length, the state and region, which map the location was matched on, exact or
// fuzzy matching and the mismatches allowed. Features left unset are absent.
struct THairCriteria
{
    QMap<TDiagFeature, int> FValues;
    TLocation FLocState = lsNone;
    TLocation FLocRegion = lsNone;
    bool FStateMap = true;
    bool FExact = true;
    int FMismatches = 0;

    static THairCriteria From(const TIniFiler& settings);
    // Sets every criterion of the settings to this search, clearing those it left unset.
    void ApplyTo(TIniFiler& settings) const;

    QJsonObject ToJson() const;
    // Raises EVelloraError when the object is not one ToJson wrote.
    static THairCriteria FromJson(const QJsonObject& json);

    bool operator==(const THairCriteria&) const = default;
};
