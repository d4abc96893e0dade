/*
 * Carries a hair's search criteria between the live settings and the JSON kept with the hair. One
 * table pairs each diagnostic feature with its JSON key and its settings field, and all four
 * conversions loop over it, so a feature added there travels through every one. A feature value of
 * 0 in the settings means unset and is left out of FValues. FromJson checks each number it reads
 * and raises EVelloraError for one that is out of range.
 */
#include "THairCriteria.h"

#include "core/EVelloraError.h"
#include "core/TStateFeature.h"
#include "settings/TIniFiler.h"

namespace {
struct TSavedFeature
{
    TDiagFeature df;
    const char* name;
    // The int member of TStoredSettings holding this feature, reached as settings.*criterion.
    int TStoredSettings::*criterion;
};

const TSavedFeature cFeatures[] = {
    {dfXct, "cross-section", &TStoredSettings::FXct},
    {dfMedulla, "medulla", &TStoredSettings::FMedulla},
    {dfScPattern, "scale-pattern", &TStoredSettings::FScPattern},
    {dfScDistance, "scale-separation", &TStoredSettings::FScDistance},
    {dfScMargin, "scale-edges", &TStoredSettings::FScMargin},
    {dfDiameter, "diameter", &TStoredSettings::FDiameter},
    {dfLength, "length", &TStoredSettings::FLength},
    {dfHairTip, "hair-tip", &TStoredSettings::FHairtip},
    {dfProfile, "profile", &TStoredSettings::FProfile},
};

const QString cState = QStringLiteral("state");
const QString cRegion = QStringLiteral("region");
const QString cMap = QStringLiteral("map");
const QString cMatching = QStringLiteral("matching");
const QString cMismatches = QStringLiteral("mismatches");
const QString cExact = QStringLiteral("exact");
const QString cFuzzy = QStringLiteral("fuzzy");

// A missing key gives 0; a present one must be a whole number from 0 to most. A non-number reads
// as -1, so 2.5, -3 and "x" all raise EVelloraError.
int wholeNumber(const QJsonObject& json, const QString& key, int most)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return 0;
    const double number = value.toDouble(-1);
    if (number < 0 || number > most || number != double(int(number)))
        throw EVelloraError(
            QStringLiteral("The hair's criteria are damaged: \"%1\" is not a number from 0 to %2.")
                .arg(key)
                .arg(most));
    return int(number);
}
} // namespace

THairCriteria THairCriteria::From(const TIniFiler& settings)
{
    THairCriteria criteria;
    // Only nonzero values are kept, so a feature left at 0 is absent and ToJson omits it.
    for (const TSavedFeature& feature : cFeatures)
        if (settings.*feature.criterion != 0)
            criteria.FValues.insert(feature.df, settings.*feature.criterion);
    criteria.FLocState = settings.FLocState;
    criteria.FLocRegion = settings.FLocRegion;
    criteria.FStateMap = settings.FLocStateMap;
    criteria.FExact = settings.FExactMatch != 0;
    criteria.FMismatches = settings.FMismatches;
    return criteria;
}

void THairCriteria::ApplyTo(TIniFiler& settings) const
{
    // Every feature is written, and one absent from FValues is set to 0, clearing the value an
    // earlier search left.
    for (const TSavedFeature& feature : cFeatures)
        settings.*feature.criterion = FValues.value(feature.df, 0);
    settings.SetLocState(FLocState);
    settings.SetLocRegion(FLocRegion);
    settings.FLocStateMap = FStateMap;
    settings.FExactMatch = FExact ? 1 : 0;
    settings.FMismatches = FMismatches;
}

QJsonObject THairCriteria::ToJson() const
{
    QJsonObject json;
    for (const TSavedFeature& feature : cFeatures)
        if (FValues.contains(feature.df))
            json.insert(QLatin1String(feature.name), FValues.value(feature.df));
    if (FLocState != lsNone)
        json.insert(cState, int(FLocState));
    if (FLocRegion != lsNone)
        json.insert(cRegion, int(FLocRegion));
    // Written as words. FromJson takes any word but "region" as the state map and any but "fuzzy"
    // as exact, so missing keys give the defaults.
    json.insert(cMap, FStateMap ? cState : cRegion);
    json.insert(cMatching, FExact ? cExact : cFuzzy);
    json.insert(cMismatches, FMismatches);
    return json;
}

THairCriteria THairCriteria::FromJson(const QJsonObject& json)
{
    constexpr int cMostValue = 1000000;
    THairCriteria criteria;
    for (const TSavedFeature& feature : cFeatures)
        if (json.contains(QLatin1String(feature.name)))
            criteria.FValues.insert(feature.df,
                                    wholeNumber(json, QLatin1String(feature.name), cMostValue));
    // State and region are accepted only from 0 up to lsXTas.
    criteria.FLocState = TLocation(wholeNumber(json, cState, lsXTas));
    criteria.FLocRegion = TLocation(wholeNumber(json, cRegion, lsXTas));
    criteria.FStateMap = json.value(cMap).toString() != cRegion;
    criteria.FExact = json.value(cMatching).toString() != cFuzzy;
    criteria.FMismatches = wholeNumber(json, cMismatches, TIniFiler::cMaxMismatches);
    return criteria;
}
