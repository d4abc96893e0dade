#include "platform/TSqliteConnection.h"
#include "platform/TSqliteError.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
qint64 pragmaValue(TSqliteConnection& connection, const QString& pragma)
{
    TSqliteStatement statement = connection.Prepare(QStringLiteral("PRAGMA ") + pragma);
    return statement.Step() ? statement.Int64(0) : -1;
}

bool tableExists(TSqliteConnection& connection, const QString& name)
{
    TSqliteStatement statement =
        connection.Prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1"));
    // The name is bound to ?1 rather than joined into the text, so quotes in it are matched as
    // part of the value.
    statement.Bind(1, name);
    return statement.Step();
}
} // namespace

// What a crafted text could make of a connection: none of it gets through, while the store's own
// attaching still works.
TEST(SqliteConnectionTest, RunsOnlyTheOneStatementItIsGiven)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TSqliteConnection connection(temp.filePath(QStringLiteral("main.dat")),
                                 TSqliteConnection::omCreate);
    const QString other = temp.filePath(QStringLiteral("other.dat"));
    const QString third = temp.filePath(QStringLiteral("third.dat"));
    connection.Attach(QStringLiteral("other"),
                      TSqliteConnection::Uri(other, TSqliteConnection::omCreate));
    // Gives sqlite_master a row for the UPDATE case below to aim at.
    connection.Exec(QStringLiteral("CREATE TABLE t (x)"));
    // Defensive mode keeps the schema out of reach even so.
    connection.Exec(QStringLiteral("PRAGMA writable_schema = ON"));
    struct Case
    {
        QString sql;
        QString error;
    } refused[] = {
        {QStringLiteral("CREATE TABLE a (x); CREATE TABLE b (x)"), "more than one statement"},
        {QStringLiteral("SELECT \"x\""), "no such column"},
        {QStringLiteral("ATTACH DATABASE '%1' AS third").arg(third), "not authorized"},
        {QStringLiteral("DETACH DATABASE other"), "not authorized"},
        {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE t (y)'"),
         "may not be modified"},
    };
    // Each text must throw: reaching ADD_FAILURE means it ran, and a caught message must hold the
    // expected phrase.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.sql.toStdString());
        try {
            connection.Exec(c.sql);
            ADD_FAILURE() << "ran";
        } catch (const TSqliteError& error) {
            EXPECT_TRUE(error.message().contains(c.error)) << error.message().toStdString();
        }
    }
    // Neither the first half of the double statement nor the refused ATTACH left anything behind.
    EXPECT_FALSE(tableExists(connection, QStringLiteral("a")));
    EXPECT_FALSE(QFileInfo::exists(third));

    // The SQL of a file's schema is not trusted to call functions with side effects.
    EXPECT_EQ(pragmaValue(connection, QStringLiteral("trusted_schema")), 0);

    // The connection's own Attach made other usable; after Detach the name no longer resolves.
    connection.Exec(QStringLiteral("CREATE TABLE other.t (x)"));
    connection.Detach(QStringLiteral("other"));
    EXPECT_THROW(connection.Exec(QStringLiteral("SELECT * FROM other.t")), TSqliteError);
}
