/*
 * Turns state codes and places into the words a spreadsheet cell shows, and cell text back into
 * codes and places. The state labels are read once, in the constructor, for each feature from
 * dfXct to dfProfile; the place names come from the dictionary of the map they lie on. Lookups go
 * by word first and by number second, and writing avoids words that would not read back to the
 * same code.
 */
#include "TTableWords.h"

#include "core/TDefn.h"
#include "data/TStateLabels.h"
#include "settings/TIniFiler.h"

#include <QRegularExpression>

namespace {
bool SameWord(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

TTableWords::TTableWords(TSession& session)
{
    // One entry per feature from dfXct to dfProfile; a feature outside that range finds an empty
    // list below, so its states are written and read as numbers only.
    for (int df = dfXct; df <= dfProfile; ++df) {
        TFeatureWords& words = FFeatures[df];
        const TStateLabels labels(session, TDiagFeature(df));
        for (const TStateLabels::TState& state : labels.States())
            words.States << std::pair{state.FCode, state.FLabel.trimmed()};
    }
}

QString TTableWords::StateName(TDiagFeature df, int code) const
{
    for (const auto& [state, label] : FFeatures.value(df).States)
        if (state == code && !label.isEmpty() && !HasSeparator(label) && !Number(label))
            return label;
    return QString::number(code);
}

std::optional<int> TTableWords::FindState(TDiagFeature df, const QString& text) const
{
    const QList<std::pair<int, QString>> states = FFeatures.value(df).States;
    // Labels are tried before numbers, so text naming a state by label is never taken as another
    // state's number.
    for (const auto& [state, label] : states)
        if (SameWord(label, text))
            return state;
    const std::optional<int> number = Number(text);
    // A number is accepted only when it is the code of a state the feature has; 7 finds nothing if
    // no state has code 7.
    for (const auto& [state, label] : states)
        if (number && state == *number)
            return state;
    return std::nullopt;
}

QStringList TTableWords::StateNames(TDiagFeature df) const
{
    QStringList names;
    // Each state once, in the order of the labels, under the word StateName would write for it.
    for (const auto& [state, label] : FFeatures.value(df).States)
        names << StateName(df, state);
    return names;
}

QString TTableWords::PlaceName(TLocation place)
{
    // The dictionary names a place only on its own map.
    TIniFiler settings;
    // Places up to lsTAS are named on the state map, the others on the region map; the settings
    // object here is a local one, so the user's choice of map is left alone.
    settings.FLocStateMap = place <= lsTAS;
    TDefn defn;
    defn.FIniFiler = &settings;
    return defn.LocationToName(place);
}

QList<TLocation> TTableWords::Places(bool stateMap)
{
    // lsAust comes first and belongs to both maps; the map then adds its run of places in enum
    // order.
    QList<TLocation> places{lsAust};
    const int first = stateMap ? lsNSW : lsNECoast;
    const int last = stateMap ? lsTAS : lsXTas;
    for (int place = first; place <= last; ++place)
        places << TLocation(place);
    return places;
}

std::optional<TLocation> TTableWords::FindPlace(bool stateMap, const QString& text)
{
    const QList<TLocation> places = Places(stateMap);
    for (TLocation place : places)
        if (SameWord(PlaceName(place), text))
            return place;
    const std::optional<int> number = Number(text);
    for (TLocation place : places)
        if (number && int(place) == *number)
            return place;
    return std::nullopt;
}

QStringList TTableWords::Split(const QString& cell)
{
    static const QRegularExpression separators(QStringLiteral("[|/]"));
    QStringList parts;
    // "A | | B/" gives "A" and "B": blanks around each part are dropped and empty parts left out.
    for (const QString& part : cell.split(separators))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts;
}

bool TTableWords::HasSeparator(const QString& text)
{
    return text.contains(QLatin1Char('|')) || text.contains(QLatin1Char('/'));
}
