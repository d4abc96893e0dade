/*
 * Drives the store's tables and queries into failures and checks that each failure is an
 * EVelloraError while the table file stays as it was. The failures are a missing write permission,
 * a read-only mount, a full disk, bad files, refused writes and a killed writer. The fixture class
 * starts each test with Taxa holding ids 1 to 3, and its TearDown gives the directory and file
 * their write permission back after a test has taken it away. DirectoryState captures the
 * directory so that any added, removed, rewritten or touched file shows as a difference.
 * UseReadOnly holds the reads and refused writes shared by the permission cases.
 */
#include "StoreFixture.h"

#include "ChildProcess.h"

#include "FileSizeLimit.h"
#include "PrivateMounts.h"

#include "core/EVelloraError.h"
#include "platform/TEditGuard.h"

#include <QDateTime>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
class StoreFailureTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Counts and sums below follow from these three records: three rows, and ids adding up to
        // 6.
        CreateTable(QStringLiteral("Taxa"), TaxaFields(), TaxaIndexes());
        AddTaxa({1, 2, 3});
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(DbDir()).constData(), 0755);
        ::chmod(QFile::encodeName(TaxaFile()).constData(), 0644);
    }

    // Everything a reader may touch: the directory listing and each file's bytes and time.
    QStringList DirectoryState() const
    {
        QStringList state;
        // QDir::Hidden also lists files whose names start with a dot, so such a leftover changes
        // the state too.
        const QFileInfoList files = QDir(DbDir()).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& info : files) {
            // Each line joins the name, the first 32 bytes in hex (64 hex digits), a hash of all
            // the bytes and the modification time to the millisecond, so a rewrite of the same
            // size or a touch alone still shows.
            state << info.fileName() + QLatin1Char(' ') +
                         QString::fromLatin1(FileBytes(info.filePath()).toHex().left(64)) +
                         QString::number(qHash(FileBytes(info.filePath()))) +
                         info.lastModified().toString(Qt::ISODateWithMs);
        }
        return state;
    }

    // Reads every record, runs a query and tries each kind of write, all of which must fail.
    void UseReadOnly(TSession& session)
    {
        TTable table(session, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        table.Open();
        EXPECT_TRUE(table.ReadOnly());
        EXPECT_EQ(Column(table, QStringLiteral("id")), (QVariantList{1, 2, 3}));
        EXPECT_TRUE(table.FindKey({2}));
        // AddTaxa stored the id's digits and then a zero byte, so record 2 holds the two bytes '2'
        // and 0; the explicit length keeps that zero byte.
        EXPECT_EQ(table.FieldByName(QStringLiteral("Data")).AsBytes(), QByteArray("2\0", 2));
        // The refused Edit must name the method, the reason and the file; the other two writes
        // need only say read-only.
        ExpectStoreError([&] { table.Edit(); },
                         {QStringLiteral("TTable.Edit"), QStringLiteral("read-only"), TaxaFile()});
        ExpectStoreError([&] { table.InsertRecord({9}); }, {QStringLiteral("read-only")});
        ExpectStoreError([&] { table.Delete(); }, {QStringLiteral("read-only")});

        TQuery query(session);
        query.SetDatabaseName(QStringLiteral("TestDb"));
        query.SetSQL(QStringLiteral("SELECT id FROM Taxa WHERE id > 1 ORDER BY id"));
        query.Open();
        EXPECT_EQ(Column(query, QStringLiteral("id")), (QVariantList{2, 3}));
        query.Close();
        query.SetSQL(QStringLiteral("DELETE FROM Taxa"));
        // A DELETE sent as SQL reaches SQLite, so the expected phrase is SQLite's "readonly"
        // rather than the table's "read-only".
        ExpectStoreError([&] { query.ExecSQL(); },
                         {QStringLiteral("TQuery.ExecSQL"), QStringLiteral("readonly")});
    }
};
} // namespace

// Under the superuser a missing write permission stops no one, so this shows that the store
// itself goes by the permissions: it opens the table read-only, reads it, refuses every write,
// and leaves no journal or other file behind. The mount test below shows a real medium.
TEST_F(StoreFailureTest, ATableWithoutWritePermissionIsReadOnlyAndNeverChanged)
{
    // The file stays read-only for both cases, and each case then sets the directory's mode; 0555
    // in the second also forbids making any file beside the table.
    ASSERT_EQ(::chmod(QFile::encodeName(TaxaFile()).constData(), 0444), 0);
    struct Case
    {
        const char* what;
        mode_t directory;
    } cases[] = {{"read-only file", 0755}, {"read-only file and directory", 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(QFile::encodeName(DbDir()).constData(), c.directory), 0);
        // Comparing the state before and after shows that no journal or other file appeared and no
        // existing file was touched.
        const QStringList before = DirectoryState();
        UseReadOnly(FSession);
        EXPECT_EQ(DirectoryState(), before);
    }
}

TEST_F(StoreFailureTest, ATableInAWritableDirectoryThatCannotBeWrittenIsReadOnly)
{
    // Only the directory loses write permission here, and the file keeps the mode it was created
    // with.
    ASSERT_EQ(::chmod(QFile::encodeName(DbDir()).constData(), 0555), 0);
    const QStringList before = DirectoryState();
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    EXPECT_TRUE(table.ReadOnly()); // no journal could be made beside it
    EXPECT_EQ(table.RecordCount(), 3);
    table.Close();
    EXPECT_EQ(DirectoryState(), before);
}

// A read-only bind mount: the kernel refuses every write. Skipped where the test may not mount.
TEST_F(StoreFailureTest, ATableOnAReadOnlyMediumWorksAndIsNeverChanged)
{
    const QStringList before = DirectoryState();
    // The lambda reports by returning a string, checked once InPrivateMounts returns; "skip" means
    // the read-only mount was refused.
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountReadOnly(DbDir()))
            return "skip";
        // A session and database of its own open the table over the mounted directory.
        TSession session;
        TDatabase db(session);
        db.SetDatabaseName(QStringLiteral("TestDb"));
        db.SetDirectory(DbDir());
        TTable table(session, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        table.Open();
        int sum = 0;
        for (table.First(); !table.Eof(); table.Next())
            sum += table.FieldByName(QStringLiteral("id")).AsInteger();
        TQuery query(session);
        query.SetDatabaseName(QStringLiteral("TestDb"));
        query.SetSQL(QStringLiteral("SELECT id FROM Taxa WHERE id = 2"));
        query.Open();
        // The ids 1 + 2 + 3 add up to 6, so the sum shows that every record was read.
        if (!table.ReadOnly() || sum != 6 || query.RecordCount() != 1)
            return "the table did not read as expected";
        // Edit must throw an EVelloraError; returning from inside the try means it was allowed.
        try {
            table.Edit();
            return "an edit was allowed";
        } catch (const EVelloraError&) {
        }
        return "ok";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "read-only bind mounts are not allowed here";
    EXPECT_EQ(outcome, QByteArray("ok"));
    // The directory as seen outside the mounts must be unchanged as well.
    EXPECT_EQ(DirectoryState(), before);
}

// A small memory file system that fills up: SQLite reports the full disk, the write is undone.
TEST_F(StoreFailureTest, AFullDiskLeavesTheTableAsItWas)
{
    const QString full = FTemp.path() + QStringLiteral("/full");
    ASSERT_TRUE(QDir().mkpath(full));
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountSmallDisk(full, 256))
            return "skip";
        TSession session;
        TDatabase db(session);
        db.SetDatabaseName(QStringLiteral("Full"));
        db.SetDirectory(full);
        TTable table(session, QStringLiteral("Full"), QStringLiteral("Taxa"));
        table.FieldDefs() = TaxaFields();
        table.IndexDefs() = TaxaIndexes();
        // The table is made on the small disk, so that disk is the one that fills.
        table.CreateTable();
        table.Open();
        table.InsertRecord({1, QStringLiteral("one"), 10});
        table.InsertRecord({2, QStringLiteral("two"), 20});
        const QByteArray before = FileBytes(full + QStringLiteral("/Taxa.dat"));
        // 1 << 20 gives a 1,048,576-byte blob, meant to exceed the small disk.
        const QByteArray big(1 << 20, '\x42');
        // First an insert and then an edit of record 1, each carrying the big blob; both must fail
        // with the full-disk message and leave the file byte for byte as before.
        for (bool edit : {false, true}) {
            try {
                if (edit) {
                    table.FindKey({1});
                    table.Edit();
                    table.FieldByName(QStringLiteral("Data")).SetAsBytes(big);
                    table.Post();
                } else {
                    table.InsertRecord({3, QStringLiteral("three"), 30, QVariant(), big});
                }
                return "a write larger than the disk succeeded";
            } catch (const EVelloraError& error) {
                // Any other error becomes the outcome, so its text shows in the failed
                // expectation.
                if (!error.message().contains(QStringLiteral("the disk is full")))
                    return error.message().toUtf8();
            }
            // Cancel ends the failed insert or edit before Refresh rereads the table for the
            // count.
            table.Cancel();
            table.Refresh();
            if (table.RecordCount() != 2 ||
                FileBytes(full + QStringLiteral("/Taxa.dat")) != before ||
                IntegrityCheck(full + QStringLiteral("/Taxa.dat")) != QStringLiteral("ok"))
                return "the table changed";
        }
        // A small insert after both failures shows that the table still takes writes.
        table.InsertRecord({3, QStringLiteral("three")});
        return table.RecordCount() == 3 ? "ok" : "the table is no longer usable";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "a memory file system cannot be mounted here";
    EXPECT_EQ(outcome, QByteArray("ok"));
}

TEST_F(StoreFailureTest, ABadFileIsAnErrorNamingTheFileAndTheTable)
{
    // The file is written under a table name the database never created, with each case's bytes.
    const QString file = DbDir() + QStringLiteral("/species.dat");
    // A sound Taxa file: in "another table" it is a valid database lacking species, and it is the
    // base for the cut and damaged cases, whose first 100 bytes are SQLite's file header.
    const QByteArray sound = FileBytes(TaxaFile());
    struct Case
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not a database",
         QByteArray("Hello, this is a text file and not a table.\n").repeated(100)},
        {"another table", sound},
        {"empty file", QByteArray()},
        {"cut short", sound.left(sound.size() / 2)},
        {"damaged pages", sound.left(100) + QByteArray(sound.size() - 100, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("species"));
        // Some bad files may open and fail only when pages are read, so every record is stepped
        // through inside the expected failure.
        ExpectStoreError(
            [&] {
                table.Open();
                for (table.First(); !table.Eof(); table.Next())
                    table.FieldByName(QStringLiteral("id")).AsInteger();
            },
            {QStringLiteral("TTable."), file, QStringLiteral("\"species\"")});
        TQuery query(FSession);
        query.SetDatabaseName(QStringLiteral("TestDb"));
        query.SetSQL(QStringLiteral("SELECT * FROM species"));
        ExpectStoreError([&] { query.Open(); },
                         {QStringLiteral("TQuery.Open"), file, QStringLiteral("\"species\"")});
        // Neither the table nor the query may rewrite the bad file.
        EXPECT_EQ(FileBytes(file), c.bytes);
    }
}

// Each failed write leaves the table exactly as it was, sound, and still usable. A file size
// limit stands for a disk that refuses to grow a file; the test above fills a real one.
TEST_F(StoreFailureTest, AFailedWriteLeavesTheTableAsItWas)
{
    // 4 << 20 is 4 MiB, far above the 64 KiB of growth the limit below allows.
    const QByteArray big(4 << 20, '\x42');
    struct Case
    {
        const char* what;
        std::function<void(TTable&)> write;
        bool diskFull;
    } cases[] = {
        {"key exists",
         [](TTable& t) {
             // Id 2 already exists, so the unique primary index refuses it.
             t.InsertRecord({2, QStringLiteral("again")});
         },
         false},
        {"must have a value",
         [](TTable& t) {
             // The required id is never set.
             t.Insert();
             t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("no id"));
             t.Post();
         },
         false},
        {"disk full on insert",
         [&](TTable& t) {
             t.InsertRecord({4, QStringLiteral("big"), 1, {}, big});
         },
         true},
        {"disk full on edit",
         [&](TTable& t) {
             t.FindKey({2});
             t.Edit();
             t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("changed"));
             t.FieldByName(QStringLiteral("Data")).SetAsBytes(big);
             t.Post();
         },
         true},
        {"error between edit and post",
         [](TTable& t) {
             t.FindKey({3});
             // The guard is made before Edit and goes out of scope as the exception leaves the
             // lambda, with the table still in edit.
             TEditGuard guard(t);
             t.Edit();
             t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("changed"));
             throw EVelloraError(QStringLiteral("error between edit and post"));
         },
         false},
    };
    const QList<QVariantList> before = Contents(QStringLiteral("Taxa"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        table.Open();
        {
            std::unique_ptr<FileSizeLimit> limit;
            // The file may grow 64 KiB past its size, enough for ordinary writes but not for the
            // big blob. The limit ends with this block, before the checks.
            if (c.diskFull)
                limit = std::make_unique<FileSizeLimit>(QFileInfo(TaxaFile()).size() + 64 * 1024);
            // A disk-full write must be reported by TTable.Post; every other case must carry its
            // own name as the phrase.
            ExpectStoreError([&] { c.write(table); },
                             {QLatin1String(c.diskFull ? "TTable.Post" : c.what)});
        }
        // Cancel ends any insert or edit the failure left open before Refresh rereads the file.
        table.Cancel();
        table.Refresh();
        EXPECT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(Contents(QStringLiteral("Taxa")), before);
        EXPECT_EQ(IntegrityCheck(TaxaFile()), QStringLiteral("ok"));
        // No journal left over shows that the failed transaction was rolled back, not left
        // pending.
        EXPECT_FALSE(QFileInfo::exists(TaxaFile() + QStringLiteral("-journal")));

        // Inserting and then deleting id 9 shows that the table still writes and comes back to the
        // same contents.
        table.InsertRecord({9});
        table.Delete();
        EXPECT_EQ(Contents(QStringLiteral("Taxa")), before);
    }
}

// A program killed in the middle of a write transaction leaves a journal beside the table. The
// next reader, a query as much as a table, rolls it back and sees the table as it was.
TEST_F(StoreFailureTest, AfterAKillDuringAWriteTheTableReadsAsBefore)
{
    const QList<QVariantList> before = Contents(QStringLiteral("Taxa"));
    const QString journal = TaxaFile() + QStringLiteral("-journal");
    // More than SQLite's page cache holds, so the table file itself is changed before the kill.
    const int status = RunInChild([&] {
        TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        table.Open();
        table.StartTransaction();
        // Ids 10 to 33 give 24 records of 256 KiB each, about 6 MiB, all in one uncommitted
        // transaction.
        for (int id = 10; id < 34; ++id)
            table.InsertRecord(
                {id, QStringLiteral("lost"), 0, QVariant(), QByteArray(256 * 1024, 'x')});
        ::raise(SIGKILL);
    });
    // The child must have died of its own SIGKILL, and both the journal and a file above 1 MiB
    // must show that the write reached the disk.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(journal));
    ASSERT_GT(QFileInfo(TaxaFile()).size(), 1024 * 1024);

    // A query, not a table, opens the file first, so the query's path must roll the journal back.
    TQuery query(FSession);
    query.SetDatabaseName(QStringLiteral("TestDb"));
    query.SetSQL(QStringLiteral("SELECT id FROM Taxa ORDER BY id"));
    query.Open();
    EXPECT_EQ(Column(query, QStringLiteral("id")), ints({1, 2, 3}));
    query.Close();
    EXPECT_EQ(Contents(QStringLiteral("Taxa")), before);
    EXPECT_EQ(IntegrityCheck(TaxaFile()), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(journal));
}
