/*
 * Brings species in from a spreadsheet or an SDD file, and writes the group's species out to a
 * spreadsheet. Import and ImportSdd share one path. Each builds a table of rows and gets a preview
 * through Checked, which refuses problem cells or, without --create-taxa, taxa the data lacks
 * before anything is saved. Save then writes the previewed species, and Answer reports the ids and
 * any taxa created. Checking, saving and exporting each show progress through TKeyProgress.
 */
#include "TKeyTableCommands.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyProgress.h"
#include "TKeyTarget.h"
#include "core/EVelloraError.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "tableio/TSddImport.h"
#include "tableio/TCsvReader.h"
#include "tableio/TTableExport.h"
#include "tableio/TTableImport.h"
#include "tableio/TTableMapping.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {
// The whole file is read into memory, and a failure carries Qt's reason in the message.
QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelloraError(
            QStringLiteral("%1 cannot be read: %2.").arg(fileName, file.errorString()));
    return file.readAll();
}

TTableMapping Mapping(const TKeyContext& c, const TCsvTable& table)
{
    // Row 0 holds the headings. A mapping is proposed from them, and --map then changes it where
    // given.
    const QStringList headings = table.Rows.value(0);
    TTableMapping mapping = TTableMapping::Propose(headings);
    if (c.FOptions.Has(QStringLiteral("map")))
        mapping.Apply(c.FOptions.Value(QStringLiteral("map")), headings);
    // Any problem left after --map stops the import. The message lists the problems and the whole
    // current mapping, so a corrected --map can be written from it.
    const QStringList problems = mapping.Problems();
    if (!problems.isEmpty())
        throw EKeyUsage(QStringLiteral("the columns cannot be used as they are mapped:\n%1\n"
                                       "the columns are mapped so (change them with --map):\n%2")
                            .arg(problems.join(QLatin1Char('\n')),
                                 mapping.Describe(headings).join(QLatin1Char('\n'))));
    return mapping;
}

QString Where(const TCsvTable& table, const TTablePreview::TProblem& problem)
{
    // A column below 0 means the problem concerns the whole row. Otherwise the column is named by
    // its heading, or by its number counted from 1 when the heading row is shorter. Example:
    // column 4 with three headings gives "column "5"".
    const QString column = problem.Column < 0
                               ? QString()
                               : QStringLiteral(", column \"%1\"")
                                     .arg(table.Rows.value(0).value(
                                         problem.Column, QString::number(problem.Column + 1)));
    // The row is shown counted from 1, beside the file line that table.Lines holds for that row.
    return QStringLiteral("row %1 (line %2)%3")
        .arg(problem.Row + 1)
        .arg(table.Lines.value(problem.Row))
        .arg(column);
}

void RefuseProblems(const TCsvTable& table, const TTablePreview& preview)
{
    // Every problem goes into one error, so a single run reports them all.
    QStringList lines{
        QStringLiteral("%1 problem cells; nothing was imported:").arg(preview.Problems.size())};
    for (const TTablePreview::TProblem& problem : preview.Problems)
        lines << Where(table, problem) + QStringLiteral(": ") + problem.Reason;
    throw EVelloraError(lines.join(QLatin1Char('\n')));
}

void RefuseNewTaxa(const TTablePreview& preview)
{
    QStringList lines{QStringLiteral("the spreadsheet names taxa the data does not have; nothing "
                                     "was imported. Give --create-taxa to create them:")};
    for (const TTablePreview::TNewTaxon& taxon : preview.NewTaxa)
        lines << QStringLiteral("%1 %2").arg(taxon.Level == ltSubClass ? QStringLiteral("sub-class")
                                             : taxon.Level == ltOrder  ? QStringLiteral("order")
                                                                       : QStringLiteral("family"),
                                             taxon.Latin);
    throw EKeyUsage(lines.join(QLatin1Char('\n')));
}
using TProgress = std::function<void(int, int)>;

// The preview, refused with every problem unless the import can go ahead as it stands.
TTablePreview Checked(const TKeyContext& c, const TCsvTable& table,
                      const std::function<TTablePreview(const TProgress&)>& preview)
{
    // A user folder the program has not opened yet lacks the tables a new species gets a
    // record in. The tables are written in one transaction, which holds them alone.
    c.FData.DefnServer().CheckUserDataTables();
    c.FData.DefnServer().GetServer()->CloseDataSets();
    TKeyProgress shown;
    // The preview calls back with done and total, which the terminal shows as "Checking the
    // species done of total".
    const TTablePreview checked = preview([&](int done, int total) {
        shown.Step(QStringLiteral("Checking the species"), done, total);
    });
    shown.Finish();
    // Problem cells are refused before new taxa, so a table with both reports its cells.
    if (!checked.Ready())
        RefuseProblems(table, checked);
    // New taxa are allowed only when --create-taxa was given.
    if (!checked.NewTaxa.isEmpty() && !c.FOptions.Has(QStringLiteral("create-taxa")))
        RefuseNewTaxa(checked);
    return checked;
}

// Save only wraps write with a progress line and returns the ids write returns.
QList<int> Save(const std::function<QList<int>(const TProgress&)>& write)
{
    TKeyProgress shown;
    const QList<int> ids = write([&](int done, int total) {
        shown.Step(QStringLiteral("Saving the species"), done, total);
    });
    shown.Finish();
    return ids;
}

void Answer(TKeyOutput& out, const QString& fileName, const QList<int>& ids,
            const TTablePreview& preview)
{
    QJsonArray species;
    for (int id : ids)
        species.append(id);
    // The path is made absolute, so a script gets a usable name whatever its working directory.
    out.Json()[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    out.Json()[QStringLiteral("species")] = species;
    out.Line(QStringLiteral("Imported %1 species from %2").arg(ids.size()).arg(fileName));
    // A line for each taxon created, taken from the preview that Write was given.
    for (const TTablePreview::TNewTaxon& taxon : preview.NewTaxa)
        out.Line(QStringLiteral("Created %1").arg(taxon.Latin));
}
} // namespace

void TKeyTableCommands::Import(const TKeyContext& c, TKeyOutput& out)
{
    const QString fileName = c.FOptions.Arguments().first();
    const TCsvTable table = TCsvReader::Read(ReadFile(fileName));
    // Fewer than two rows means at most the heading row, so there is no species to import.
    if (table.Rows.size() < 2)
        throw EVelloraError(QStringLiteral("%1 holds no species: the first row heads the columns "
                                           "and each row after it is one species.")
                                .arg(fileName));
    const TTableMapping mapping = Mapping(c, table);
    TTableImport import(c.FData.DefnServer(), c.FData.IniFiler());
    // Preview and Write use the same TTableImport, and Write gets the preview that passed Checked,
    // so what is saved is what was checked.
    const TTablePreview preview = Checked(c, table, [&](const TProgress& progress) {
        return import.Preview(table, mapping, progress);
    });
    const QList<int> ids =
        Save([&](const TProgress& progress) { return import.Write(preview, true, progress); });
    Answer(out, fileName, ids, preview);
    // The encoding recorded in the table that TCsvReader read is added to the answer.
    out.Json()[QStringLiteral("encoding")] = table.Encoding;
}

void TKeyTableCommands::ImportSdd(const TKeyContext& c, TKeyOutput& out)
{
    const QString fileName = c.FOptions.Arguments().first();
    TSddImport import(c.FData.DefnServer(), c.FData.IniFiler());
    import.Read(fileName);
    // Here --map goes to the SDD import itself, before Table builds the rows used for problem
    // messages.
    if (c.FOptions.Has(QStringLiteral("map")))
        import.Apply(c.FOptions.Value(QStringLiteral("map")));
    // The table serves Checked only to place problems in their rows and columns.
    const TCsvTable table = import.Table();
    const TTablePreview preview =
        Checked(c, table, [&](const TProgress& progress) { return import.Preview(progress); });
    const QList<int> ids =
        Save([&](const TProgress& progress) { return import.Write(preview, true, progress); });
    Answer(out, fileName, ids, preview);
    // Each skipped list always appears in the JSON, even when empty, but adds a text line only
    // when it holds names.
    const auto listed = [&](const char* key, const char* words, const QStringList& names) {
        out.Json()[QLatin1String(key)] = QJsonArray::fromStringList(names);
        if (!names.isEmpty())
            out.Line(QStringLiteral("Skipped %1: %2")
                         .arg(QLatin1String(words), names.join(QStringLiteral(", "))));
    };
    listed("skippedCharacters", "characters that match no feature", import.SkippedCharacters());
    listed("skippedAreas", "areas that are no state or region", import.SkippedAreas());
    listed("skippedPictures", "pictures of no feature", import.SkippedPictures());
}

void TKeyTableCommands::Export(const TKeyContext& c, TKeyOutput& out)
{
    const QString command = QStringLiteral("export-table");
    const QString fileName = c.FOptions.Arguments().first();
    // The table is written as a file, so "-" for the standard output is refused.
    if (fileName == QLatin1String("-"))
        throw EKeyUsage(
            QStringLiteral("%1 writes a file, not the standard output; name it").arg(command));
    TKeyTarget::Check(command, fileName, c.FData.IniFiler().FDataDir);
    const TSpeciesList& group = c.FData.Species();
    QList<int> ids;
    // Every species of the chosen group is exported; names are not taken here.
    for (int i = 0; i < group.Count(); ++i)
        ids << group.GetId(i);
    if (ids.isEmpty())
        throw EKeyUsage(
            QStringLiteral("the group %1 holds no species to export").arg(c.FData.Group()));
    // Ids are sorted, so the order of the rows does not depend on the order of the species list.
    std::sort(ids.begin(), ids.end());
    TKeyProgress shown;
    TTableExport(c.FData.DefnServer()).Write(fileName, ids, [&](int done, int total) {
        shown.Step(QStringLiteral("Writing species"), done, total);
    });
    shown.Finish();
    out.Json()[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    // Here "species" is a count, whereas the imports and export-package give the list of ids.
    out.Json()[QStringLiteral("species")] = int(ids.size());
    out.Line(QStringLiteral("Wrote %1 species to %2").arg(ids.size()).arg(fileName));
}
