/*
 * Checks a parsed CSV table before import, then saves it. Preview reads each data row into a
 * record through TSpeciesRow under the column mapping. It collects problems from the mapping, from
 * cells past the last heading, from the optional FFinisher, from the row reader, from
 * TSpeciesValidator and from CheckAcross, and returns them ordered by row together with the
 * records and the taxa that would be new. Write takes such a preview, refuses unless it is Ready
 * and any new taxa are confirmed, and then saves all records in one TSpeciesWriter call. Problem
 * rows count the heading as row 0, so record i belongs to row i + 1.
 */
#include "TTableImport.h"

#include "TSpeciesRow.h"
#include "TTableWords.h"
#include "core/EVelloraError.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesValidator.h"
#include "refdata/TSpeciesWriter.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
TTableField FieldOf(const TRecordProblem& problem)
{
    // Maps a validator field to the column that shows it, so the problem can point at a cell and
    // be compared with the fields the row reader already flagged. Location problems point at the
    // States column, and any other field gives tfNone.
    switch (problem.Field) {
    case rfLatin:
        return tfLatin;
    case rfCommon:
        return tfCommon;
    case rfSubClass:
        return tfSubClass;
    case rfOrder:
        return tfOrder;
    case rfFamily:
        return tfFamily;
    case rfUsualState:
    case rfVariations:
        return TTableColumns::OfFeature(problem.Feature);
    case rfLocation:
        return tfStates;
    case rfNotes:
        return tfNotes;
    default:
        return tfNone;
    }
}

QString Key(const QString& name)
{
    // Names compare by trimmed lower-case text, so " Rattus rattus" and "rattus rattus" count as
    // one name.
    return name.trimmed().toLower();
}

QString LevelWord(TLevelType level)
{
    return level == ltSubClass ? QStringLiteral("sub-class")
           : level == ltOrder  ? QStringLiteral("order")
                               : QStringLiteral("family");
}

// The cells of a row by field: a field no column holds is empty.
QStringList ByField(const QStringList& row, const TTableMapping& mapping)
{
    // Starts with tfCount empty strings, so a field no column maps to stays empty. row.value gives
    // an empty string where a row is shorter than the mapping. If two columns map to one field,
    // the later column's cell wins.
    QStringList cells(tfCount);
    for (int column = 0; column < mapping.ColumnCount(); ++column)
        if (mapping.Field(column) != tfNone)
            cells[mapping.Field(column)] = row.value(column);
    return cells;
}
} // namespace

TTableImport::TTableImport(TDefnServer& defnServer, TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
}

TTableImport::~TTableImport() = default;

TTablePreview TTableImport::Preview(const TCsvTable& table, const TTableMapping& mapping,
                                    const std::function<void(int, int)>& progress) const
{
    TTablePreview preview;
    for (const QString& problem : mapping.Problems())
        preview.Problems << TTablePreview::TProblem{0, -1, problem};
    const TTableWords words(FDefnServer.GetServer()->Session());
    const TSpeciesRow reader(words);
    const TSpeciesReader species(FDefnServer);
    TSpeciesRow::TKnownTaxa known;
    // The stored taxa are loaded once per preview and shared by every row, so a row's taxon whose
    // Latin name matches one of them is reused rather than made new.
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        known[level] = species.Taxa(level);
    // Row 0 of the table is the heading row. An empty table gives -1 here, and the loop does not
    // run.
    const int rows = int(table.Rows.size()) - 1;
    // By data row, the fields whose cells could not be read: the editor's check of the same
    // field would only say it again.
    QList<QSet<int>> marked;
    for (int row = 1; row <= rows; ++row) {
        const QStringList& cells = table.Rows.at(row);
        // Columns from ColumnCount on have no heading. Only a non-blank cell there is reported, at
        // its own column.
        for (int column = mapping.ColumnCount(); column < cells.size(); ++column)
            if (!cells.at(column).trimmed().isEmpty())
                preview.Problems << TTablePreview::TProblem{
                    row, column,
                    QStringLiteral("This cell lies beyond the last heading; give the column a "
                                   "heading or empty the cell.")};
        QList<TSpeciesRow::TProblem> problems;
        preview.Records << reader.Record(ByField(cells, mapping), known, problems);
        QStringList rowProblems;
        // FFinisher, when set, is called with the row number and the record just read, before the
        // validator sees it. Its messages apply to the whole row, so their column is -1.
        if (FFinisher)
            FFinisher(row, preview.Records.last(), rowProblems);
        for (const QString& problem : rowProblems)
            preview.Problems << TTablePreview::TProblem{row, -1, problem};
        // One set per data row, in record order, so marked.at(i) lines up with checked.at(i)
        // below.
        marked << QSet<int>();
        for (const TSpeciesRow::TProblem& problem : problems) {
            marked.last().insert(problem.Field);
            preview.Problems << TTablePreview::TProblem{row, mapping.Column(problem.Field),
                                                        problem.Reason};
        }
        if (progress)
            progress(row, rows);
    }
    // The validator gets all records at once; its i-th list belongs to table row i + 1.
    const QList<TRecordProblems> checked =
        TSpeciesValidator(FDefnServer).ProblemsOfNew(preview.Records);
    for (int i = 0; i < checked.size(); ++i)
        for (const TRecordProblem& problem : checked.at(i)) {
            const TTableField field = FieldOf(problem);
            // A validator problem on a field the row reader already flagged is dropped. The
            // reader's message already says why the cell could not be read.
            if (!marked.at(i).contains(field))
                preview.Problems << TTablePreview::TProblem{i + 1, mapping.Column(field),
                                                            problem.Message};
        }
    CheckAcross(mapping, preview);
    // stable_sort keeps the order in which each row's problems were added: extra cells, finisher,
    // reader, validator, then the checks across rows. Mapping problems have row 0 and so come
    // first.
    std::stable_sort(preview.Problems.begin(), preview.Problems.end(),
                     [](const TTablePreview::TProblem& a, const TTablePreview::TProblem& b) {
                         return a.Row < b.Row;
                     });
    return preview;
}

// What the editor cannot see one species at a time: two rows of one name, and an order or a
// family that rows place in different sub-classes or orders.
void TTableImport::CheckAcross(const TTableMapping& mapping, TTablePreview& preview) const
{
    // Maps each name's key to the first row it appears on. Rows start at 1, so value() returning 0
    // means the name has not been seen yet.
    QHash<QString, int> latins;
    QHash<QString, int> commons;
    struct TPlaced
    {
        QString Parent;
        QString ParentName;
        int Row = 0;
    };
    QHash<int, QHash<QString, TPlaced>> placed;
    QSet<QString> newTaxa;
    for (int i = 0; i < preview.Records.size(); ++i) {
        const TSpeciesRecord& record = preview.Records.at(i);
        const int row = i + 1;
        for (const auto& [names, field, name] :
             {std::tuple{&latins, tfLatin, record.Latin}, {&commons, tfCommon, record.Common}}) {
            if (name.trimmed().isEmpty())
                continue;
            const int first = names->value(Key(name));
            if (first)
                preview.Problems << TTablePreview::TProblem{
                    row, mapping.Column(field),
                    QStringLiteral("Row %1 has the %2 name \"%3\" too; each species needs a "
                                   "name of its own.")
                        .arg(first + 1)
                        .arg(field == tfLatin ? QStringLiteral("Latin") : QStringLiteral("common"),
                             name.trimmed())};
            else
                names->insert(Key(name), row);
        }
        // Each level is paired with the taxon above it. The sub-class has no parent, so its parent
        // key is always empty and two rows can never disagree about one.
        const std::tuple<TLevelType, const TTaxon*, const TTaxon*, TTableField> levels[] = {
            {ltSubClass, &record.SubClass, nullptr, tfSubClass},
            {ltOrder, &record.Order, &record.SubClass, tfOrder},
            {ltFamily, &record.Family, &record.Order, tfFamily}};
        for (const auto& [level, taxon, parent, field] : levels) {
            if (taxon->Latin.isEmpty())
                continue;
            const QString key = Key(taxon->Latin);
            // The key joins the level number to the name. Each new taxon is therefore listed once
            // per level, from the first row that names it, however many rows repeat it.
            if (taxon->IsNew() && !newTaxa.contains(QString::number(level) + key)) {
                newTaxa.insert(QString::number(level) + key);
                preview.NewTaxa << TTablePreview::TNewTaxon{level, taxon->Latin, taxon->Common};
            }
            const QString parentKey = parent ? Key(parent->Latin) : QString();
            // placed remembers, per level, the parent that the first row gave each taxon. A later
            // row whose parent key differs is reported on that later row, naming the parent as the
            // earlier row wrote it.
            const auto earlier = placed[level].constFind(key);
            if (earlier == placed[level].constEnd()) {
                placed[level].insert(key,
                                     TPlaced{parentKey, parent ? parent->Latin : QString(), row});
                continue;
            }
            if (earlier->Parent != parentKey)
                preview.Problems << TTablePreview::TProblem{
                    row, mapping.Column(field),
                    QStringLiteral("Row %1 places the %2 \"%3\" in the %4 \"%5\"; one %2 lies "
                                   "in one %4 only.")
                        .arg(earlier->Row + 1)
                        .arg(LevelWord(level), taxon->Latin, LevelWord(TLevelType(level - 1)),
                             earlier->ParentName)};
        }
    }
}

QList<int> TTableImport::Write(const TTablePreview& preview, bool createTaxa,
                               const std::function<void(int, int)>& progress)
{
    // Nothing is saved while the preview is not Ready; one bad row stops the whole import. The
    // message counts every problem in the preview.
    if (!preview.Ready())
        throw EVelloraError(QStringLiteral("The spreadsheet has %1 problem cells; nothing was "
                                           "imported. Put them right and import it again.")
                                .arg(preview.Problems.size()));
    // New taxa need createTaxa to be true. The error lists each one as its level word and Latin
    // name, for example "order Rodentia".
    if (!preview.NewTaxa.isEmpty() && !createTaxa) {
        QStringList names;
        for (const TTablePreview::TNewTaxon& taxon : preview.NewTaxa)
            names << QStringLiteral("%1 %2").arg(LevelWord(taxon.Level), taxon.Latin);
        throw EVelloraError(QStringLiteral("The spreadsheet names taxa the data does not have "
                                           "(%1); nothing was imported. Confirm that they "
                                           "are to be created.")
                                .arg(names.join(QStringLiteral(", "))));
    }
    QList<TSpeciesRecord> records = preview.Records;
    const int count = int(records.size());
    // Reports progress as records done out of the number of records, and returns what SaveAll
    // returns.
    return TSpeciesWriter(FDefnServer, FIniFiler).SaveAll(records, [&](int done) {
        if (progress)
            progress(done, count);
    });
}
