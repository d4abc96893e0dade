#include "platform/TMappedReads.h"
#include "platform/TSqliteConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>

namespace {
// A table of some hundred pages, so that a walk started on its first page has many still to read.
void writeTable(const QString& path)
{
    TSqliteConnection connection(path, TSqliteConnection::omCreate);
    connection.Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, text)"));
    connection.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < 3000) INSERT INTO t SELECT i, zeroblob(200) FROM n"));
}

// Runs in a process of its own: maps the table, reads its first record, cuts the file to one
// page as something other than SQLite might, and walks on. Exit status 0 would mean the walk
// ended normally; 3 that the mapping could not be set up.
void readWhileCut(const QString& path)
{
    // The fixture above started SQLite in this process; the mapping is set up before a start.
    sqlite3_shutdown();
    if (!TMappedReads::Enable("the table could not be read"))
        std::_Exit(3);
    TSqliteConnection connection(path, TSqliteConnection::omReadOnly);
    TSqliteStatement rows = connection.Prepare(QStringLiteral("SELECT * FROM t"));
    rows.Step();
    QFile::resize(path, 4096);
    while (rows.Step()) {
    }
    std::_Exit(0);
}

using THandler = void (*)(int);

THandler busHandler()
{
    struct sigaction now = {};
    sigaction(SIGBUS, nullptr, &now);
    return now.sa_handler;
}
} // namespace

// The page the walk reaches next is gone from the map: the process ends with the message and
// status 1, as a reader does on any other table it cannot read, and not with a crash.
TEST(MappedReadsTest, ATableCutShortUnderAWalkEndsTheProcessWithTheMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("cut.dat"));
    writeTable(path);
    EXPECT_EXIT(readWhileCut(path), testing::ExitedWithCode(1), "^the table could not be read\n$");
}

// Once a table is open, SQLite's set-up is fixed: nothing changes, no handler either.
TEST(MappedReadsTest, IsRefusedOnceATableIsOpen)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("open.dat"));
    writeTable(path);
    const THandler before = busHandler();
    EXPECT_FALSE(TMappedReads::Enable("too late"));
    EXPECT_EQ(busHandler(), before);
    TSqliteConnection connection(path, TSqliteConnection::omReadOnly);
    TSqliteStatement size = connection.Prepare(QStringLiteral("PRAGMA mmap_size"));
    ASSERT_TRUE(size.Step());
    EXPECT_EQ(size.Int64(0), 0);
}
