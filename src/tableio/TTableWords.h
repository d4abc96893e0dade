#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class TSession;

// The words a species spreadsheet names states and places by: each feature's state labels as
// the definition tables hold them ("Unknown" for state 0), and the names of the states and
// regions of the location maps. A cell may also give a state by its number.
class TTableWords
{
public:
    // The characters that part the states of one cell: the first state is the usual one, the
    // others its variations.
    static constexpr const char* cSeparators = "|/";

    // Reads the definition tables of the hair features on session.
    explicit TTableWords(TSession& session);

    // The label of a state; its number where the label is missing or holds a separator, so
    // that the cell reads back as written.
    QString StateName(TDiagFeature df, int code) const;
    // By label, letter case and surrounding blanks aside, or by number.
    std::optional<int> FindState(TDiagFeature df, const QString& text) const;
    // The labels a cell may use, for a reason that names them.
    QStringList StateNames(TDiagFeature df) const;

    // The name of a state (stateMap) or region on its map; lsAust is "Australia wide".
    static QString PlaceName(TLocation place);
    // By name or number, among the places of one map and lsAust.
    static std::optional<TLocation> FindPlace(bool stateMap, const QString& text);
    static QList<TLocation> Places(bool stateMap);

    // A cell's parts between separators, trimmed, empty ones left out.
    static QStringList Split(const QString& cell);
    static bool HasSeparator(const QString& text);

private:
    struct TFeatureWords
    {
        QList<std::pair<int, QString>> States;
    };
    QHash<int, TFeatureWords> FFeatures;
};
