/*
 * Checks that TTableSchema::Read and TTableSchema::StoredName recover a table's stored name,
 * fields, primary key, rowid column and indexes from files that raw SQL wrote. Each file is read
 * twice: through a read-only connection on the file under the schema "main", and through a
 * connection opened on an empty name that attaches the file as "t0". Each SchemaCase pairs the SQL
 * with a name that may differ in case from the stored one, and with the TTableSchema expected
 * back. expectSchema compares that schema member by member, so a failure shows which part was read
 * wrongly. A second test covers names that hold both kinds of quote.
 */
#include "StoreFixture.h"
#include "platform/TSqliteConnection.h"
#include "platform/TTableSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One layout to read back. The case's text is used as its trace label.
struct SchemaCase
{
    const char* what;
    QString sql;   // written by SQLite itself, as another program would
    QString asked; // the name the table is asked for by
    // Carries the stored spelling of the name, not the spelling in asked.
    TTableSchema expected;
};

// Builds a TFieldDef from name, type, size and required, in that order. A size of 0 is used for
// types that have no length.
TFieldDef field(const char* name, TFieldType type, int size = 0, bool required = false)
{
    return {QString::fromUtf8(name), type, size, required};
}

QList<SchemaCase> schemaCases()
{
    TTableSchema mixed;
    mixed.Name = QStringLiteral("Mixed Case");
    // VARCHAR(12) gives ftString with size 12, CLOB gives ftMemo and BLOB gives ftBlob. NOT NULL
    // is what makes "a" required.
    mixed.Fields = {field("a", ftInteger, 0, true), field("b", ftString, 12), field("c", ftMemo),
                    field("d", ftBlob),
                    // Generated columns are part of what "SELECT *" gives.
                    field("e", ftInteger), field("f", ftString)};
    mixed.PrimaryFields = {QStringLiteral("a")};
    // Position 0 in Fields, the INTEGER primary key "a", is expected as the rowid column.
    mixed.RowIdField = 0;
    // Secondary indexes in the byte order of their names, their fields in the index's order;
    // the index a UNIQUE constraint makes is not one of them.
    mixed.Indexes = {
        {QStringLiteral("my \"pk\""), {QStringLiteral("a")}, true, true},
        {QStringLiteral("Z_last"), {QStringLiteral("c"), QStringLiteral("b")}, false, false},
        {QStringLiteral("a_first"), {QStringLiteral("d")}, false, true},
        {QStringLiteral("by_expression"), {QString()}, false, false}};

    TTableSchema withoutRowId;
    withoutRowId.Name = QStringLiteral("w");
    withoutRowId.Fields = {field("k", ftInteger, 0, true), field("v", ftString)};
    withoutRowId.PrimaryFields = {QStringLiteral("k")};
    // A primary key with no CONSTRAINT clause gives an index with an empty name. RowIdField stays
    // unset because the table is WITHOUT ROWID.
    withoutRowId.Indexes = {{QString(), {QStringLiteral("k")}, true, true}};

    TTableSchema compound;
    compound.Name = QStringLiteral("p");
    compound.Fields = {field("x", ftInteger), field("y", ftInteger), field("u", ftString, 8)};
    // The key fields follow PRIMARY KEY (y, x), not the column order. With two key fields there is
    // no rowid column.
    compound.PrimaryFields = {QStringLiteral("y"), QStringLiteral("x")};
    compound.Indexes = {{QString(), compound.PrimaryFields, true, true}};

    TTableSchema notRowId;
    notRowId.Name = QStringLiteral("r");
    // SQLite makes only a column declared exactly INTEGER the rowid alias, so "id" declared INT
    // leaves RowIdField unset. The untyped column "n" reads as ftUnknown.
    notRowId.Fields = {field("id", ftInteger), field("n", ftUnknown)};
    notRowId.PrimaryFields = {QStringLiteral("id")};
    notRowId.Indexes = {{QString(), {QStringLiteral("id")}, true, true}};

    TTableSchema spaced;
    spaced.Name = QStringLiteral("k");
    spaced.Fields = {field("a", ftInteger), field("b", ftString, 30)};
    spaced.PrimaryFields = {QStringLiteral("a")};
    spaced.RowIdField = 0;
    // The constraint name is found across the tab and newlines, and "varchar ( 30 )" still gives
    // size 30. The UNIQUE constraint "u" is not listed as an index.
    spaced.Indexes = {{QStringLiteral("key_1"), {QStringLiteral("a")}, true, true}};

    TTableSchema plain;
    plain.Name = QStringLiteral("heap");
    // MEMO maps to ftMemo. With no key there are no PrimaryFields and no Indexes.
    plain.Fields = {field("only", ftMemo)};

    // In the first case a second table, "other", shares the file, so Read must pick only the asked
    // table. It is asked for as "MIXED case" and must answer with "Mixed Case".
    return {
        {"every kind of field and index",
         QStringLiteral(
             "CREATE TABLE \"Mixed Case\" (a INTEGER NOT NULL, b VARCHAR(12), c CLOB, d BLOB, "
             "e INTEGER GENERATED ALWAYS AS (a * 2) VIRTUAL, "
             "f TEXT GENERATED ALWAYS AS (upper(b)) STORED, UNIQUE (b), "
             "CONSTRAINT \"my \"\"pk\"\"\" PRIMARY KEY (a));"
             "CREATE INDEX \"Z_last\" ON \"Mixed Case\" (c, b);"
             "CREATE UNIQUE INDEX a_first ON \"Mixed Case\" (d);"
             "CREATE INDEX by_expression ON \"Mixed Case\" (lower(b));"
             "CREATE TABLE other (a INTEGER)"),
         QStringLiteral("MIXED case"), mixed},
        {"without rowid",
         QStringLiteral("CREATE TABLE w (k INTEGER NOT NULL, v TEXT, PRIMARY KEY (k)) "
                        "WITHOUT ROWID"),
         QStringLiteral("w"), withoutRowId},
        {"primary key in its own order",
         QStringLiteral("CREATE TABLE p (x INT, y INTEGER, u CHAR(8), PRIMARY KEY (y, x))"),
         QStringLiteral("P"), compound},
        {"INT is no rowid", QStringLiteral("CREATE TABLE r (id INT PRIMARY KEY, n)"),
         QStringLiteral("r"), notRowId},
        {"names and sizes between other words and spaces",
         QStringLiteral("CREATE TABLE k (a INTEGER, b varchar ( 30 ), "
                        "constraint u unique (b),\n\tconstraint\tkey_1\n primary key (a))"),
         QStringLiteral("k"), spaced},
        {"no primary key", QStringLiteral("CREATE TABLE heap (only MEMO)"), QStringLiteral("heap"),
         plain},
    };
}

void expectSchema(const std::optional<TTableSchema>& read, const TTableSchema& expected)
{
    // ASSERT returns from this helper only, so the caller's loop goes on to the next read.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Name, expected.Name);
    EXPECT_EQ(read->Fields, expected.Fields);
    EXPECT_EQ(read->Indexes, expected.Indexes);
    EXPECT_EQ(read->PrimaryFields, expected.PrimaryFields);
    EXPECT_EQ(read->RowIdField, expected.RowIdField);
}
} // namespace

// A table's layout as SQLite keeps it, read from the file itself and from the same file attached
// to another connection, where the store's queries read it.
TEST(TableSchemaTest, ReadsEveryPartOfAForeignLayout)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Numbers the files so that each case writes its own file in the shared directory.
    int n = 0;
    for (const SchemaCase& c : schemaCases()) {
        SCOPED_TRACE(c.what);
        const QString file = temp.filePath(QStringLiteral("t%1.dat").arg(++n));
        // The case's SQL is run on a new file before any connection to it opens.
        RawSql(file, c.sql);
        TSqliteConnection own(file, TSqliteConnection::omReadOnly);
        expectSchema(TTableSchema::Read(own, QStringLiteral("main"), c.asked), c.expected);
        EXPECT_EQ(TTableSchema::StoredName(own, QStringLiteral("main"), c.asked), c.expected.Name);

        // This connection has no file of its own. It reaches the case's file only through the
        // read-only attachment named "t0".
        TSqliteConnection query(QString(), TSqliteConnection::omCreate);
        query.Attach(QStringLiteral("t0"),
                     TSqliteConnection::Uri(file, TSqliteConnection::omReadOnly));
        expectSchema(TTableSchema::Read(query, QStringLiteral("t0"), c.asked), c.expected);
        EXPECT_EQ(TTableSchema::StoredName(query, QStringLiteral("t0"), c.asked), c.expected.Name);
        // An unknown table gives an empty result from both calls, not an error.
        EXPECT_FALSE(TTableSchema::Read(query, QStringLiteral("t0"), QStringLiteral("absent")));
        EXPECT_FALSE(
            TTableSchema::StoredName(query, QStringLiteral("t0"), QStringLiteral("absent")));
    }
}

// Names that would end a quoted name early are read as names.
TEST(TableSchemaTest, NamesWithQuotesAreReadAsNames)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("q.dat"));
    // The table, column and index names hold an apostrophe, and the table and index names also
    // hold double quotes doubled inside a quoted name.
    RawSql(file,
           QStringLiteral("CREATE TABLE \"it's \"\"odd\"\"\" (\"a'b\" INTEGER NOT NULL, "
                          "PRIMARY KEY (\"a'b\"));"
                          "CREATE INDEX \"i'x \"\"y\"\"\" ON \"it's \"\"odd\"\"\" (\"a'b\")"));
    TSqliteConnection connection(file, TSqliteConnection::omReadOnly);
    TTableSchema expected;
    expected.Name = QStringLiteral("it's \"odd\"");
    expected.Fields = {field("a'b", ftInteger, 0, true)};
    expected.PrimaryFields = {QStringLiteral("a'b")};
    expected.RowIdField = 0;
    // The unnamed primary key index is listed before the named secondary index.
    expected.Indexes = {{QString(), {QStringLiteral("a'b")}, true, true},
                        {QStringLiteral("i'x \"y\""), {QStringLiteral("a'b")}, false, false}};
    // The table is asked for by its unquoted name, the one SQLite stores.
    expectSchema(TTableSchema::Read(connection, QStringLiteral("main"), expected.Name), expected);
}
