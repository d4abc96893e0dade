/*
 * Builds the export rows: the heading row from TTableColumns, then one row per species, loaded
 * through TSpeciesReader and turned into cells by TSpeciesRow. Csv and Write both go through Rows,
 * so both produce the same content. Write passes the CSV bytes to WriteFileAtomic.
 */
#include "TTableExport.h"

#include "TCsvWriter.h"
#include "TSpeciesRow.h"
#include "TTableColumns.h"
#include "TTableWords.h"
#include "core/AtomicWrite.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "refdata/TSpeciesReader.h"

#include <algorithm>

TTableExport::TTableExport(TDefnServer& defnServer) : FDefnServer(defnServer) {}

QList<int> TTableExport::AllIds() const
{
    // Reads every id from the species table of the hierarchy database and sorts them, so rows come
    // in ascending id order.
    TTable species(FDefnServer.GetServer()->Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    QList<int> ids;
    const TField& id = species.FieldByName(QStringLiteral("id"));
    for (species.First(); !species.Eof(); species.Next())
        ids << id.AsInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<QStringList> TTableExport::Rows(const QList<int>& ids,
                                      const std::function<void(int, int)>& progress) const
{
    const QList<int> chosen = ids.isEmpty() ? AllIds() : ids;
    const TTableWords words(FDefnServer.GetServer()->Session());
    const TSpeciesRow row(words);
    const TSpeciesReader reader(FDefnServer);
    QList<QStringList> rows{TTableColumns::Headings()};
    for (int i = 0; i < chosen.size(); ++i) {
        // progress receives counts that start at 1: (1, n) after the first species and (n, n)
        // after the last.
        rows << row.Cells(reader.Load(chosen.at(i)));
        if (progress)
            progress(i + 1, int(chosen.size()));
    }
    return rows;
}

QByteArray TTableExport::Csv(const QList<int>& ids,
                             const std::function<void(int, int)>& progress) const
{
    return TCsvWriter::Write(Rows(ids, progress));
}

int TTableExport::Write(const QString& fileName, const QList<int>& ids,
                        const std::function<void(int, int)>& progress) const
{
    const QList<QStringList> rows = Rows(ids, progress);
    WriteFileAtomic(fileName, TCsvWriter::Write(rows), QStringLiteral("TTableExport.Write"));
    // The heading row is not counted: a file of 3 species has 4 rows and returns 3.
    return int(rows.size()) - 1;
}
