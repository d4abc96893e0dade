#include "TKeyCommands.h"

#include "EKeyUsage.h"
#include "TKeyCriteria.h"
#include "TKeyData.h"
#include "TKeyGenCommands.h"
#include "TKeyImageCommand.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyPackageCommand.h"
#include "TKeyProgress.h"
#include "TKeyTableCommands.h"
#include "TKeyTarget.h"
#include "TKeyVocabulary.h"
#include "TNameLookup.h"
#include "TUtf8Buffer.h"
#include "core/TDefn.h"
#include "core/TFeatureRanking.h"
#include "core/TSpeciesDifferences.h"
#include "core/TSpeciesList.h"
#include "data/TTreeDefnServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "looksrc/TDifferencesReport.h"
#include "printsrc/TPrintDefnServer.h"
#include "refdata/TSpeciesWriter.h"
#include "sdd/TSddDocumentFiles.h"
#include "sdd/TSddExport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextDocument>
#include <bit>

namespace {

QJsonObject speciesJson(const TSpeciesItem& item)
{
    return {{QStringLiteral("id"), item.FId},
            {QStringLiteral("latin"), item.FLatin},
            {QStringLiteral("common"), item.FCommon}};
}

// Written as UTF-8 straight into the answer: a match may name tens of thousands of species.
void writeSpeciesWords(TUtf8Buffer& text, const TSpeciesItem& item)
{
    text.Text(item.FLatin);
    if (item.FCommon.isEmpty())
        return;
    text.Raw(" (");
    text.Text(item.FCommon);
    text.Raw(")");
}

QString speciesWords(const TSpeciesItem& item)
{
    TUtf8Buffer text;
    writeSpeciesWords(text, item);
    return QString::fromUtf8(text.Take());
}

QString plural(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString matchingWords(const TIniFiler& settings)
{
    QString words = settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    if (settings.FMismatches > 0)
        words +=
            QStringLiteral(" with up to ") + plural(settings.FMismatches, "mismatch", "mismatches");
    return words;
}

// What every answer about the species in play starts with: how they were matched and against
// which criteria.
void searchHeading(const TKeyContext& c, TKeyOutput& out)
{
    TIniFiler& settings = c.FData.IniFiler();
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
    out.Line(
        QStringLiteral("Species group %1, %2 matching: %3 in play")
            .arg(c.FData.Group(), matchingWords(settings), plural(count, "species", "species")));
    const QStringList lines = TKeyCriteria::Lines(criteria);
    if (lines.isEmpty())
        out.Line(QStringLiteral("  no criteria set"));
    for (const QString& line : lines)
        out.Line(QStringLiteral("  ") + line);
}

// A feature's option as the help writes it, so that both name its value alike ("--length=MM").
QString optionSynopsis(const QString& name)
{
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
        if (item.FFailed != 0)
            text.Text(QStringLiteral("  [%1]").arg(plural(item.FFailed, "mismatch", "mismatches")));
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
        const auto& feature = c.FVocabulary.ByFeature(rank.FFeature, settings.FLocStateMap);
        ranked.append(QJsonObject{{QStringLiteral("feature"), feature.FOption},
                                  {QStringLiteral("name"), feature.FName},
                                  {QStringLiteral("expected"), rank.FExpected},
                                  {QStringLiteral("separates"), rank.FSeparates}});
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
    const TSpeciesItem& item = c.FData.FindSpecies(c.FOptions.Arguments().first());
    TIniFiler& settings = c.FData.IniFiler();
    const uint32_t failed = item.FailedCriteriaFor(settings.FExactMatch);
    const QJsonArray criteria = TKeyCriteria::Describe(c.FData, c.FVocabulary, failed);
    QJsonObject& json = out.Json();
    json[QStringLiteral("species")] = speciesJson(item);
    json[QStringLiteral("matching")] =
        settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    json[QStringLiteral("tolerance")] = settings.FMismatches;
    json[QStringLiteral("inPlay")] = !item.FHidden;
    json[QStringLiteral("failed")] = criteria;
    const int count = std::popcount(failed);
    if (item.FHidden)
        out.Line(QStringLiteral("%1 is excluded (%2 matching) by:")
                     .arg(speciesWords(item), matchingWords(settings)));
    else if (count > 0)
        out.Line(QStringLiteral("%1 is in play (%2 matching) despite %3:")
                     .arg(speciesWords(item), matchingWords(settings),
                          plural(count, "mismatch", "mismatches")));
    else
        out.Line(QStringLiteral("%1 is in play (%2 matching): it fails no criterion")
                     .arg(speciesWords(item), matchingWords(settings)));
    for (const QString& line : TKeyCriteria::Lines(criteria))
        out.Line(QStringLiteral("  ") + line);
}

void differences(const TKeyContext& c, TKeyOutput& out)
{
    std::vector<const TSpeciesItem*> species;
    QJsonArray speciesArray;
    for (const QString& name : c.FOptions.Arguments()) {
        const TSpeciesItem& item = c.FData.FindSpecies(name);
        if (std::find(species.begin(), species.end(), &item) != species.end())
            throw EKeyUsage(QStringLiteral("%1 is named twice").arg(speciesWords(item)));
        species.push_back(&item);
        speciesArray.append(speciesJson(item));
    }
    TDefnStrings& strings = *c.FData.Search().DefnStrings();
    TIniFiler& settings = c.FData.IniFiler();
    // The species' records are named as Look mode names them.
    settings.FMode = mdLook;
    const bool stateMap = settings.FLocStateMap;
    QJsonArray rows;
    const std::vector<TFeatureDifference> differences = TSpeciesDifferences::Differences(species);
    if (differences.empty())
        out.Line(QStringLiteral("Their records do not differ in any feature."));
    for (const TFeatureDifference& row : differences) {
        TDefnString& line = strings.Item(row.FFeature - dfXct);
        const auto& feature = c.FVocabulary.ByFeature(row.FFeature, stateMap);
        const QString name = c.FData.DefnServer().GetDefn()->FeatureToLong(row.FFeature);
        out.Line(name + QLatin1Char(':'));
        QJsonArray values;
        for (size_t i = 0; i < species.size(); ++i) {
            const QString words = TDifferencesReport::ValueWords(line, row.FValues[i]);
            const QStringList also = TDifferencesReport::VariationWords(line, row.FVariations[i]);
            values.append(
                QJsonObject{{QStringLiteral("value"), row.FValues[i]},
                            {QStringLiteral("text"), words},
                            {QStringLiteral("variations"), QJsonArray::fromStringList(also)}});
            out.Line(QStringLiteral("  %1: %2%3")
                         .arg(species[i]->FLatin, words,
                              also.isEmpty() ? QString()
                                             : QStringLiteral(" (also: %1)")
                                                   .arg(also.join(QStringLiteral(" + ")))));
        }
        rows.append(QJsonObject{{QStringLiteral("feature"), feature.FOption},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("values"), values}});
    }
    out.Json()[QStringLiteral("species")] = speciesArray;
    out.Json()[QStringLiteral("differences")] = rows;
}

// The species' place in the taxonomy, by the tree's own names of its levels.
QJsonObject taxonomy(TKeyData& data, const TSpeciesItem& item, TKeyOutput& out)
{
    TTreeDefnServer tree;
    tree.initialise(&data, &data.IniFiler(), &data.DefnServer());
    QJsonObject json;
    QStringList words;
    const std::pair<TLevelType, int32_t> levels[] = {
        {ltSubClass, item.FSubClass}, {ltOrder, item.FOrder}, {ltFamily, item.FFamily}};
    for (const auto& [level, id] : levels) {
        const QString levelName = data.DefnServer().GetDefn()->LevelToName(level);
        const QString name = tree.LevelIdToName(TIniFiler::PackLevelId(level, id));
        json[levelName.toLower()] = name;
        words << levelName + QStringLiteral(": ") + name;
    }
    tree.CloseDataSets();
    out.Line(words.join(QStringLiteral("; ")));
    return json;
}

void describe(const TKeyContext& c, TKeyOutput& out)
{
    if (TKeyImageCommand::Names(c.FOptions.Arguments().first())) {
        TKeyImageCommand::Describe(c, out);
        return;
    }
    const TSpeciesItem& item = c.FData.FindSpecies(c.FOptions.Arguments().first());
    TIniFiler& settings = c.FData.IniFiler();
    out.Line(speciesWords(item));
    out.Json()[QStringLiteral("species")] = speciesJson(item);
    out.Json()[QStringLiteral("taxonomy")] = taxonomy(c.FData, item, out);
    out.Line();

    settings.FMode = mdLook;
    settings.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, item.FId));
    TPrintDefnServer print;
    print.initialise(&c.FData, &settings, &c.FData.DefnServer());
    print.SelectChanged();
    QJsonArray lines;
    for (const QString& line : print.GetDefnString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char('\t'), 0, 0);
        const QString text = line.section(QLatin1Char('\t'), 1).simplified();
        lines.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("text"), text}});
        out.Line(name + QStringLiteral(": ") + text);
    }
    out.Json()[QStringLiteral("features")] = lines;

    // The reference notes, as a report prints them, with the user's own notes after them. The
    // user notes table is only read where the program has made it. Notes that cannot be read
    // fail the answer rather than leave it silently short.
    TDefnServer& server = c.FData.DefnServer();
    const bool userNotes =
        c.FData.HasUserDir() && server.HasTable(cUserDataDb, QStringLiteral("UserNotes"));
    QTextDocument notes;
    try {
        print.GetData(item.FId, notes,
                      {.notes = true, .userNotes = userNotes, .hair = false, .names = false});
    } catch (const EVelloraError& error) {
        throw EVelloraError(QStringLiteral("the notes of %1 cannot be read: %2")
                                .arg(speciesWords(item), error.message().simplified()));
    }
    print.CloseDataSets();
    const QString text = notes.toPlainText().trimmed();
    out.Json()[QStringLiteral("notes")] = text;
    if (!text.isEmpty()) {
        out.Line();
        out.Text(text);
    }
}

// Refuses a target the export may not write, before anything is read. "-" is the standard
// output, where the document is the whole answer.
void checkExportTarget(const TKeyContext& c, const TKeyOutput& out, const QString& fileName)
{
    if (fileName == QLatin1String("-")) {
        if (out.IsJson())
            throw EKeyUsage(QStringLiteral("--json does not apply to export-sdd -, whose answer "
                                           "is the document"));
        return;
    }
    TKeyTarget::Check(QStringLiteral("export-sdd"), fileName, c.FData.IniFiler().FDataDir);
}

void answerExport(const TKeyContext& c, TKeyOutput& out, const QString& fileName, int pictures)
{
    const int count = c.FData.Species().Count();
    const QString media = TSddDocumentFiles::MediaFolderOf(fileName);
    out.Json()[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    out.Json()[QStringLiteral("group")] = c.FData.Group();
    out.Json()[QStringLiteral("species")] = count;
    out.Json()[QStringLiteral("media")] = QFileInfo(media).absoluteFilePath();
    out.Json()[QStringLiteral("pictures")] = pictures;
    out.Line(QStringLiteral("Wrote %1 of group %2 to %3 and %4 to %5")
                 .arg(plural(count, "species", "species"), c.FData.Group(), fileName,
                      plural(pictures, "picture", "pictures"), media));
}

void exportSdd(const TKeyContext& c, TKeyOutput& out)
{
    const QString fileName = c.FOptions.Arguments().first();
    checkExportTarget(c, out, fileName);
    TKeyProgress progress;
    TSddExport exporter(c.FData.DefnServer());
    exporter.SetProgress([&progress](int done, int total) {
        progress.Step(QStringLiteral("Writing species"), done, total);
    });
    if (fileName == QLatin1String("-")) {
        const QByteArray document = exporter.Document();
        progress.Finish();
        out.Text(QString::fromUtf8(document));
        c.FData.ShowError(QStringLiteral("the pictures are left out of a document written to "
                                         "the standard output; name a file to have them "
                                         "written beside it"));
        return;
    }
    QString error;
    const bool written = exporter.Write(fileName, error);
    progress.Finish();
    if (!written)
        throw EVelloraError(error);
    answerExport(c, out, fileName, exporter.Pictures());
}

} // namespace

const std::vector<TKeyCommands::TCommand>& TKeyCommands::Commands()
{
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
         TSpeciesDifferences::cMinSpecies, TSpeciesDifferences::cMaxSpecies, false, true,
         differences},
        {"describe", "SPECIES|image:FEATURE/SAMPLE/NUMBER",
         "a species' features and notes, or a recorded image and its measurements, in words", 1, 1,
         false, true, describe},
        {"export-sdd", "FILE", "the key as a TDWG SDD 1.1 document, its pictures beside it", 1, 1,
         false, true, exportSdd},
        {"export-package", "FILE [SPECIES]...",
         "a package of the species named, or of the group, for the program's import", 1,
         1 + TSpeciesWriter::cMaxSpeciesId, false, true, TKeyPackageCommand::Run},
        {"import-table", "FILE", "the species of a spreadsheet (CSV) into the reference data", 1, 1,
         false, false, TKeyTableCommands::Import},
        {"export-table", "FILE", "the species of the group as a spreadsheet (CSV)", 1, 1, false,
         true, TKeyTableCommands::Export},
        {"import-sdd", "FILE", "the taxa of an SDD 1.1 document into the reference data", 1, 1,
         false, false, TKeyTableCommands::ImportSdd},
        {"help", "[COMMAND]", "this help, or a command's own", 0, 1, false, false, nullptr},
    };
    return commands;
}

const TKeyCommands::TCommand& TKeyCommands::Find(const QString& name)
{
    TNameLookup lookup(QStringLiteral("command"), false);
    const std::vector<TCommand>& commands = Commands();
    for (size_t i = 0; i < commands.size(); ++i)
        lookup.Add(int(i), QLatin1String(commands[i].FName));
    return commands.at(size_t(lookup.Find(name)));
}
