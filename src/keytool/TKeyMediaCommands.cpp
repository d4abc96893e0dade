/*
 * Holds the differences, describe and export-sdd commands, and the table through which Find maps a
 * command name to its run function, including commands that other classes implement. Each command
 * reads its arguments from c.FOptions and its data through c.FData, and writes both the text lines
 * and the JSON object of out, so the two forms carry the same facts. differences and describe set
 * the shared settings' mode to Look before using the definition servers, and nothing shown sets it
 * back afterwards.
 */
#include "TKeyMediaCommands.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyImageCommand.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyPackageCommand.h"
#include "TKeyProgress.h"
#include "TKeyTableCommands.h"
#include "TKeyTarget.h"
#include "TKeyVocabulary.h"
#include "TKeyWebCommand.h"
#include "core/TDefn.h"
#include "core/TSpeciesDifferences.h"
#include "core/TSpeciesList.h"
#include "data/TTreeDefnServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "looksrc/TDifferencesReport.h"
#include "printsrc/TPrintDefnServer.h"
#include "sdd/TSddDocumentFiles.h"
#include "sdd/TSddExport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextDocument>

namespace {

// Species are resolved in argument order, which every value column keeps. The same species named
// twice, even once by Latin name and once by id, resolves to the same item address and is a usage
// error.
void differences(const TKeyContext& c, TKeyOutput& out)
{
    std::vector<const TSpeciesItem*> species;
    QJsonArray speciesArray;
    for (const QString& name : c.FOptions.Arguments()) {
        const TSpeciesItem& item = c.FData.FindSpecies(name);
        if (std::find(species.begin(), species.end(), &item) != species.end())
            throw EKeyUsage(
                QStringLiteral("%1 is named twice").arg(TKeyCommands::SpeciesWords(item)));
        species.push_back(&item);
        speciesArray.append(TKeyCommands::SpeciesJson(item));
    }
    TDefnStrings& strings = *c.FData.Search().DefnStrings();
    TIniFiler& settings = c.FData.IniFiler();
    // The species' records are named as Look mode names them.
    settings.FMode = mdLook;
    // The profile's choice of map decides which vocabulary entry, and so which option name, each
    // feature is reported under.
    const bool stateMap = settings.FLocStateMap;
    QJsonArray rows;
    const std::vector<TFeatureDifference> differences = TSpeciesDifferences::Differences(species);
    // With no differences the text says so in one line and the JSON still gets an empty
    // "differences" array.
    if (differences.empty())
        out.Line(QStringLiteral("Their records do not differ in any feature."));
    for (const TFeatureDifference& row : differences) {
        // The strings are indexed from the first feature, so dfXct is item 0.
        TDefnString& line = strings.Item(row.FFeature - dfXct);
        const auto& feature = c.FVocabulary.ByFeature(row.FFeature, stateMap);
        const QString name = c.FData.DefnServer().GetDefn()->FeatureToLong(row.FFeature);
        out.Line(name + QLatin1Char(':'));
        QJsonArray values;
        // FValues and FVariations hold one entry for each species, in the same order as species.
        for (size_t i = 0; i < species.size(); ++i) {
            const QString words = TDifferencesReport::ValueWords(line, row.FValues[i]);
            const QStringList also = TDifferencesReport::VariationWords(line, row.FVariations[i]);
            values.append(
                QJsonObject{{QStringLiteral("value"), row.FValues[i]},
                            {QStringLiteral("text"), words},
                            {QStringLiteral("variations"), QJsonArray::fromStringList(also)}});
            // Each species gets one line under the feature; a species with variations A and B ends
            // its line with " (also: A + B)".
            out.Line(QStringLiteral("  %1: %2%3")
                         .arg(species[i]->FLatin, words,
                              also.isEmpty() ? QString()
                                             : QStringLiteral(" (also: %1)")
                                                   .arg(also.join(QStringLiteral(" + ")))));
        }
        // "feature" is the option name from the vocabulary, so a JSON reader can feed it back as a
        // criterion.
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
    // A tree server of its own, closed before returning, turns packed level ids into names.
    TTreeDefnServer tree;
    tree.initialise(&data, &data.IniFiler(), &data.DefnServer());
    QJsonObject json;
    QStringList words;
    // Subclass, order and family, in that order; each JSON key is the tree's level name in lower
    // case.
    const std::pair<TLevelType, int32_t> levels[] = {
        {ltSubClass, item.FSubClass}, {ltOrder, item.FOrder}, {ltFamily, item.FFamily}};
    for (const auto& [level, id] : levels) {
        const QString levelName = data.DefnServer().GetDefn()->LevelToName(level);
        const QString name = tree.LevelIdToName(TIniFiler::PackLevelId(level, id));
        json[levelName.toLower()] = name;
        words << levelName + QStringLiteral(": ") + name;
    }
    tree.CloseDataSets();
    // All three levels go on one text line, for example "Order: X; Family: Y" for two of them.
    out.Line(words.join(QStringLiteral("; ")));
    return json;
}

void describe(const TKeyContext& c, TKeyOutput& out)
{
    // An image name is handed to TKeyImageCommand before any species lookup, so it never fails as
    // an unknown species.
    if (TKeyImageCommand::Names(c.FOptions.Arguments().first())) {
        TKeyImageCommand::Describe(c, out);
        return;
    }
    const TSpeciesItem& item = c.FData.FindSpecies(c.FOptions.Arguments().first());
    TIniFiler& settings = c.FData.IniFiler();
    out.Line(TKeyCommands::SpeciesWords(item));
    out.Json()[QStringLiteral("species")] = TKeyCommands::SpeciesJson(item);
    out.Json()[QStringLiteral("taxonomy")] = taxonomy(c.FData, item, out);
    out.Line();

    // Look mode and a selection set to this species are what make SelectChanged build the print
    // server's definition string for it.
    settings.FMode = mdLook;
    settings.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, item.FId));
    TPrintDefnServer print;
    print.initialise(&c.FData, &settings, &c.FData.DefnServer());
    print.SelectChanged();
    QJsonArray lines;
    // Each non-empty line is "name TAB text". The text is everything after the first tab with its
    // whitespace collapsed, and a line with no tab gets an empty text.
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
        // Only notes are asked for, with no hair data or names; the user's notes only where their
        // table exists.
        print.GetData(item.FId, notes,
                      {.notes = true, .userNotes = userNotes, .hair = false, .names = false});
    } catch (const EVelloraError& error) {
        // The failure is raised again, naming the species, with its message collapsed to one line.
        throw EVelloraError(
            QStringLiteral("the notes of %1 cannot be read: %2")
                .arg(TKeyCommands::SpeciesWords(item), error.message().simplified()));
    }
    print.CloseDataSets();
    const QString text = notes.toPlainText().trimmed();
    // The JSON always has "notes", empty when there are none.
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
        // JSON would mix an object into the document, so the combination is refused.
        if (out.IsJson())
            throw EKeyUsage(QStringLiteral("--json does not apply to export-sdd -, whose answer "
                                           "is the document"));
        return;
    }
    // Any other name is checked by TKeyTarget against the data directory before the export begins.
    TKeyTarget::Check(QStringLiteral("export-sdd"), fileName, c.FData.IniFiler().FDataDir);
}

void answerExport(const TKeyContext& c, TKeyOutput& out, const QString& fileName, int pictures)
{
    // The count is of every species the data holds for the group, which is what the exporter
    // writes.
    const int count = c.FData.Species().Count();
    // The media folder is derived from the file name, so the reported path matches where the
    // pictures went.
    const QString media = TSddDocumentFiles::MediaFolderOf(fileName);
    out.Json()[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    out.Json()[QStringLiteral("group")] = c.FData.Group();
    out.Json()[QStringLiteral("species")] = count;
    out.Json()[QStringLiteral("media")] = QFileInfo(media).absoluteFilePath();
    out.Json()[QStringLiteral("pictures")] = pictures;
    out.Line(QStringLiteral("Wrote %1 of group %2 to %3 and %4 to %5")
                 .arg(TKeyCommands::Plural(count, "species", "species"), c.FData.Group(), fileName,
                      TKeyCommands::Plural(pictures, "picture", "pictures"), media));
}

void exportSdd(const TKeyContext& c, TKeyOutput& out)
{
    const QString fileName = c.FOptions.Arguments().first();
    // The target is checked before the exporter exists, so a refused target costs no reading.
    checkExportTarget(c, out, fileName);
    TKeyProgress progress;
    TSddExport exporter(c.FData.DefnServer());
    // The callback captures progress by reference; progress outlives the exporter's work because
    // both end with this function.
    exporter.SetProgress([&progress](int done, int total) {
        progress.Step(QStringLiteral("Writing species"), done, total);
    });
    // The document is built in memory and progress finished before it is written, so no progress
    // line lands inside it; the note about the missing pictures goes to the error stream, keeping
    // the standard output only the document.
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
    // Write reports failure through its return value and error text; progress is finished before
    // the failure is raised.
    const bool written = exporter.Write(fileName, error);
    progress.Finish();
    if (!written)
        throw EVelloraError(error);
    answerExport(c, out, fileName, exporter.Pictures());
}

} // namespace

// A linear search over a table built once on first call. An unknown name is an internal error, not
// a usage error, so callers must pass only names that are in the table.
const TKeyCommands::TRun& TKeyMediaCommands::Find(const QString& name)
{
    static const std::vector<std::pair<QString, TKeyCommands::TRun>> runs = {
        {QStringLiteral("differences"), differences},
        {QStringLiteral("describe"), describe},
        {QStringLiteral("export-sdd"), exportSdd},
        {QStringLiteral("export-package"), TKeyPackageCommand::Run},
        {QStringLiteral("export-web"), TKeyWebCommand::Run},
        {QStringLiteral("import-table"), TKeyTableCommands::Import},
        {QStringLiteral("export-table"), TKeyTableCommands::Export},
        {QStringLiteral("import-sdd"), TKeyTableCommands::ImportSdd},
    };
    for (const auto& [command, run] : runs)
        if (command == name)
            return run;
    throw EVelloraError(QStringLiteral("TKeyMediaCommands.Find: no command %1").arg(name));
}
