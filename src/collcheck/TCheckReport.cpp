/*
 * Turns a list of findings into a text report or a JSON object. The text opens with a summary
 * line; then, for each kind in the order TCheckKinds::All gives, a blank line, a heading with that
 * kind's counts and one indented line per finding, with kinds that have no finding left out. The
 * JSON holds the totals and every finding in list order, each with its severity, kind name,
 * species and message.
 */
#include "TCheckReport.h"

#include "TCheckKinds.h"

#include <QJsonArray>
#include <algorithm>
#include <optional>

namespace {
// For example 0 gives "no warnings", 1 gives "1 warning" and 3 gives "3 warnings".
QString counted(qsizetype count, const char* one, const char* many)
{
    return count == 0
               ? QStringLiteral("no %1").arg(QLatin1String(many))
               : QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// With no kind given, findings of every kind are counted.
qsizetype countOf(const TCheckFindings& findings, TCheckSeverity severity,
                  std::optional<TCheckKind> kind = std::nullopt)
{
    return std::count_if(findings.begin(), findings.end(), [&](const TCheckFinding& f) {
        return f.Severity == severity && (!kind || f.Kind == *kind);
    });
}

QString counts(const TCheckFindings& findings, std::optional<TCheckKind> kind)
{
    const qsizetype errors = countOf(findings, csError, kind);
    const qsizetype warnings = countOf(findings, csWarning, kind);
    // For one kind, a severity with none is left out: 2 errors and no warnings give "2 errors";
    // the summary always names both, as in "no errors, 1 warning".
    if (kind && errors == 0)
        return counted(warnings, "warning", "warnings");
    if (kind && warnings == 0)
        return counted(errors, "error", "errors");
    return counted(errors, "error", "errors") + QStringLiteral(", ") +
           counted(warnings, "warning", "warnings");
}

QString speciesWords(const TCheckSpecies& species)
{
    // Falls back to "species 12" when there is no Latin name; a common name follows in brackets,
    // as in "Vombatus ursinus (Wombat)".
    const QString latin =
        species.Latin.isEmpty() ? QStringLiteral("species %1").arg(species.Id) : species.Latin;
    return species.Common.isEmpty() ? latin : QStringLiteral("%1 (%2)").arg(latin, species.Common);
}
} // namespace

QString TCheckReport::Summary(int speciesCount, const TCheckFindings& findings)
{
    return QStringLiteral("Checked %1 species: %2.")
        .arg(speciesCount)
        .arg(counts(findings, std::nullopt));
}

QString TCheckReport::KindHeading(TCheckKind kind, const TCheckFindings& findings)
{
    return QStringLiteral("%1: %2").arg(TCheckKinds::Heading(kind), counts(findings, kind));
}

QString TCheckReport::SpeciesWords(const QList<TCheckSpecies>& species)
{
    QStringList words;
    for (const TCheckSpecies& one : species)
        words << speciesWords(one);
    return words.join(QStringLiteral(", "));
}

QString TCheckReport::Line(const TCheckFinding& finding)
{
    // A finding about no species is just its message.
    if (finding.Species.isEmpty())
        return finding.Message;
    return SpeciesWords(finding.Species) + QStringLiteral(": ") + finding.Message;
}

QString TCheckReport::Text(int speciesCount, const TCheckFindings& findings)
{
    QString text;
    EachLine(speciesCount, findings,
             [&text](const QString& line) { text += line + QLatin1Char('\n'); });
    return text;
}

void TCheckReport::EachLine(int speciesCount, const TCheckFindings& findings,
                            const std::function<void(const QString& line)>& line)
{
    line(Summary(speciesCount, findings));
    for (TCheckKind kind : TCheckKinds::All()) {
        // Puts the blank line and heading just before a kind's first finding, so a kind with none
        // gets no heading; findings of one kind keep their order in the list.
        bool headed = false;
        for (const TCheckFinding& finding : findings) {
            if (finding.Kind != kind)
                continue;
            if (!headed) {
                line(QString());
                line(KindHeading(kind, findings));
            }
            headed = true;
            // For example "  Error: species 12: " followed by the message.
            line(QStringLiteral("  %1: %2")
                     .arg(finding.Severity == csError ? QStringLiteral("Error")
                                                      : QStringLiteral("Warning"),
                          Line(finding)));
        }
    }
}

QJsonObject TCheckReport::Json(int speciesCount, const TCheckFindings& findings)
{
    QJsonArray all;
    for (const TCheckFinding& finding : findings)
        all.append(JsonFinding(finding));
    // The totals come first and the findings array is added to them, in list order rather than by
    // kind.
    QJsonObject json = JsonCounts(speciesCount, findings);
    json.insert(QStringLiteral("findings"), all);
    return json;
}

QJsonObject TCheckReport::JsonCounts(int speciesCount, const TCheckFindings& findings)
{
    // Totals across all kinds, with no count per kind.
    return {{QStringLiteral("species"), speciesCount},
            {QStringLiteral("errors"), int(countOf(findings, csError))},
            {QStringLiteral("warnings"), int(countOf(findings, csWarning))}};
}

QJsonObject TCheckReport::JsonFinding(const TCheckFinding& finding)
{
    QJsonArray species;
    for (const TCheckSpecies& one : finding.Species)
        species.append(QJsonObject{{QStringLiteral("id"), one.Id},
                                   {QStringLiteral("latin"), one.Latin},
                                   {QStringLiteral("common"), one.Common}});
    return {{QStringLiteral("severity"), TCheckKinds::SeverityName(finding.Severity)},
            {QStringLiteral("kind"), TCheckKinds::Name(finding.Kind)},
            {QStringLiteral("species"), species},
            {QStringLiteral("message"), finding.Message}};
}
