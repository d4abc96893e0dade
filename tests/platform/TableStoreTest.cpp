/*
 * Exercises TTable, TQuery, TDatabase and TSession against real files in the fixture's database
 * directory. The tests cover reading layouts, refusals from CreateTable, cursor movement and
 * positions, Locate and FindKey, field conversions, editing, transactions, the staleness a cursor
 * shows until Refresh, the cost of Refresh and Open on unchanged tables, giving back cache memory,
 * and exclusive opening. Every test starts with an empty "Taxa" table made in SetUp. Records come
 * from the fixture's AddTaxa or from raw SQL run on a table's file. Contents and Column read back
 * what a file or a cursor holds.
 */
#include "StoreFixture.h"

#include "core/EVelloraError.h"
#include "platform/TEditGuard.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Fixture that gives every test in this file an empty "Taxa" table of the standard layout.
class TableStoreTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, before the table is created in the database it prepares.
        StoreFixture::SetUp();
        CreateTable(QStringLiteral("Taxa"), TaxaFields(), TaxaIndexes());
    }

    // The table "Big" of records 1 to count, each of some 1.5 kB, so that its pages run to
    // megabytes; it has no secondary index, whose few pages SQLite would count instead of the
    // records. Returns its file.
    QString AddBigTable(int count)
    {
        // A table's file is its name with ".dat" in the database directory.
        const QString file = DbDir() + QStringLiteral("/Big.dat");
        // Only the first of the Taxa indexes is kept, the one the comment above counts as not
        // secondary.
        CreateTable(QStringLiteral("Big"), TaxaFields(), {TaxaIndexes().first()});
        // The recursive CTE yields 1 to count. With count 4000 that is 4000 rows of about 1.5 kB,
        // roughly 6 MB of pages.
        RawSql(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < %1) INSERT INTO Big (id, Name, Data) "
                                    "SELECT i, 'taxon ' || i, zeroblob(1500) FROM n")
                         .arg(count));
        return file;
    }
};
} // namespace

TEST_F(TableStoreTest, CreatedTableReadsBackItsLayout)
{
    // A newly opened empty table is at both Eof and Bof, with RecNo 0. A field read with no record
    // gives 0.
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    EXPECT_EQ(table.FieldDefs(), TaxaFields());
    EXPECT_EQ(table.IndexDefs(), TaxaIndexes());
    EXPECT_FALSE(table.ReadOnly());
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 0);
}

// The layout of a closed table, for a caller that needs its fields and no record.
TEST_F(TableStoreTest, AClosedTableReadsItsLayoutWithoutOpening)
{
    // Asked as "TAXA", so the layout is found without regard to case, and the table stays closed.
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("TAXA"));
    table.ReadFieldDefs();
    EXPECT_EQ(table.FieldDefs(), TaxaFields());
    EXPECT_EQ(table.IndexDefs(), TaxaIndexes());
    EXPECT_FALSE(table.Active());

    // Other.dat holds only "elsewhere", which gives the third refused case.
    RawSql(DbDir() + QStringLiteral("/Other.dat"), QStringLiteral("CREATE TABLE elsewhere (x)"));
    TTable exclusive(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    // Held open exclusively, this makes the first refused case.
    exclusive.SetExclusive(true);
    exclusive.Open();
    const struct
    {
        const char* what;
        QString table;
        QStringList error;
    } refused[] = {
        {"held exclusively", QStringLiteral("Taxa"), {QStringLiteral("exclusively")}},
        {"no file", QStringLiteral("Missing"), {QStringLiteral("holds no file \"Missing.dat\"")}},
        {"no such table in the file",
         QStringLiteral("Other"),
         {QStringLiteral("does not hold the table \"Other\"")}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        TTable other(FSession, QStringLiteral("TestDb"), c.table);
        // Each refusal must come as a store error that carries the method name and the case's
        // text.
        ExpectStoreError([&] { other.ReadFieldDefs(); },
                         QStringList{QStringLiteral("TTable.ReadFieldDefs")} + c.error);
    }
    // A table that is itself open is refused as well.
    ExpectStoreError([&] { exclusive.ReadFieldDefs(); },
                     {QStringLiteral("TTable.ReadFieldDefs"), QStringLiteral("it is open")});
}

TEST_F(TableStoreTest, CreateTableRefusesBadDefinitionsAndLeavesNoFile)
{
    // "defined twice" repeats "id" as "ID", so names clash without regard to case. "has no size"
    // is an ftString of size 0. "exists already" asks for "TAXA" when "Taxa" exists.
    const TFieldDef id{QStringLiteral("id"), ftInteger, 0, true};
    struct Case
    {
        const char* what;
        QString table;
        QList<TFieldDef> fields;
        QList<TIndexDef> indexes;
    } cases[] = {
        {"no fields", QStringLiteral("T1"), {}, {}},
        {"defined twice",
         QStringLiteral("T2"),
         {id, {QStringLiteral("ID"), ftInteger, 0, false}},
         {}},
        {"has no size",
         QStringLiteral("T3"),
         {id, {QStringLiteral("Name"), ftString, 0, false}},
         {}},
        {"unknown field",
         QStringLiteral("T4"),
         {id},
         {{QStringLiteral("x"), {QStringLiteral("y")}, true, true}}},
        {"more than one primary",
         QStringLiteral("T5"),
         {id},
         {{QStringLiteral("a"), {QStringLiteral("id")}, true, true},
          {QStringLiteral("b"), {QStringLiteral("id")}, true, true}}},
        {"not valid", QStringLiteral("../Escape"), {id}, {}},
        {"exists already", QStringLiteral("TAXA"), {id}, {}},
    };
    // The file list and the Taxa bytes are kept to prove that no refusal created a file or touched
    // Taxa.
    const QStringList before = QDir(DbDir()).entryList(QDir::Files);
    const QByteArray taxa = FileBytes(TaxaFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTable table(FSession, QStringLiteral("TestDb"), c.table);
        table.FieldDefs() = c.fields;
        table.IndexDefs() = c.indexes;
        // The error's text must hold the case's own label.
        ExpectStoreError([&] { table.CreateTable(); },
                         {QStringLiteral("TTable.CreateTable"), QLatin1String(c.what)});
    }
    EXPECT_EQ(QDir(DbDir()).entryList(QDir::Files), before);
    // This is where "../Escape" would lead if the name were taken as a path.
    EXPECT_FALSE(QFileInfo::exists(FTemp.path() + QStringLiteral("/Escape.dat")));
    EXPECT_EQ(FileBytes(TaxaFile()), taxa);
}

TEST_F(TableStoreTest, CursorWalksInPrimaryIndexOrder)
{
    // Added out of key order, so the walk below shows that the primary index sets the order.
    AddTaxa({5, 1, 3, 4, 2});
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(Column(table, QStringLiteral("id")), ints({1, 2, 3, 4, 5}));
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 5); // Next past the end stays on the last record

    // Last leaves Eof set, as Next past the end does. The loop reads before calling Prior, so
    // record 1 is read before Prior sets Bof.
    table.Last();
    EXPECT_TRUE(table.Eof());
    QVariantList backwards;
    while (true) {
        backwards << table.FieldByName(QStringLiteral("id")).AsVariant();
        table.Prior();
        if (table.Bof())
            break;
    }
    EXPECT_EQ(backwards, ints({5, 4, 3, 2, 1}));
    EXPECT_EQ(table.RecNo(), 1);
}

TEST_F(TableStoreTest, PositionsAreRightWhateverTheRunOfKeys)
{
    // The runs are empty, consecutive, through negatives and zero, with one gap and with a wide
    // gap. RecNo must follow the order of the records, whatever the key values are.
    const QList<int> cases[] = {{}, {7, 8, 9}, {-2, -1, 0, 1}, {1, 2, 4}, {2, 3, 1000}};
    for (const QList<int>& ids : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(ids.begin(), ids.end())));
        TTable writer(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        writer.Open();
        // Taxa carries over from the previous case, so it is emptied record by record first.
        while (!writer.IsEmpty())
            writer.Delete();
        AddTaxa(ids);
        TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
        table.Open();
        EXPECT_EQ(table.RecordCount(), ids.size());
        QVariantList expected;
        // Each run is given in ascending order, so it is also the expected walk.
        for (int id : ids)
            expected << qlonglong(id);
        EXPECT_EQ(Column(table, QStringLiteral("id")), expected);
        if (ids.isEmpty())
            continue;
        // On {2, 3, 1000}, the located record is RecNo 3 and Prior reaches key 3.
        ASSERT_TRUE(table.Locate(QStringLiteral("id"), ids.last()));
        EXPECT_EQ(table.RecNo(), ids.size());
        table.Prior();
        EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), ids[ids.size() - 2]);
    }
}

TEST_F(TableStoreTest, TableWithoutPrimaryIndexKeepsTheOrderOfAdding)
{
    // "Log" has one field and no index at all.
    CreateTable(QStringLiteral("Log"), {{QStringLiteral("n"), ftInteger, 0, false}}, {});
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Log"));
    table.Open();
    for (int n : {3, 1, 2})
        table.InsertRecord({n});
    // With no primary index the records keep the order in which they were added, and FindKey has
    // no key to search.
    EXPECT_EQ(Column(table, QStringLiteral("n")), ints({3, 1, 2}));
    ExpectStoreError([&] { table.FindKey({1}); },
                     {QStringLiteral("TTable.FindKey"), QStringLiteral("no primary index")});
}

TEST_F(TableStoreTest, LongWalksForwardAndBackwardSeeEveryRecordOnce)
{
    QList<int> ids;
    // Keys 3000 down to 3 in steps of 3, added in descending order, give 1000 records.
    for (int i = 1000; i >= 1; --i)
        ids << i * 3;
    AddTaxa(ids);
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    QVariantList expected;
    for (int i = 1; i <= 1000; ++i)
        expected << qlonglong(i * 3);
    EXPECT_EQ(Column(table, QStringLiteral("id")), expected);

    QVariantList backwards;
    // Stopping at Bof reads each record exactly once on the way back.
    for (table.Last(); !table.Bof(); table.Prior())
        backwards.prepend(table.FieldByName(QStringLiteral("Count")).AsInteger() / 10);
    QVariantList expectedInts;
    for (const QVariant& v : expected)
        expectedInts << v.toInt();
    EXPECT_EQ(backwards, expectedInts);
}

TEST_F(TableStoreTest, LocateAndFindKeyMoveOnlyWhenFound)
{
    AddTaxa({10, 20, 30});
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    // Field names match without regard to case, but values do not, as the next check shows.
    EXPECT_TRUE(table.Locate(QStringLiteral("name"), QStringLiteral("taxon 20")));
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_FALSE(table.Locate(QStringLiteral("Name"), QStringLiteral("TAXON 30"))); // exact case
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(table.Locate(QStringLiteral("Count"), 300));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), 30);
    // AddTaxa leaves Notes null, so the first record matches and the cursor goes to RecNo 1.
    EXPECT_TRUE(table.Locate(QStringLiteral("Notes"), QVariant())); // null matches null
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_TRUE(table.FindKey({20}));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("taxon 20"));
    // A failed FindKey leaves the cursor on record 2.
    EXPECT_FALSE(table.FindKey({25}));
    EXPECT_EQ(table.RecNo(), 2);
    // The error names both the missing field and the table.
    ExpectStoreError([&] { table.Locate(QStringLiteral("Colour"), 1); },
                     {QStringLiteral("TTable.Locate"), QStringLiteral("\"Colour\""),
                      QStringLiteral("\"Taxa\"")});
}

TEST_F(TableStoreTest, FieldsReadAndWriteWithConversions)
{
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    table.Insert();
    // " 42 " is trimmed and read as the integer 42.
    table.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral(" 42 "));
    // The name is cut to the field's size of 20: "A name longer than t".
    table.FieldByName(QStringLiteral("name"))
        .SetAsString(QStringLiteral("A name longer than twenty"));
    // A whole-number double is accepted for an integer field.
    table.FieldByName(QStringLiteral("Count")).SetAsVariant(7.0);
    table.FieldByName(QStringLiteral("Notes")).SetAsString(QString());
    // The explicit length keeps the embedded NUL, so all 8 bytes are stored.
    const QByteArray binary("\x00\x01\xff jpeg", 8);
    table.FieldByName(QStringLiteral("Data")).SetAsBytes(binary);
    table.Post();

    ASSERT_TRUE(table.FindKey({42}));
    TField& id = table.FieldByName(QStringLiteral("id"));
    EXPECT_EQ(id.AsInteger(), 42);
    EXPECT_EQ(id.AsString(), QStringLiteral("42"));
    EXPECT_EQ(id.AsVariant(), QVariant(qlonglong(42)));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name")).AsString(),
              QStringLiteral("A name longer than t"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Count")).AsInteger(), 7);
    EXPECT_TRUE(table.FieldByName(QStringLiteral("Notes")).IsNull()); // an empty text is null
    EXPECT_EQ(table.FieldByName(QStringLiteral("Notes")).AsString(), QString());
    EXPECT_EQ(table.FieldByName(QStringLiteral("Data")).AsBytes(), binary);
    EXPECT_EQ(table.FindField(QStringLiteral("Colour")), nullptr);
    ExpectStoreError([&] { table.FieldByName(QStringLiteral("Colour")); },
                     {QStringLiteral("TTable.FieldByName"), QStringLiteral("\"Colour\"")});

    // Outside edit or insert mode, any assignment is refused and the error names the field.
    ExpectStoreError([&] { id.SetAsInteger(1); },
                     {QStringLiteral("edit or insert mode"), QStringLiteral("\"id\"")});
    table.Edit();
    // Neither "4x2" nor 2.5 becomes an integer. After both refusals Count still posts as 7.
    ExpectStoreError([&] { table.FieldByName(QStringLiteral("Count")).SetAsString("4x2"); },
                     {QStringLiteral("TField.SetAsString"), QStringLiteral("\"Count\""),
                      QStringLiteral("\"4x2\"")});
    ExpectStoreError([&] { table.FieldByName(QStringLiteral("Count")).SetAsVariant(2.5); },
                     {QStringLiteral("\"Count\""), QStringLiteral("not an integer")});
    // Clear makes the blob null.
    table.FieldByName(QStringLiteral("Data")).Clear();
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Count")).AsInteger(), 7);
    EXPECT_TRUE(table.FieldByName(QStringLiteral("Data")).IsNull());
}

TEST_F(TableStoreTest, AStoredValueThatIsNoIntegerIsAnErrorNamingTheField)
{
    const QString file = DbDir() + QStringLiteral("/species.dat");
    // 9e999 is stored as infinity.
    RawSql(file, QStringLiteral("CREATE TABLE species (id INTEGER PRIMARY KEY, xct INTEGER);"
                                "INSERT INTO species VALUES (1, 'abc'), (2, 7.8e71), (3, -7.8e71),"
                                "(4, 9e999), (5, 1e19), (6, 2.5), (7, 3), (8, -2147483648)"));
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("species"));
    table.Open();
    TField& xct = table.FieldByName(QStringLiteral("XCT"));
    // These are in the order of ids 1 to 6, written as the error shows them: text quoted and large
    // reals with an "e+" exponent.
    const QString bad[] = {"\"abc\"", "7.8e+71", "-7.8e+71", "inf", "1e+19", "2.5"};
    for (const QString& value : bad) {
        SCOPED_TRACE(value.toStdString());
        ExpectStoreError([&] { xct.AsInteger(); },
                         {QStringLiteral("TField.AsInteger"), QStringLiteral("field \"xct\""),
                          QStringLiteral("\"species\""),
                          value + QStringLiteral(" is not an integer"), file});
        // Moves to the next bad value. After six steps the cursor is on id 7, which holds 3.
        table.Next();
    }
    EXPECT_EQ(xct.AsInteger(), 3);
    table.Next();
    // The smallest 32-bit integer reads back unchanged.
    EXPECT_EQ(xct.AsInteger(), -2147483648);
    table.First();
    // Text that fails as an integer still reads as a string.
    EXPECT_EQ(xct.AsString(), QStringLiteral("abc"));
}

// A name that is not valid UTF-8 cannot be written back into SQL as it was read; the values are
// still those of the field, never its name.
TEST_F(TableStoreTest, FieldNamesThatAreNotUtf8ReadTheirOwnValues)
{
    // The names hold bytes that are not valid UTF-8.
    RawSqlBytes(
        DbDir() + QStringLiteral("/species.dat"),
        "CREATE TABLE species (id INTEGER PRIMARY KEY, \"Lat\xffin\" TEXT, \"Com\xc3\" TEXT);"
        "INSERT INTO species VALUES (1, 'Vombatus ursinus', 'Wombat')");
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("species"));
    TQuery query(FSession);
    query.SetDatabaseName(QStringLiteral("TestDb"));
    query.SetSQL(QStringLiteral("SELECT * FROM species"));
    // Both a table and a query must give the values by position.
    for (TDataSet* dataSet : {static_cast<TDataSet*>(&table), static_cast<TDataSet*>(&query)}) {
        SCOPED_TRACE(dataSet->ClassName().toStdString());
        dataSet->Open();
        ASSERT_EQ(dataSet->FieldCount(), 3);
        EXPECT_EQ(dataSet->Fields(1).AsString(), QStringLiteral("Vombatus ursinus"));
        EXPECT_EQ(dataSet->Fields(2).AsString(), QStringLiteral("Wombat"));
    }
}

TEST_F(TableStoreTest, EditInsertAndDeleteKeepTheCursorOnTheRightRecord)
{
    AddTaxa({1, 2, 3});
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();

    ASSERT_TRUE(table.FindKey({2}));
    table.Edit();
    table.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("renamed"));
    // The edit is posted on the move, so key 2 shows "renamed" when found again.
    table.Next(); // posts the pending edit first
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 3);
    ASSERT_TRUE(table.FindKey({2}));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("renamed"));
    // Data was not assigned, so it keeps the bytes AddTaxa gave it.
    EXPECT_EQ(table.FieldByName(QStringLiteral("Data")).AsBytes(), QByteArray("2\0", 2));

    // A new key moves the record to its place in the index, and the cursor with it.
    table.Edit();
    // Key 2 becomes 10, and the record moves to the end: RecNo 3 of {1, 3, 10}.
    table.FieldByName(QStringLiteral("id")).SetAsInteger(10);
    table.Post();
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(Column(table, QStringLiteral("id")), ints({1, 3, 10}));

    table.Insert();
    table.FieldByName(QStringLiteral("id")).SetAsInteger(5);
    // Cancel drops the pending insert, so there are still 3 records.
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 3);
    // Values go to the fields in order (id, then Name), and the rest stay null. Key 5 falls
    // between 3 and 10, giving RecNo 3.
    table.InsertRecord({5, QStringLiteral("five")});
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("five"));
    EXPECT_TRUE(table.FieldByName(QStringLiteral("Count")).IsNull());

    ASSERT_TRUE(table.FindKey({3}));
    // Deleting key 3 leaves the cursor on the next record, 5.
    table.Delete();
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 5);
    EXPECT_FALSE(table.Eof());
    table.Last();
    // Deleting the last record (10) sets Eof and leaves the cursor on the new last record, 5.
    // Records 1 and 5 remain.
    table.Delete();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(), 5);
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 2);
    ExpectStoreError([&] { table.Post(); },
                     {QStringLiteral("TTable.Post"), QStringLiteral("not in edit or insert mode")});
    ExpectStoreError(
        [&] {
            // Six values are more than the table has fields.
            table.InsertRecord({1, 2, 3, 4, 5, 6});
        },
        {QStringLiteral("TTable.InsertRecord")});
}

TEST_F(TableStoreTest, AnEditCutShortByAnErrorLeavesTheRecordAsItWas)
{
    AddTaxa({1, 2});
    const QList<QVariantList> before = Contents(QStringLiteral("Taxa"));
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    try {
        // The guard goes out of scope while the exception leaves the try block. The table must
        // then be back in browse mode with nothing posted.
        TEditGuard guard(table);
        table.Edit();
        table.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("half done"));
        // This assignment throws, so Post is never reached.
        table.FieldByName(QStringLiteral("Count")).SetAsString(QStringLiteral("not a number"));
        table.Post();
        FAIL() << "the field assignment should have failed";
    } catch (const EVelloraError&) {
    }
    EXPECT_EQ(table.State(), dsBrowse);
    // Next posts a pending edit, as shown earlier, so the unchanged contents prove nothing was
    // left pending.
    table.Next(); // nothing is left to be posted on the way
    EXPECT_EQ(Contents(QStringLiteral("Taxa")), before);
}

TEST_F(TableStoreTest, ATransactionKeepsOrDropsItsWritesTogether)
{
    AddTaxa({1, 2});
    const QList<QVariantList> before = Contents(QStringLiteral("Taxa"));
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();

    // Both the insert and the delete inside the transaction are undone by Rollback.
    table.StartTransaction();
    EXPECT_TRUE(table.InTransaction());
    table.InsertRecord({3});
    ASSERT_TRUE(table.FindKey({1}));
    table.Delete();
    table.Rollback();
    EXPECT_FALSE(table.InTransaction());
    EXPECT_EQ(Column(table, QStringLiteral("id")), ints({1, 2}));
    EXPECT_EQ(Contents(QStringLiteral("Taxa")), before);

    table.StartTransaction();
    table.InsertRecord({3});
    // The duplicate key fails in the Post that InsertRecord makes. Record 3 and the transaction
    // survive, and 4 is then added and committed.
    ExpectStoreError([&] { table.InsertRecord({2}); },
                     {QStringLiteral("TTable.Post"), QStringLiteral("key exists")});
    EXPECT_TRUE(table.InTransaction()); // the failed record undid only itself
    table.InsertRecord({4});
    table.Commit();
    EXPECT_EQ(Column(table, QStringLiteral("id")), ints({1, 2, 3, 4}));
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 4);

    table.StartTransaction();
    table.InsertRecord({5});
    // After Close, Commit has no transaction left to end.
    table.Close(); // closing drops what was not committed
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 4);
    ExpectStoreError([&] { table.Commit(); }, {QStringLiteral("TTable.Commit")});
}

TEST_F(TableStoreTest, ACursorSeesOtherCursorsWorkAfterRefresh)
{
    AddTaxa({1, 5});
    TTable reader(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    reader.Open();
    // These records are written without going through the reader.
    AddTaxa({3, 0});
    // Until it refreshes, the cursor keeps the records it had, even those read in one window
    // with the new ones.
    EXPECT_EQ(Column(reader, QStringLiteral("id")), ints({1, 5}));
    // Refresh keeps the cursor on key 5 while picking up the two new records.
    ASSERT_TRUE(reader.FindKey({5}));
    reader.Refresh();
    EXPECT_EQ(reader.RecordCount(), 4);
    EXPECT_EQ(reader.FieldByName(QStringLiteral("id")).AsInteger(), 5); // stays on its record

    AddTaxa({7});
    // The keys are now 0, 1, 3, 5 and 7, so 7 is at RecNo 5.
    EXPECT_TRUE(reader.FindKey({7})); // finding a record reads the positions again
    EXPECT_EQ(reader.RecNo(), 5);

    TTable writer(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    writer.Open();
    ASSERT_TRUE(writer.FindKey({3}));
    writer.Delete();
    // The reader still holds positions for 0, 1 and 3. The second Next reaches the deleted key 3,
    // and the read fails asking for a refresh.
    reader.First();
    EXPECT_EQ(reader.FieldByName(QStringLiteral("id")).AsInteger(), 0);
    reader.Next();
    EXPECT_EQ(reader.FieldByName(QStringLiteral("id")).AsInteger(), 1);
    reader.Next();
    ExpectStoreError([&] { reader.FieldByName(QStringLiteral("id")).AsInteger(); },
                     {QStringLiteral("TTable.Read"), QStringLiteral("refresh")});
    reader.Refresh();
    EXPECT_EQ(Column(reader, QStringLiteral("id")), ints({0, 1, 5, 7}));
}

namespace {
// The bytes this process has read from files so far, as the kernel counts them.
qint64 bytesRead()
{
    // The file exists only on Linux. Elsewhere the function returns -1.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The line reads "rchar: N". mid(6) skips the six characters of the label.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
} // namespace

// A cursor that shows one record after another refreshes before each (as the Look view does)
// must not walk a table of many megabytes every time: one nobody wrote since keeps its
// positions. Every kind of write still shows after the next Refresh.
TEST_F(TableStoreTest, RefreshReadsAnUnchangedTableNoFurtherAndSeesEveryWrite)
{
    // 4000 records of about 1.5 kB make a file near 6 MB, so fileSize / 50 allows about 120 kB per
    // refresh.
    constexpr int cRecords = 4000;
    const QString big = AddBigTable(cRecords);
    const qint64 fileSize = QFileInfo(big).size();
    TTable reader(FSession, QStringLiteral("TestDb"), QStringLiteral("Big"));
    reader.Open();
    // From a record in the middle, each of three refreshes must read under 2% of the file and keep
    // the count and the record.
    ASSERT_TRUE(reader.FindKey({1234}));
    for (int i = 0; i < 3; ++i) {
        const qint64 before = bytesRead();
        reader.Refresh();
        EXPECT_LT(bytesRead() - before, fileSize / 50) << "of a file of " << fileSize;
        EXPECT_EQ(reader.RecordCount(), cRecords);
        EXPECT_EQ(reader.FieldByName(QStringLiteral("Name")).AsString(), "taxon 1234");
    }

    TTable writer(FSession, QStringLiteral("TestDb"), QStringLiteral("Big"));
    writer.Open();
    // The writes run in order on one table, so each count builds on the one before. 4000 plus 1
    // insert gives 4001. Deleting ids 1 to 10 gives 3991. An insert rolled back keeps 3991.
    // Deleting 4001 gives 3990.
    const struct
    {
        const char* what;
        std::function<void()> write;
        int records;
    } writes[] = {
        {"added by another cursor", [&] { writer.InsertRecord({cRecords + 1}); }, cRecords + 1},
        {"removed by another program",
         [&] { RawSql(big, QStringLiteral("DELETE FROM Big WHERE id <= 10")); }, cRecords - 9},
        {"added by the cursor itself and undone",
         [&] {
             reader.StartTransaction();
             reader.InsertRecord({cRecords + 2});
             // Refreshing inside the transaction shows the cursor its own insert before Rollback
             // removes it.
             reader.Refresh();
             reader.Rollback();
         },
         cRecords - 9},
        {"removed by the cursor itself",
         [&] {
             ASSERT_TRUE(reader.FindKey({cRecords + 1}));
             reader.Delete();
         },
         cRecords - 10},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        c.write();
        reader.Refresh();
        EXPECT_EQ(reader.RecordCount(), c.records);
        // The cursor's walk and the file itself must both agree with the count.
        EXPECT_EQ(Column(reader, QStringLiteral("id")).size(), c.records);
        EXPECT_EQ(Contents(QStringLiteral("Big")).size(), c.records);
    }
}

// The program opens several cursors on its large tables as it starts; only the first walks the
// table to count its records. A commit, by any cursor or program, makes the next one count.
TEST_F(TableStoreTest, ACursorOnAnUnchangedTableOpensWithoutCountingItAgain)
{
    constexpr int cRecords = 4000;
    const QString big = AddBigTable(cRecords);
    const qint64 fileSize = QFileInfo(big).size();
    TTable first(FSession, QStringLiteral("TestDb"), QStringLiteral("Big"));
    first.Open();
    TTable writer(FSession, QStringLiteral("TestDb"), QStringLiteral("Big"));
    writer.Open();
    // The cases run in order on the same table. Removing 4000 leaves 3999 records with the last id
    // 3999. Inserting 4005 gives 4000 records with the last id 4005. Removing 7 and inserting 4000
    // keeps 4000 records and leaves 4005 last.
    const struct
    {
        const char* what;
        std::function<void()> write;
        int records;
        int lastId;
        bool unchanged = false;
    } cases[] = {
        {"nothing written", [] {}, cRecords, cRecords, true},
        {"the last record removed by another program",
         [&] { RawSql(big, QStringLiteral("DELETE FROM Big WHERE id = %1").arg(cRecords)); },
         cRecords - 1, cRecords - 1},
        {"a record added by another cursor", [&] { writer.InsertRecord({cRecords + 5}); }, cRecords,
         cRecords + 5},
        {"a record in the middle removed and one added by another program",
         [&] {
             RawSql(big, QStringLiteral("DELETE FROM Big WHERE id = 7"));
             RawSql(big, QStringLiteral("INSERT INTO Big (id) VALUES (%1)").arg(cRecords));
         },
         cRecords, cRecords + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        // A new cursor opens after each write. Only the unchanged case is held to the read limit,
        // because after any commit the next cursor must count again.
        TTable next(FSession, QStringLiteral("TestDb"), QStringLiteral("Big"));
        const qint64 before = bytesRead();
        next.Open();
        if (c.unchanged) {
            EXPECT_LT(bytesRead() - before, fileSize / 50) << "of a file of " << fileSize;
        }
        EXPECT_EQ(next.RecordCount(), c.records);
        next.Last();
        EXPECT_EQ(next.FieldByName(QStringLiteral("id")).AsInteger(), c.lastId);
        EXPECT_EQ(Column(next, QStringLiteral("id")).size(), c.records);
    }
}

TEST_F(TableStoreTest, AssignCopiesAFieldToAnotherTable)
{
    AddTaxa({4});
    // "Copy" has the Taxa fields and only the first Taxa index, and it is opened below as "COPY".
    CreateTable(QStringLiteral("Copy"), TaxaFields(), {TaxaIndexes().first()});
    TTable source(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    TTable target(FSession, QStringLiteral("TestDb"), QStringLiteral("COPY"));
    source.Open();
    target.Open();
    target.Insert();
    for (int i = 0; i < source.FieldCount(); ++i)
        target.Fields(i).Assign(source.Fields(i));
    target.Post();
    EXPECT_EQ(Contents(QStringLiteral("Copy")), Contents(QStringLiteral("Taxa")));
}

TEST_F(TableStoreTest, SessionListsTablesWithoutRegardToCase)
{
    CreateTable(QStringLiteral("species"), TaxaFields(), {});
    // A file without the .dat extension is not listed.
    QFile(DbDir() + QStringLiteral("/readme.txt")).open(QIODevice::WriteOnly);
    // Extra.DAT is listed from its file alone, in spite of the upper-case extension.
    QFile(DbDir() + QStringLiteral("/Extra.DAT")).open(QIODevice::WriteOnly);
    // The database name matches without regard to case, and the names come sorted without regard
    // to case.
    EXPECT_EQ(
        FSession.GetTableNames(QStringLiteral("testdb")),
        (QStringList{QStringLiteral("Extra"), QStringLiteral("species"), QStringLiteral("Taxa")}));
    EXPECT_TRUE(FSession.TableExists(QStringLiteral("TestDb"), QStringLiteral("SPECIES")));
    EXPECT_FALSE(FSession.TableExists(QStringLiteral("TestDb"), QStringLiteral("Twain")));
    // A name with a path in it is never found.
    EXPECT_FALSE(FSession.TableExists(QStringLiteral("TestDb"), QStringLiteral("../db/Taxa")));
    ExpectStoreError([&] { FSession.GetTableNames(QStringLiteral("NoSuchDb")); },
                     {QStringLiteral("TSession.GetTableNames"), QStringLiteral("\"NoSuchDb\"")});

    TTable table(FSession, QStringLiteral("TESTDB"), QStringLiteral("taxa"));
    table.Open();
    // Asked as "taxa" in "TESTDB", the table still resolves to the Taxa file.
    EXPECT_EQ(table.FileName(), TaxaFile());
}

TEST_F(TableStoreTest, DatabasesOwnTheirOpenDataSets)
{
    TTable first(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    TQuery second(FSession);
    second.SetDatabaseName(QStringLiteral("TestDb"));
    second.SetSQL(QStringLiteral("SELECT * FROM Taxa"));
    first.Open();
    second.Open();
    // The database lists its open data sets in the order they were opened.
    EXPECT_EQ(FDb->DataSets(), (QList<TDataSet*>{&first, &second}));
    // The directory cannot change while data sets are open.
    ExpectStoreError([&] { FDb->SetDirectory(FTemp.path()); },
                     {QStringLiteral("TDatabase.SetDirectory"), QStringLiteral("\"TestDb\"")});
    FDb->CloseDataSets();
    EXPECT_FALSE(first.Active());
    EXPECT_FALSE(second.Active());
    first.Open();
    // Closing the session closes its data sets, disconnects the database and empties its list.
    FSession.Close();
    EXPECT_FALSE(first.Active());
    EXPECT_FALSE(FDb->Connected());
    EXPECT_TRUE(FDb->DataSets().isEmpty());

    TDatabase missing(FSession);
    missing.SetDatabaseName(QStringLiteral("Missing"));
    // The error names the directory without its trailing slash.
    missing.SetDirectory(FTemp.path() + QStringLiteral("/nowhere/"));
    ExpectStoreError([&] { missing.Open(); },
                     {QStringLiteral("TDatabase.Open"), QStringLiteral("\"Missing\""),
                      FTemp.path() + QStringLiteral("/nowhere")});
    TTable orphan(FSession, QStringLiteral("Unknown"), QStringLiteral("Taxa"));
    ExpectStoreError([&] { orphan.Open(); },
                     {QStringLiteral("TTable.Open"), QStringLiteral("no database \"Unknown\"")});
}

// Opening counts the records through every page of the table; given back, those pages no longer
// take memory, and the table still finds and reads its records.
TEST_F(TableStoreTest, ATableThatGivesBackItsCacheStillReadsItsRecords)
{
    // 20000 records with Count ten times the id, enough pages for the cache to hold more than 256
    // kB.
    RawSql(TaxaFile(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 20000) INSERT INTO Taxa (id, Name, Count) "
                       "SELECT i, 'taxon ' || i, i * 10 FROM n");
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    const sqlite3_int64 opened = sqlite3_memory_used();
    table.ReleaseCache();
    // Giving back the cache must free more than 256 kB of SQLite memory. Afterwards the count and
    // the reads must still be right.
    EXPECT_LT(sqlite3_memory_used(), opened - 256 * 1024);
    EXPECT_EQ(table.RecordCount(), 20000);
    ASSERT_TRUE(table.FindKey({12345}));
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("taxon 12345"));
    table.Last();
    // The last record is 20000, so Count is 200000.
    EXPECT_EQ(table.FieldByName(QStringLiteral("Count")).AsInteger(), 200000);

    TTable closed(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    // Giving back the cache of a closed table leaves it closed.
    closed.ReleaseCache();
    EXPECT_FALSE(closed.Active());
}

TEST_F(TableStoreTest, AnExclusiveTableKeepsEveryoneElseOut)
{
    TTable exclusive(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    exclusive.SetExclusive(true);
    exclusive.Open();

    TTable sameProgram(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    // Within one session, the exclusive hold refuses both a table and a query.
    ExpectStoreError([&] { sameProgram.Open(); },
                     {QStringLiteral("TTable.Open"), QStringLiteral("exclusively")});
    TQuery query(FSession);
    query.SetDatabaseName(QStringLiteral("TestDb"));
    query.SetSQL(QStringLiteral("SELECT * FROM Taxa"));
    ExpectStoreError([&] { query.Open(); },
                     {QStringLiteral("TQuery.Open"), QStringLiteral("exclusively")});

    // A second session stands for another copy of the program: only the file lock stops it.
    TSession otherSession;
    TDatabase otherDb(otherSession);
    otherDb.SetDatabaseName(QStringLiteral("TestDb"));
    otherDb.SetDirectory(DbDir());
    // This open is refused by the file lock, and the error names the file.
    TTable otherProgram(otherSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    ExpectStoreError([&] { otherProgram.Open(); }, {QStringLiteral("TTable.Open"), TaxaFile(),
                                                    QStringLiteral("another program")});

    exclusive.Close();
    // Once the exclusive table closes, both cursors open. With them open, the exclusive open is
    // refused in turn.
    sameProgram.Open();
    otherProgram.Open();
    ExpectStoreError([&] { exclusive.Open(); }, {QStringLiteral("cannot be opened exclusively")});
}
