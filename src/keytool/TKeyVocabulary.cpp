/*
 * Builds the features the command line names: one entry per picture feature of cOptions, then two
 * for the location, on the state map and on the region map. Read gives each entry its display
 * name, then either a unit for the measurements or the states from the definition strings, and a
 * lookup over those states. ByOption and ByFeature search that list in order.
 */
#include "TKeyVocabulary.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TBaseDefnServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "settings/TIniFiler.h"

#include <iterator>

namespace {

// A feature's name on the command line; unit is set only for the measurements, which take a
// number, not a state.
struct OptionName
{
    TDiagFeature df;
    const char* option;
    const char* unit;
};

// The command line's own names: kept apart from the display names, which may be reworded.
const OptionName cOptions[] = {
    {dfXct, "cross-section", nullptr},       {dfMedulla, "medulla", nullptr},
    {dfScPattern, "scale-pattern", nullptr}, {dfScDistance, "scale-separation", nullptr},
    {dfScMargin, "scale-edges", nullptr},    {dfDiameter, "diameter", "microns"},
    {dfLength, "length", "millimetres"},     {dfHairTip, "hair-tip", nullptr},
    {dfProfile, "profile", nullptr},
};

// The location's options, kept out of cOptions because the location gets two entries.
const char* const cStateOption = "state";
const char* const cRegionOption = "region";

} // namespace

QStringList TKeyVocabulary::OptionNames()
{
    QStringList names;
    for (const OptionName& o : cOptions)
        names << QString::fromLatin1(o.option);
    // The two location options come last, in the order Read adds their features.
    return names << QString::fromLatin1(cStateOption) << QString::fromLatin1(cRegionOption);
}

void TKeyVocabulary::Read(TBaseDefnServer& server, TDefn& defn)
{
    // Cleared so that a second Read replaces the list instead of adding to it.
    FFeatures.clear();
    for (const OptionName& o : cOptions) {
        TFeature& feature = FFeatures.emplace_back();
        feature.FFeature = o.df;
        feature.FOption = QString::fromLatin1(o.option);
        feature.FName = defn.FeatureToLong(o.df);
        feature.FLookup = TNameLookup(feature.FName.toLower() + QStringLiteral(" state"));
        if (o.unit) {
            feature.FUnit = QString::fromLatin1(o.unit);
            continue;
        }
        // The definition tables are open already for the criteria in words.
        const TStateLabels labels = server.DefnStrings()->Item(o.df - dfXct).StateLabels();
        for (const TStateLabels::TState& state : labels.States()) {
            // State 0 stands for "not set", which an unset criterion already says.
            if (state.FCode <= 0)
                continue;
            feature.FStates.push_back({state.FCode, state.FLabel});
            feature.FLookup.Add(state.FCode, state.FLabel);
        }
    }
    addLocation(defn, true);
    addLocation(defn, false);
}

// The location's names come from the dictionary, which names each place on its own map.
void TKeyVocabulary::addLocation(TDefn& defn, bool stateMap)
{
    TIniFiler* settings = defn.FIniFiler;
    const bool kept = settings->FLocStateMap;
    // Set to the map being listed for the LocationToName calls below, then put back so the
    // settings keep the map already chosen.
    settings->FLocStateMap = stateMap;
    TFeature& feature = FFeatures.emplace_back();
    feature.FFeature = dfLocation;
    feature.FStateMap = stateMap;
    feature.FOption = QString::fromLatin1(stateMap ? cStateOption : cRegionOption);
    feature.FName = stateMap ? QStringLiteral("State") : QStringLiteral("Region");
    feature.FLookup = TNameLookup(feature.FName.toLower());
    // The state map's codes run from lsNSW to lsTAS, the region map's from lsNECoast to lsXTas;
    // every code in the range becomes a state, unlike the picture features, where state 0 is
    // skipped.
    const int first = stateMap ? lsNSW : lsNECoast;
    const int last = stateMap ? lsTAS : lsXTas;
    for (int location = first; location <= last; ++location) {
        const QString name = defn.LocationToName(TLocation(location));
        feature.FStates.push_back({location, name});
        feature.FLookup.Add(location, name);
    }
    settings->FLocStateMap = kept;
}

const TKeyVocabulary::TFeature* TKeyVocabulary::ByOption(const QString& option) const
{
    for (const TFeature& feature : FFeatures)
        if (feature.FOption == option)
            return &feature;
    return nullptr;
}

const TKeyVocabulary::TFeature& TKeyVocabulary::ByFeature(TDiagFeature df, bool stateMap) const
{
    for (const TFeature& feature : FFeatures)
        if (feature.FFeature == df && (df != dfLocation || feature.FStateMap == stateMap))
            return feature;
    // A missing feature is a fault of the program, not of the command line, so it raises
    // EVelloraError, which exits with 1 rather than 2.
    throw EVelloraError(QStringLiteral("TKeyVocabulary.ByFeature: no feature %1").arg(int(df)));
}
