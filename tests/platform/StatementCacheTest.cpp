#include "platform/TSqliteConnection.h"
#include "platform/TSqliteError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
qint64 countOf(TSqliteConnection& connection, const QString& table)
{
    const TStatementCache::TLease count =
        connection.Cached(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    count->Step();
    return count->Int64(0);
}

void fill(TSqliteConnection& connection, const QString& table, int rows)
{
    connection.Exec(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(table));
    for (int i = 1; i <= rows; ++i)
        connection.Exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table).arg(i));
}
} // namespace

TEST(StatementCacheTest, OneStatementPerTextAndAtMostTheLimitKept)
{
    TSqliteConnection connection(QString(), TSqliteConnection::omCreate);
    const QString text = QStringLiteral("SELECT ?1");
    const TSqliteStatement* first = nullptr;
    const TSqliteStatement* second = nullptr;
    {
        const TStatementCache::TLease outer = connection.Cached(text);
        // The same text asked for while the first is in use gets a statement of its own.
        const TStatementCache::TLease inner = connection.Cached(text);
        first = &*outer;
        second = &*inner;
        EXPECT_NE(first, second);
        outer->Bind(1, 1);
        inner->Bind(1, 2);
        ASSERT_TRUE(outer->Step() && inner->Step());
        EXPECT_EQ(outer->Int64(0), 1);
        EXPECT_EQ(inner->Int64(0), 2);
    }
    // One of the two is kept and lent out again.
    EXPECT_EQ(connection.CachedCount(), 1);
    const TSqliteStatement* again = &*connection.Cached(text);
    EXPECT_TRUE(again == first || again == second);

    for (int i = 0; i < 3 * TStatementCache::cLimit; ++i) {
        const TStatementCache::TLease statement =
            connection.Cached(QStringLiteral("SELECT %1").arg(i));
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(statement->Int64(0), i);
    }
    EXPECT_EQ(connection.CachedCount(), TStatementCache::cLimit);
}

// A statement given back on a row would keep its read lock on the file, and the values bound
// for one use would be read by the next.
TEST(StatementCacheTest, AStatementGivenBackHoldsNoLockAndNoValues)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("t.dat"));
    TSqliteConnection reader(file, TSqliteConnection::omCreate);
    fill(reader, QStringLiteral("t"), 2);
    const QString text = QStringLiteral("SELECT x FROM t WHERE x > ?1");
    {
        const TStatementCache::TLease rows = reader.Cached(text);
        rows->Bind(1, 0);
        ASSERT_TRUE(rows->Step());
    }
    TSqliteConnection writer(file, TSqliteConnection::omReadWrite);
    EXPECT_NO_THROW(writer.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    writer.Exec(QStringLiteral("COMMIT"));

    const TStatementCache::TLease unbound = reader.Cached(text);
    EXPECT_FALSE(unbound->Step()); // x > null holds for no row
}

// A kept statement reads what its text names now: after a change of a table's fields, and
// after another file is attached under the schema name it uses.
TEST(StatementCacheTest, AKeptStatementFollowsSchemaChangesAndAttachedFiles)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TSqliteConnection connection(temp.filePath(QStringLiteral("main.dat")),
                                 TSqliteConnection::omCreate);
    fill(connection, QStringLiteral("t"), 1);
    const QString all = QStringLiteral("SELECT * FROM t");
    EXPECT_EQ(connection.Cached(all)->ColumnCount(), 1);
    connection.Exec(QStringLiteral("ALTER TABLE t ADD COLUMN y INTEGER"));
    {
        const TStatementCache::TLease statement = connection.Cached(all);
        ASSERT_TRUE(statement->Step());
        EXPECT_EQ(statement->ColumnCount(), 2);
    }

    const struct
    {
        const char* file;
        int rows;
    } files[] = {{"a.dat", 2}, {"b.dat", 5}};
    for (const auto& f : files) {
        const QString path = temp.filePath(QLatin1String(f.file));
        {
            TSqliteConnection maker(path, TSqliteConnection::omCreate);
            fill(maker, QStringLiteral("u"), f.rows);
        }
        connection.Attach(QStringLiteral("x"),
                          TSqliteConnection::Uri(path, TSqliteConnection::omReadWrite));
        EXPECT_EQ(countOf(connection, QStringLiteral("x.u")), f.rows) << f.file;
        connection.Detach(QStringLiteral("x"));
    }
    EXPECT_THROW(countOf(connection, QStringLiteral("x.u")), TSqliteError);
}
