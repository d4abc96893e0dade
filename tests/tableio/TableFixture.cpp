/*
 * Builds the spreadsheet fixtures for the table tests and runs them through the real import path.
 * Rows of new species are made as lists of cells indexed by field, turned into CSV bytes under the
 * export's headings, then read, mapped by the proposal from their first row, and previewed or
 * written by TTableImport. SetUp first closes the services' data sets and then makes the
 * state-label lookup that ValidRow and StateLabel rely on; TearDown drops that lookup before the
 * base teardown. Preview and Import each build a fresh TTableImport over the same definition
 * server and ini filer, so Import previews the bytes again before it writes.
 */
#include "TableFixture.h"

#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TTable.h"
#include "refdata/TSpeciesTables.h"
#include "tableio/TCsvReader.h"
#include "tableio/TCsvWriter.h"
#include "tableio/TTableImport.h"
#include "tableio/TTableMapping.h"
#include "tableio/TTableWords.h"

// The lookup is made only after the base setup, because it is built from the services' session.
void TableFixture::SetUp()
{
    RefDataFixture::SetUp();
    FServices->CloseDataSets();
    FWords = std::make_unique<TTableWords>(FServices->Session());
}

// The lookup built on the session is released before the base teardown runs.
void TableFixture::TearDown()
{
    FWords.reset();
    RefDataFixture::TearDown();
}

QString TableFixture::StateLabel(TDiagFeature df, int state) const
{
    return FWords->StateName(df, state);
}

// QStringList(tfCount) starts with tfCount empty cells, so any field not set here stays empty. For
// n = 7 the names are "Tabulus species7" and "Table beast 7". Diameter and length get 30 + 7 % 50
// = 37, then "|", then the label of state 2. Every other feature from dfXct to dfProfile gets the
// label of state 1, then "|", then the label of state 2. Measured values stay within 30 to 79.
QStringList TableFixture::ValidRow(int n) const
{
    QStringList row(tfCount);
    row[tfLatin] = QStringLiteral("Tabulus species%1").arg(n);
    row[tfCommon] = QStringLiteral("Table beast %1").arg(n);
    row[tfSubClass] = QStringLiteral("Metatheria");
    row[tfOrder] = QStringLiteral("Dasyuromorphia");
    row[tfFamily] = QStringLiteral("Dasyuridae");
    for (int df = dfXct; df <= dfProfile; ++df) {
        const auto feature = TDiagFeature(df);
        const bool measured = feature == dfDiameter || feature == dfLength;
        row[TTableColumns::OfFeature(feature)] =
            (measured ? QString::number(30 + n % 50) : StateLabel(feature, 1)) + QLatin1Char('|') +
            StateLabel(feature, 2);
    }
    row[tfStates] = QStringLiteral("New South Wales|Victoria");
    row[tfRegions] = QStringLiteral("South east coast");
    row[tfStatesNowAndThen] = QStringLiteral("Tasmania");
    row[tfNotes] = QStringLiteral("Seen %1 times.").arg(n);
    return row;
}

// The headings row is put first, so the mapping proposed in Preview maps each column to the field
// of the same index.
QByteArray TableFixture::Csv(const QList<QStringList>& rows)
{
    return TCsvWriter::Write(QList<QStringList>{TTableColumns::Headings()} + rows);
}

// The row is taken by value and each key indexes it directly, so a key must be below the row's
// size.
QStringList TableFixture::Changed(QStringList row, const QMap<TTableField, QString>& cells)
{
    for (auto cell = cells.begin(); cell != cells.end(); ++cell)
        row[cell.key()] = cell.value();
    return row;
}

// The mapping is proposed from the first row, which is the headings; value(0) yields an empty list
// when the data has no rows.
TTablePreview TableFixture::Preview(const QByteArray& csv) const
{
    const TCsvTable table = TCsvReader::Read(csv);
    const TTableMapping mapping = TTableMapping::Propose(table.Rows.value(0));
    return TTableImport(FServices->FDefnServer, FServices->FIniFiler).Preview(table, mapping);
}

QList<int> TableFixture::Import(const QByteArray& csv, bool createTaxa) const
{
    return TTableImport(FServices->FDefnServer, FServices->FIniFiler)
        .Write(Preview(csv), createTaxa);
}

// Each table is emptied by deleting its first record until none is left. This covers every species
// table of the package and the user notes table. The services are then refreshed and their data
// sets closed again, as SetUp leaves them.
void TableFixture::RemoveAllSpecies() const
{
    const QList<TTableLayout> layouts = TSpeciesTables::Package() << TTableLayouts::UserNotes();
    for (const TTableLayout& layout : layouts) {
        TTable table(FServices->Session(), layout.Database, layout.Name);
        table.Open();
        while (!table.IsEmpty()) {
            table.First();
            table.Delete();
        }
    }
    FServices->Refresh();
    FServices->CloseDataSets();
}
