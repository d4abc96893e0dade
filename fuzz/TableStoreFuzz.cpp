// Each input is the file of the table "species" of a database, as a crafted reference or import
// file would arrive. The store reads it every way the program does, writes to it, and queries it.
// Besides crashes and sanitizer reports, the run stops when the store throws anything but its own
// error, or when the file changes anything beside itself: the user's table "Twain" in the same
// directory, or any other file there.

#include "core/EVelloraError.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
// The database name that Bind ties to the folder; every table and query in this target opens
// through it.
const QString cDatabase = QStringLiteral("FuzzDb");

// Holds the run's folder, with a user table "Twain" made once, and that table's bytes, so that
// each input can be checked for harm to the files beside it.
class TFuzzPlace
{
public:
    // A memory file system where there is one: the store syncs every write to disk.
    TFuzzPlace()
        : FTemp(QDir(QStringLiteral("/dev/shm")).exists()
                    ? QStringLiteral("/dev/shm/vellora-fuzz-XXXXXX")
                    : QDir::tempPath() + QStringLiteral("/vellora-fuzz-XXXXXX"))
    {
        // The tables sit in a "db" subfolder, apart from the private folder, so the directory
        // listing in the check sees only table files.
        FDbDir = FTemp.path() + QStringLiteral("/db");
        QDir().mkpath(FDbDir);
        TSession session;
        TDatabase db(session);
        Bind(db);
        // Made and closed before the bytes are read, so FTwainBytes holds the file as it stands
        // when closed.
        TTable twain(session, cDatabase, QStringLiteral("Twain"));
        twain.FieldDefs() = {{QStringLiteral("id"), ftInteger, 0, true},
                             {QStringLiteral("Memo"), ftMemo, 0, false}};
        twain.IndexDefs() = {{QStringLiteral("id"), {QStringLiteral("id")}, true, true}};
        twain.CreateTable();
        twain.Open();
        twain.InsertRecord({1, QStringLiteral("the user's own record")});
        twain.Close();
        FTwainBytes = Bytes(TwainFile());
    }

    QString DbDir() const { return FDbDir; }
    // Ends with a slash and is never made here; when no query creates it, listing it yields
    // nothing and the check passes.
    QString PrivateDir() const { return FTemp.path() + QStringLiteral("/private/"); }
    // The file each input is written to, under the table name "species".
    QString TableFile() const { return FDbDir + QStringLiteral("/species.dat"); }
    QString TwainFile() const { return FDbDir + QStringLiteral("/Twain.dat"); }
    const QByteArray& TwainBytes() const { return FTwainBytes; }

    // Must come before any table or query opens by cDatabase, since the name only reaches the
    // folder through this binding.
    void Bind(TDatabase& db) const
    {
        db.SetDatabaseName(cDatabase);
        db.SetDirectory(FDbDir);
    }

    // Gives an empty array when the file cannot be read, so a vanished Twain file differs from the
    // saved bytes.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir FTemp;
    QString FDbDir;
    QByteArray FTwainBytes;
};

TFuzzPlace& place()
{
    // Made on the first call, from the seed writer or the first input, and kept until exit, so the
    // Twain table is created only once.
    static TFuzzPlace fuzzPlace;
    return fuzzPlace;
}

// Aborting makes libFuzzer treat the input as a crash and keep it.
[[noreturn]] void stop(const char* why)
{
    std::fprintf(stderr, "fuzz_tablestore: %s\n", why);
    std::abort();
}

// The store's own failures are expected; anything else escapes to libFuzzer as a crash.
void attempt(const std::function<void()>& work)
{
    // Only the store's own error is swallowed; any other exception leaves this function.
    try {
        work();
    } catch (const EVelloraError&) {
    }
}

void readEveryField(TDataSet& dataSet)
{
    // Walks forward over every record and reads each field in every form; only AsInteger has its
    // own attempt, so a store error from the other reads ends the walk in the caller's attempt.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            TField& field = dataSet.Fields(i);
            field.IsNull();
            field.AsString();
            field.AsBytes();
            attempt([&] { field.AsInteger(); });
        }
    }
    // After the forward walk, moves to the end and one step back to exercise backward movement.
    dataSet.Last();
    dataSet.Prior();
}

void useTable(TSession& session)
{
    TTable table(session, cDatabase, QStringLiteral("species"));
    // A file the store rejects leaves the table closed, and the rest is skipped.
    attempt([&] { table.Open(); });
    if (!table.Active())
        return;
    attempt([&] { readEveryField(table); });
    attempt([&] { table.FindKey({1}); });
    // Looks up by a field name that a crafted file may not have at all.
    attempt([&] { table.Locate(QStringLiteral("Latin"), QStringLiteral("Vombatus ursinus")); });
    // Sets every field of the first record to "7"; if any step raises, Post is skipped and the
    // Cancel below drops the open edit.
    attempt([&] {
        table.First();
        table.Edit();
        for (int i = 0; i < table.FieldCount(); ++i)
            table.Fields(i).SetAsString(QStringLiteral("7"));
        table.Post();
    });
    table.Cancel();
    // Three values whatever the file's field count; the Cancel after it drops an insert that
    // failed part way.
    attempt([&] { table.InsertRecord({65535, 1, 2}); });
    table.Cancel();
    attempt([&] { table.Delete(); });
    attempt([&] { table.Refresh(); });
}

void useQueries(TSession& session)
{
    // One ordered select, one with a parameter and one with aggregates, each read in full.
    const char* selects[] = {
        "SELECT * FROM species ORDER BY id",
        "SELECT Latin FROM species WHERE id = :id",
        "SELECT COUNT(*) AS n, MAX(Order) FROM species",
    };
    for (const char* sql : selects) {
        TQuery query(session);
        query.SetDatabaseName(cDatabase);
        query.SetSQL(QLatin1String(sql));
        // Only the statement that names :id gets the value 1.
        if (query.SQL().contains(QLatin1String(":id")))
            query.SetParam(QStringLiteral("id"), 1);
        attempt([&] {
            query.Open();
            readEveryField(query);
        });
    }
    // Deletes the record with id 2 through ExecSQL, since a delete returns no rows.
    TQuery erase(session);
    erase.SetDatabaseName(cDatabase);
    erase.SetSQL(QStringLiteral("DELETE FROM species WHERE id = :id"));
    erase.SetParam(QStringLiteral("id"), 2);
    attempt([&] { erase.ExecSQL(); });
}

// Run after every input: Twain must keep its bytes, the db folder may hold only Twain.dat and
// names starting "species.dat", and the private folder must hold no files.
void checkNothingElseChanged()
{
    const TFuzzPlace& fuzzPlace = place();
    if (TFuzzPlace::Bytes(fuzzPlace.TwainFile()) != fuzzPlace.TwainBytes())
        stop("the table Twain beside the crafted file changed");
    const QStringList names =
        QDir(fuzzPlace.DbDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        // The prefix test lets through any file whose name begins with the table file's name.
        if (name != QLatin1String("Twain.dat") && !name.startsWith(QLatin1String("species.dat")))
            stop("a file beside the crafted file was made");
    }
    const QStringList scratch = QDir(fuzzPlace.PrivateDir()).entryList(QDir::Files | QDir::Hidden);
    if (!scratch.isEmpty())
        stop("a query left a scratch file behind");
}

// Clears the table file and every file named after it, so each input, and each seed, starts from
// an empty table.
void removeTableFiles()
{
    const QStringList names = QDir(place().DbDir()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("species.dat")))
            QFile::remove(place().DbDir() + QLatin1Char('/') + name);
    }
}

// Starting inputs: table files as the store itself makes them, with the layouts it meets.
void writeSeeds(const QString& directory)
{
    // One table layout per seed: its file name, fields, indexes and the single record put in it.
    struct TSeed
    {
        const char* name;
        QList<TFieldDef> fields;
        QList<TIndexDef> indexes;
        QVariantList record;
    } seeds[] = {
        {"species-keyed.dat",
         {{QStringLiteral("id"), ftInteger, 0, true},
          {QStringLiteral("Order"), ftInteger, 0, false},
          {QStringLiteral("Latin"), ftString, 50, false},
          {QStringLiteral("Notes"), ftMemo, 0, false},
          {QStringLiteral("Image"), ftBlob, 0, false}},
         {{QStringLiteral("id"), {QStringLiteral("id")}, true, true},
          {QStringLiteral("ByLatin"), {QStringLiteral("Latin")}, false, false}},
         {1, 2, QStringLiteral("Vombatus ursinus"), QStringLiteral("notes"),
          QByteArray("\xff\xd8\xff\xe0", 4)}},
        {"species-unkeyed.dat",
         {{QStringLiteral("id"), ftInteger, 0, false},
          {QStringLiteral("Latin"), ftString, 20, false}},
         {},
         {2, QStringLiteral("Phascolarctos")}},
        {"species-pair.dat",
         {{QStringLiteral("id"), ftInteger, 0, true},
          {QStringLiteral("Order"), ftString, 10, true},
          {QStringLiteral("Common"), ftString, 30, false}},
         {{QStringLiteral("pair"), {QStringLiteral("Order"), QStringLiteral("id")}, true, true}},
         {1, QStringLiteral("Monotremata"), QStringLiteral("Platypus")}},
    };
    QDir().mkpath(directory);
    for (const TSeed& seed : seeds) {
        // Each seed is made as the table "species" in the run's own folder, then copied to the
        // seed folder under its own name.
        removeTableFiles();
        TSession session;
        TDatabase db(session);
        place().Bind(db);
        TTable table(session, cDatabase, QStringLiteral("species"));
        table.FieldDefs() = seed.fields;
        table.IndexDefs() = seed.indexes;
        table.CreateTable();
        table.Open();
        table.InsertRecord(seed.record);
        table.Close();
        QFile::copy(place().TableFile(), directory + QLatin1Char('/') + QLatin1String(seed.name));
    }
    // Leaves no table behind for the first input to meet.
    removeTableFiles();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Seeds are made only when the variable names a folder.
    const QByteArray seeds = qgetenv("VELLORA_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QFile::decodeName(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Removes the last input's table files before the new input is written in their place.
    removeTableFiles();
    {
        QFile file(place().TableFile());
        // A short write stops the run, since the store would read a different file than the input.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            stop("the input cannot be written as a table file");
    }
    {
        // The session and database end at the closing brace, before the check looks at the folder.
        TSession session;
        // Points the session's scratch files at the folder the check later finds empty.
        session.SetPrivateDir(place().PrivateDir());
        TDatabase db(session);
        place().Bind(db);
        useTable(session);
        useQueries(session);
    }
    checkNothingElseChanged();
    return 0;
}
