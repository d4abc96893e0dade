/*
 * Builds five databases once in a temporary directory, with a species table of 65,535 generated
 * rows, then times the storage layer on them. The timed steps are opening all five databases,
 * opening them plus the species table, and reading every field of every species row through a
 * table or through the species query. StoreData makes the files on the first call to data(), and
 * Open attaches a session to them. The two read benchmarks check the row count so that a short
 * table is reported rather than timed.
 */
#include "core/Vocabulary.h"
#include "data/TSqlStatements.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Matches the generator below: the cross join gives n from 0 to 255 * 256 + 255 = 65,535, and the
// BETWEEN 1 clause drops 0, leaving 65,535 rows.
constexpr int cSpeciesRows = 65535;

const QStringList cDatabases = {cHierarchyDb, cHairDefnDb, cUserDataDb, cHairDataDb, cLearnDataDb};

// The five databases in a temporary directory, the species table holding every possible
// species id with all its fields filled.
class StoreData
{
public:
    StoreData()
    {
        // Each database gets a directory of its own, made here before Open points a TDatabase at
        // it.
        for (const QString& name : cDatabases)
            QDir().mkpath(Dir(name));
        TSession session;
        // Held until the constructor returns, so the table and query below run while all five
        // databases are open.
        auto databases = Open(session);
        TTable table(session);
        table.SetDatabaseName(cHierarchyDb);
        TTableLayouts::CreateTable(table, TTableLayouts::Species());
        // 256 x 256 combinations of a digit table give the ids in one INSERT ... SELECT.
        table.FieldDefs() = {{QStringLiteral("d"), ftInteger, 0, false}};
        table.IndexDefs().clear();
        table.SetTableName(QStringLiteral("Digits"));
        table.CreateTable();
        table.Open();
        for (int d = 0; d < 256; ++d)
            table.InsertRecord({d});
        table.Close();
        TQuery fill(session);
        fill.SetDatabaseName(cHierarchyDb);
        // The columns follow the species layout in order; the modulo terms keep each coded field
        // in a small range, e.g. n = 7 gives 7 % 3 + 1 = 2.
        fill.SetSQL(QStringLiteral(
            "INSERT INTO species SELECT n, n % 3 + 1, n % 20 + 1, n % 60 + 1, n, "
            "'Genus species ' || n, 'Common name of species ' || n, n % 14 + 1, n % 12 + 1, "
            "n % 11 + 1, n % 3 + 1, n % 3 + 1, n % 6 + 1, n % 3 + 1, n % 200, n % 120, n % 255, "
            "n % 16384, n % 4096, n % 2048, 3, 5, 0, 0, n % 64, 6, n % 1024 "
            "FROM (SELECT a.d * 256 + b.d AS n FROM Digits a, Digits b) WHERE n BETWEEN 1 AND "
            ":last"));
        fill.SetParam(QStringLiteral("last"), cSpeciesRows);
        fill.ExecSQL();
    }

    QString Dir(const QString& database) const
    {
        return FTemp.path() + QLatin1Char('/') + database;
    }

    std::vector<std::unique_ptr<TDatabase>> Open(TSession& session) const
    {
        // Set before any database opens, on every session, including each fresh one in the timing
        // loops.
        session.SetPrivateDir(FTemp.path() + QStringLiteral("/PrivateDir/"));
        std::vector<std::unique_ptr<TDatabase>> databases;
        for (const QString& name : cDatabases) {
            auto database = std::make_unique<TDatabase>(session);
            database->SetDatabaseName(name);
            database->SetDirectory(Dir(name));
            database->Open();
            databases.push_back(std::move(database));
        }
        return databases;
    }

private:
    QTemporaryDir FTemp;
};

const StoreData& data()
{
    // Built on the first call, which each benchmark makes before its timing loop, so generation is
    // never timed.
    static const StoreData instance;
    return instance;
}

// Reads every field of every record the way the species list does.
long long readAll(TDataSet& dataSet)
{
    // Field pointers are gathered once, so the per-record loop does no lookup by index.
    std::vector<TField*> fields;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        fields.push_back(&dataSet.Fields(i));
    long long sum = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        for (TField* field : fields) {
            // Strings add their length and other fields their integer value, so every value is
            // read and the sum gives DoNotOptimize a result that depends on all of them.
            if (field->DataType() == ftString)
                sum += field->AsString().size();
            else
                sum += field->AsInteger();
        }
    }
    return sum;
}

void BM_OpenFiveDatabases(benchmark::State& state)
{
    const StoreData& store = data();
    for (auto _ : state) {
        // A new session per iteration, so each open starts without databases from the last one.
        TSession session;
        auto databases = store.Open(session);
        benchmark::DoNotOptimize(databases.data());
    }
}
BENCHMARK(BM_OpenFiveDatabases)->Unit(benchmark::kMicrosecond);

void BM_OpenFiveDatabasesAndSpeciesTable(benchmark::State& state)
{
    const StoreData& store = data();
    for (auto _ : state) {
        TSession session;
        auto databases = store.Open(session);
        TTable species(session, cHierarchyDb, QStringLiteral("species"));
        species.Open();
        benchmark::DoNotOptimize(species.RecordCount());
    }
}
BENCHMARK(BM_OpenFiveDatabasesAndSpeciesTable)->Unit(benchmark::kMillisecond);

void BM_ReadSpeciesTable(benchmark::State& state)
{
    const StoreData& store = data();
    // Opened once outside the loop, so only the table's open and read are timed.
    TSession session;
    auto databases = store.Open(session);
    for (auto _ : state) {
        TTable species(session, cHierarchyDb, QStringLiteral("species"));
        species.Open();
        benchmark::DoNotOptimize(readAll(species));
        if (species.RecordCount() != cSpeciesRows)
            state.SkipWithError("the species table lacks rows");
    }
    // Reports rows per second, counting every row of each iteration.
    state.SetItemsProcessed(state.iterations() * cSpeciesRows);
}
BENCHMARK(BM_ReadSpeciesTable)->Unit(benchmark::kMillisecond);

void BM_ReadSpeciesQuery(benchmark::State& state)
{
    const StoreData& store = data();
    TSession session;
    auto databases = store.Open(session);
    for (auto _ : state) {
        TQuery query(session);
        query.SetDatabaseName(cHierarchyDb);
        // Reads the same rows through the species query rather than the table, for comparison with
        // BM_ReadSpeciesTable.
        query.SetStatement(TSqlStatements::SelectSpecies());
        query.Open();
        benchmark::DoNotOptimize(readAll(query));
        if (query.RecordCount() != cSpeciesRows)
            state.SkipWithError("the species query lacks rows");
    }
    state.SetItemsProcessed(state.iterations() * cSpeciesRows);
}
BENCHMARK(BM_ReadSpeciesQuery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
