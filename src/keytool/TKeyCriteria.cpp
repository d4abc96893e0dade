/*
 * Turns the command-line options into the search the Search pages would set, and puts the criteria
 * and the location map back into words. Apply chooses the map first, then sets exact or fuzzy
 * matching and the tolerance in the settings, and stores each feature value given in the search
 * server. SetCriteria reads back the features that are set as a bit mask, which Describe and Lines
 * turn into JSON and lines. The map choice is kept in TKeyData, so AddMap and MapLine report both
 * the map and where it was chosen.
 */
#include "TKeyCriteria.h"

#include "EKeyUsage.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyVocabulary.h"
#include "core/TFeatureRanking.h"
#include "looksrc/TDefnStrings.h"

#include <QJsonObject>

namespace {

// Trims the text and accepts only a whole number from 0 to most: with most 1000000, " 42 " gives
// 42, while "-1", "4.5" or "1000001" raise EKeyUsage naming the option and what it takes.
int wholeNumber(const QString& option, const QString& text, int most, const QString& what)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value < 0 || value > most)
        throw EKeyUsage(QStringLiteral("--%1 needs %2, not \"%3\"").arg(option, what, text));
    return value;
}

// A feature with a unit takes a measurement as a whole number; any other takes one of its named
// states, found through the feature's lookup from the words given.
int criterion(const TKeyVocabulary::TFeature& feature, const QString& text)
{
    if (!feature.FUnit.isEmpty())
        return wholeNumber(feature.FOption, text, 1000000,
                           QStringLiteral("a whole number of %1").arg(feature.FUnit));
    return feature.FLookup.Find(text);
}

struct MapSourceWords
{
    const char* FJson;
    const char* FText;
};

// In the order of TKeyData::TMapSource.
const MapSourceWords cMapSources[] = {
    {"default", "the program's default, as no profile was read"},
    {"profile", "from your profile"},
    {"option", "chosen on the command line"},
};

// Indexes cMapSources by the enum's value, so Default, Profile and Option must keep the order of
// the table's rows.
const MapSourceWords& mapSource(const TKeyData& data)
{
    return cMapSources[int(data.MapSource())];
}

// The map option given, or an empty name when neither is.
QString mapOption(const TKeyOptions& options, TKeyData& data)
{
    const bool state = options.Has(QStringLiteral("state"));
    const bool region = options.Has(QStringLiteral("region"));
    // Refused before any setting is changed; with neither option the map stays as the profile or
    // the default left it.
    if (state && region)
        throw EKeyUsage(QStringLiteral("--state and --region cannot be given together: the "
                                       "location is matched on one map at a time"));
    if (!state && !region)
        return QString();
    data.ChooseMap(state);
    return state ? QStringLiteral("state") : QStringLiteral("region");
}

} // namespace

void TKeyCriteria::ChooseMap(const TKeyOptions& options, TKeyData& data, const QString& command)
{
    const QString option = mapOption(options, data);
    // Only the bare option chooses the map here: a value after it, such as a place, is refused,
    // since the command matches on no place.
    if (!option.isEmpty() && !options.Value(option).isEmpty())
        throw EKeyUsage(QStringLiteral("%1 matches on no place: give --%2 alone to choose the map")
                            .arg(command, option));
}

void TKeyCriteria::Apply(const TKeyOptions& options, const TKeyVocabulary& vocabulary,
                         TKeyData& data)
{
    const QString option = mapOption(options, data);
    TIniFiler& settings = data.IniFiler();
    settings.FExactMatch = options.Has(QStringLiteral("fuzzy")) ? 0 : 1;
    // A tolerance must lie from 0 to cMaxMismatches; without the option the mismatches already in
    // the settings stand.
    if (options.Has(QStringLiteral("tolerance")))
        settings.FMismatches = wholeNumber(
            QStringLiteral("tolerance"), options.Value(QStringLiteral("tolerance")),
            TIniFiler::cMaxMismatches,
            QStringLiteral("a number of mismatches from 0 to %1").arg(TIniFiler::cMaxMismatches));
    // A place given with --fuzzy is still stored by the loop below and only warned about through
    // ShowError, not refused.
    if (settings.FExactMatch == 0 && !option.isEmpty() && !options.Value(option).isEmpty())
        data.ShowError(QStringLiteral("fuzzy matching ignores the location, as the program does; "
                                      "leave out --fuzzy to match on it"));
    // --state and --region alone choose the map and set no criterion.
    for (const QString& given : options.Given()) {
        const TKeyVocabulary::TFeature* feature = vocabulary.ByOption(given);
        // Options that are not features, and features given an empty value, store nothing.
        if (feature && !options.Value(given).isEmpty())
            data.Search().StoreMatchAsInt(feature->FFeature,
                                          criterion(*feature, options.Value(given)));
    }
}

uint32_t TKeyCriteria::SetCriteria(TKeyData& data)
{
    // Each feature from dfXct to dfLocation with a criterion sets bit df: criteria on features 2
    // and 5 give 4 + 32 = 36.
    uint32_t mask = 0;
    for (int df = dfXct; df <= dfLocation; ++df)
        if (TFeatureRanking::CriterionSet(data.IniFiler(), TDiagFeature(df)))
            mask |= 1u << df;
    return mask;
}

QJsonArray TKeyCriteria::Describe(TKeyData& data, const TKeyVocabulary& vocabulary, uint32_t mask)
{
    QJsonArray criteria;
    TDefnStrings& strings = *data.Search().DefnStrings();
    for (int df = dfXct; df <= dfLocation; ++df) {
        const uint32_t bit = 1u << df;
        if (!(mask & bit))
            continue;
        // The failed-criterion string holds the display name and the value's words, split at the
        // first tab: Colour, a tab, then red or blue gives name "Colour" and text "red or blue".
        const QString line = strings.ToFailedString(bit).trimmed();
        // The option naming a feature depends on the map, so the location is named by the option
        // of the map in use.
        const auto& feature = vocabulary.ByFeature(TDiagFeature(df), data.IniFiler().FLocStateMap);
        QJsonObject criterion{
            {QStringLiteral("feature"), feature.FOption},
            {QStringLiteral("name"), line.section(QLatin1Char('\t'), 0, 0)},
            {QStringLiteral("value"), data.Search().GetMatchAsInt(TDiagFeature(df))},
            {QStringLiteral("text"), line.section(QLatin1Char('\t'), 1)},
        };
        if (df == dfLocation && data.IniFiler().FExactMatch == 0)
            criterion[QStringLiteral("ignored")] = true;
        criteria.append(criterion);
    }
    return criteria;
}

QStringList TKeyCriteria::Lines(const QJsonArray& criteria)
{
    QStringList lines;
    for (const QJsonValue& c : criteria)
        lines << c[QStringLiteral("name")].toString() + QStringLiteral(": ") +
                     c[QStringLiteral("text")].toString() +
                     (c[QStringLiteral("ignored")].toBool()
                          ? QStringLiteral(" (ignored by fuzzy matching)")
                          : QString());
    return lines;
}

QString TKeyCriteria::MapWords(const TKeyData& data)
{
    return data.IniFiler().FLocStateMap ? QStringLiteral("states") : QStringLiteral("regions");
}

void TKeyCriteria::AddMap(const TKeyData& data, QJsonObject& json)
{
    json[QStringLiteral("locationMap")] = MapWords(data);
    json[QStringLiteral("locationMapFrom")] = QLatin1String(mapSource(data).FJson);
}

QString TKeyCriteria::MapLine(const TKeyData& data)
{
    return QStringLiteral("Location map: %1 (%2)")
        .arg(MapWords(data), QLatin1String(mapSource(data).FText));
}
