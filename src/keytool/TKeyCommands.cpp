/*
 * Answers the key tool's commands: a table of commands with their arguments, counts of arguments
 * and handlers, and the handlers for features, match, best and why, each of which writes both the
 * text lines and the JSON object of its answer into one TKeyOutput. Match, best and why speak of
 * the species in play, and match and best start with the same heading of matching and criteria.
 * Lists that may be very long, such as the species matched, are written straight into a UTF-8
 * buffer a species at a time rather than built as JSON values.
 */
#include "TKeyCommands.h"

#include "EKeyUsage.h"
#include "TKeyCheckCommand.h"
#include "TKeyCriteria.h"
#include "TKeyData.h"
#include "TKeyGenCommands.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeySurveyCommand.h"
#include "TKeyVocabulary.h"
#include "TNameLookup.h"
#include "TUtf8Buffer.h"
#include "core/TFeatureRanking.h"
#include "core/TSpeciesDifferences.h"
#include "core/TSpeciesList.h"
#include "looksrc/TDefnStrings.h"
#include "refdata/TSpeciesWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <bit>

namespace {

// Written as UTF-8 straight into the answer: a match may name tens of thousands of species.
void writeSpeciesWords(TUtf8Buffer& text, const TSpeciesItem& item)
{
    text.Text(item.FLatin);
    // A species with no common name is written by its Latin name alone, with no empty parentheses.
    if (item.FCommon.isEmpty())
        return;
    text.Raw(" (");
    text.Text(item.FCommon);
    text.Raw(")");
}

QString matchingWords(const TIniFiler& settings)
{
    // An FExactMatch of zero means fuzzy and any other value exact; with FMismatches 2 the words
    // are "fuzzy with up to 2 mismatches".
    QString words = settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    if (settings.FMismatches > 0)
        words += QStringLiteral(" with up to ") +
                 TKeyCommands::Plural(settings.FMismatches, "mismatch", "mismatches");
    return words;
}

// What every answer about the species in play starts with: how they were matched and against
// which criteria.
void searchHeading(const TKeyContext& c, TKeyOutput& out)
{
    TIniFiler& settings = c.FData.IniFiler();
    // The criteria are described once and serve both the JSON and the text lines, so the two
    // agree.
    const QJsonArray criteria =
        TKeyCriteria::Describe(c.FData, c.FVocabulary, TKeyCriteria::SetCriteria(c.FData));
    QJsonObject& json = out.Json();
    json[QStringLiteral("group")] = c.FData.Group();
    json[QStringLiteral("matching")] =
        settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    json[QStringLiteral("tolerance")] = settings.FMismatches;
    json[QStringLiteral("criteria")] = criteria;
    const int count = c.FData.InPlayCount();
    json[QStringLiteral("count")] = count;
    // With one species in play the line ends "1 species in play", as both forms of the word are
    // alike.
    out.Line(QStringLiteral("Species group %1, %2 matching: %3 in play")
                 .arg(c.FData.Group(), matchingWords(settings),
                      TKeyCommands::Plural(count, "species", "species")));
    const QStringList lines = TKeyCriteria::Lines(criteria);
    if (lines.isEmpty())
        out.Line(QStringLiteral("  no criteria set"));
    for (const QString& line : lines)
        out.Line(QStringLiteral("  ") + line);
    TKeyCriteria::AddMap(c.FData, json);
    out.Line(TKeyCriteria::MapLine(c.FData));
}

// A feature's option as the help writes it, so that both name its value alike ("--length=MM").
QString optionSynopsis(const QString& name)
{
    // A feature with no entry among the options falls back to its bare option, so its line still
    // names it.
    for (const TKeyOptions::TOption& option : TKeyOptions::Options()) {
        if (name == QLatin1String(option.FName))
            return TKeyOptions::Synopsis(option);
    }
    return QStringLiteral("--") + name;
}

void features(const TKeyContext& c, TKeyOutput& out)
{
    QJsonArray all;
    for (const TKeyVocabulary::TFeature& feature : c.FVocabulary.Features()) {
        QJsonObject json{{QStringLiteral("feature"), feature.FOption},
                         {QStringLiteral("name"), feature.FName}};
        // A feature with a unit is measured: its line shows the option as the help writes it, and
        // its JSON has a unit but no states. A feature without one lists each state's code and
        // name.
        if (!feature.FUnit.isEmpty()) {
            json[QStringLiteral("unit")] = feature.FUnit;
            out.Line(QStringLiteral("%1  %2").arg(optionSynopsis(feature.FOption), feature.FName));
        } else {
            out.Line(QStringLiteral("--%1  %2").arg(feature.FOption, feature.FName));
        }
        QJsonArray states;
        for (const TKeyVocabulary::TState& state : feature.FStates) {
            states.append(QJsonObject{{QStringLiteral("code"), state.FCode},
                                      {QStringLiteral("name"), state.FName}});
            // Codes are right-aligned in three places, so code 7 gives four spaces, 7, two spaces
            // and the name.
            out.Line(QStringLiteral("  %1  %2").arg(state.FCode, 3).arg(state.FName));
        }
        if (feature.FUnit.isEmpty())
            json[QStringLiteral("states")] = states;
        all.append(json);
    }
    out.Json()[QStringLiteral("features")] = all;
}

// The species in play as a JSON array, written as text: every species may be in play.
void writeMatchJson(TKeyData& data, TUtf8Buffer& json)
{
    json.Raw("[");
    // The separator starts as a newline and turns to ",\n" after the first species, so its first
    // character tells at the end whether any was written: none gives "[]", some close the array on
    // a line of its own.
    const char* separator = "\n";
    data.ForEachInPlay([&](const TSpeciesItem& item) {
        json.Raw(separator);
        json.Raw("        {\n            \"common\": ");
        json.JsonString(item.FCommon);
        json.Raw(",\n            \"id\": ");
        json.Number(item.FId);
        json.Raw(",\n            \"latin\": ");
        json.JsonString(item.FLatin);
        json.Raw(",\n            \"mismatches\": ");
        json.Number(item.FFailed);
        json.Raw("\n        }");
        separator = ",\n";
        json.EntryDone();
    });
    json.Raw(separator[0] == ',' ? "\n    ]" : "]");
}

// The species in play, a line each, with the mismatches that a tolerance lets pass.
void writeMatchText(TKeyData& data, TUtf8Buffer& text)
{
    data.ForEachInPlay([&text](const TSpeciesItem& item) {
        writeSpeciesWords(text, item);
        // A species that fails no criterion gets no bracket; one that fails two shows "  [2
        // mismatches]".
        if (item.FFailed != 0)
            text.Text(QStringLiteral("  [%1]").arg(
                TKeyCommands::Plural(item.FFailed, "mismatch", "mismatches")));
        text.Raw("\n");
        text.EntryDone();
    });
}

void match(const TKeyContext& c, TKeyOutput& out)
{
    searchHeading(c, out);
    out.Line();
    TKeyData& data = c.FData;
    if (out.IsJson()) {
        // JSON answers return here, so the species are written in one form only.
        out.JsonText(QStringLiteral("species"),
                     [&data](TUtf8Buffer& json) { writeMatchJson(data, json); });
        return;
    }
    out.Lines([&data](TUtf8Buffer& text) { writeMatchText(data, text); });
}

void best(const TKeyContext& c, TKeyOutput& out)
{
    searchHeading(c, out);
    out.Line();
    TIniFiler& settings = c.FData.IniFiler();
    QJsonArray ranked;
    for (const TFeatureRank& rank : TFeatureRanking::Rank(c.FData.Species(), settings)) {
        // The vocabulary entry is picked by the map setting as well as the feature.
        const auto& feature = c.FVocabulary.ByFeature(rank.FFeature, settings.FLocStateMap);
        ranked.append(QJsonObject{{QStringLiteral("feature"), feature.FOption},
                                  {QStringLiteral("name"), feature.FName},
                                  {QStringLiteral("expected"), rank.FExpected},
                                  {QStringLiteral("separates"), rank.FSeparates}});
        // The name is padded on the right to 20 characters, and the expected count has one
        // decimal, as in "3.5 species expected to remain".
        out.Line(QStringLiteral("%1  %2")
                     .arg(feature.FName, -20)
                     .arg(rank.FSeparates ? QStringLiteral("%1 species expected to remain")
                                                .arg(rank.FExpected, 0, 'f', 1)
                                          : QStringLiteral("does not separate them")));
    }
    out.Json()[QStringLiteral("features")] = ranked;
}

void why(const TKeyContext& c, TKeyOutput& out)
{
    // The command table gives why exactly one argument, so first() has one to take.
    const TSpeciesItem& item = c.FData.FindSpecies(c.FOptions.Arguments().first());
    TIniFiler& settings = c.FData.IniFiler();
    // The bits are the criteria the species fails under the matching in use; popcount counts them,
    // so bits 0 and 3 set give 2 mismatches.
    const uint32_t failed = item.FailedCriteriaFor(settings.FExactMatch);
    const QJsonArray criteria = TKeyCriteria::Describe(c.FData, c.FVocabulary, failed);
    QJsonObject& json = out.Json();
    json[QStringLiteral("species")] = TKeyCommands::SpeciesJson(item);
    json[QStringLiteral("matching")] =
        settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    json[QStringLiteral("tolerance")] = settings.FMismatches;
    json[QStringLiteral("inPlay")] = !item.FHidden;
    json[QStringLiteral("failed")] = criteria;
    const int count = std::popcount(failed);
    // Three cases: a species excluded, one in play despite criteria the tolerance lets pass, and
    // one in play that fails none; the lines of the failed criteria follow in each case.
    if (item.FHidden)
        out.Line(QStringLiteral("%1 is excluded (%2 matching) by:")
                     .arg(TKeyCommands::SpeciesWords(item), matchingWords(settings)));
    else if (count > 0)
        out.Line(QStringLiteral("%1 is in play (%2 matching) despite %3:")
                     .arg(TKeyCommands::SpeciesWords(item), matchingWords(settings),
                          TKeyCommands::Plural(count, "mismatch", "mismatches")));
    else
        out.Line(QStringLiteral("%1 is in play (%2 matching): it fails no criterion")
                     .arg(TKeyCommands::SpeciesWords(item), matchingWords(settings)));
    for (const QString& line : TKeyCriteria::Lines(criteria))
        out.Line(QStringLiteral("  ") + line);
    TKeyCriteria::AddMap(c.FData, json);
    out.Line(TKeyCriteria::MapLine(c.FData));
}

} // namespace

QJsonObject TKeyCommands::SpeciesJson(const TSpeciesItem& item)
{
    // An empty common name stays in the object as an empty string.
    return {{QStringLiteral("id"), item.FId},
            {QStringLiteral("latin"), item.FLatin},
            {QStringLiteral("common"), item.FCommon}};
}

QString TKeyCommands::SpeciesWords(const TSpeciesItem& item)
{
    TUtf8Buffer text;
    // Shares writeSpeciesWords with the streamed lists, so a species reads the same in every
    // answer.
    writeSpeciesWords(text, item);
    return QString::fromUtf8(text.Take());
}

QString TKeyCommands::Plural(int count, const char* one, const char* many)
{
    // Plural(1, "mismatch", "mismatches") gives "1 mismatch"; 0 or 2 take the second form.
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

const std::vector<TKeyCommands::TCommand>& TKeyCommands::Commands()
{
    // A local static, built on the first call and shared by each later one; Find's numbers are
    // indices into this order.
    static const std::vector<TCommand> commands = {
        {"features", "", "every feature and its states, with their codes", 0, 0, false, false,
         features},
        {"match", "", "the species in play for the criteria given", 0, 0, true, true, match, true},
        {"best", "", "the features best looked at next", 0, 0, true, true, best},
        {"why", "SPECIES", "the criteria that count against a species", 1, 1, true, true, why},
        {"diagnose", "SPECIES", "the fewest features that tell a species from the others in play",
         1, 1, true, true, TKeyGenCommands::Diagnose},
        {"key", "[FILE]", "a dichotomous key to the species in play, as text, HTML or JSON", 0, 1,
         true, true, TKeyGenCommands::Key},
        {"differences", "SPECIES...", "the features on which two to five species differ",
         TSpeciesDifferences::cMinSpecies, TSpeciesDifferences::cMaxSpecies, false, true, nullptr,
         false, true, true},
        {"describe", "SPECIES|image:FEATURE/SAMPLE/NUMBER",
         "a species' features and notes, or a recorded image and its measurements, in words", 1, 1,
         false, true, nullptr, false, true, true},
        {"export-sdd", "FILE", "the key as a TDWG SDD 1.1 document, its pictures beside it", 1, 1,
         false, true, nullptr, false, false, true},
        {"export-package", "FILE [SPECIES]...",
         "a package of the species named, or of the group, for the program's import", 1,
         1 + TSpeciesWriter::cMaxSpeciesId, false, true, nullptr, false, false, true},
        {"check", "", "the collection report: what the reference data lacks or breaks", 0, 0, false,
         false, TKeyCheckCommand::Run},
        {"survey", "list|show|results|export FILE [SAMPLE]",
         "a survey's samples, a sample's hairs, the survey's results, or its CSV or Darwin Core "
         "export",
         2, 3, false, false, nullptr, false, false, false, TKeySurveyCommand::Run},
        {"export-web", "DIR", "the key as a web site in DIR, for any browser, with no server", 1, 1,
         false, true, nullptr, false, false, true},
        {"import-table", "FILE", "the species of a spreadsheet (CSV) into the reference data", 1, 1,
         false, false, nullptr, false, false, true},
        {"export-table", "FILE", "the species of the group as a spreadsheet (CSV)", 1, 1, false,
         true, nullptr, false, false, true},
        {"import-sdd", "FILE", "the taxa of an SDD 1.1 document into the reference data", 1, 1,
         false, false, nullptr, false, false, true},
        {"help", "[COMMAND]", "this help, or a command's own", 0, 1, false, false, nullptr},
    };
    return commands;
}

const TKeyCommands::TCommand& TKeyCommands::Find(const QString& name)
{
    // Each command's index is registered under its name, and the index found picks the entry; at()
    // throws std::out_of_range for an index outside the table.
    TNameLookup lookup(QStringLiteral("command"), false);
    const std::vector<TCommand>& commands = Commands();
    for (size_t i = 0; i < commands.size(); ++i)
        lookup.Add(int(i), QLatin1String(commands[i].FName));
    return commands.at(size_t(lookup.Find(name)));
}
