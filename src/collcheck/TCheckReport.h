#pragma once

#include "TCheckFinding.h"

#include <QJsonObject>
#include <QString>
#include <functional>

// The collection check's findings in words, as the report window copies and saves them and the
// key tool prints them, and as JSON for scripts.
class TCheckReport
{
public:
    // "Checked 150 species: no errors, 3 warnings."
    static QString Summary(int speciesCount, const TCheckFindings& findings);
    // "Features left unknown: 2 warnings".
    static QString KindHeading(TCheckKind kind, const TCheckFindings& findings);
    // "Vombatus ursinus (Common wombat), Lasiorhinus latifrons (...)"; the id where the species
    // has no Latin name to show.
    static QString SpeciesWords(const QList<TCheckSpecies>& species);
    // The species, then the message.
    static QString Line(const TCheckFinding& finding);
    // The summary, then each kind that has findings under its heading.
    static QString Text(int speciesCount, const TCheckFindings& findings);
    // The same a line at a time, without line feeds, for a report too long to hold whole.
    static void EachLine(int speciesCount, const TCheckFindings& findings,
                         const std::function<void(const QString& line)>& line);
    static QJsonObject Json(int speciesCount, const TCheckFindings& findings);
    // The parts of the JSON: the counts alone, and one finding of its list.
    static QJsonObject JsonCounts(int speciesCount, const TCheckFindings& findings);
    static QJsonObject JsonFinding(const TCheckFinding& finding);
};
