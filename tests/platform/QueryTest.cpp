/*
 * Tests TQuery, which runs SQL against the fixture's TestDb. Each test starts with a Taxa table of
 * five records from AddTaxa and one query, FQuery, bound to TestDb. The tests cover three ways of
 * running a statement. A normal Open gives a snapshot that keeps one file in PrivateDir() until
 * Close. A forward-only Open reads straight from the statement and leaves no file. ExecSQL returns
 * the number of changed rows. Errors are checked through ExpectStoreError by parts of the message,
 * which name the operation and the cause.
 */
#include "StoreFixture.h"

#include "core/EVelloraError.h"

#include <QFileInfo>

namespace {
class QueryTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        CreateTable(QStringLiteral("Taxa"), TaxaFields(), TaxaIndexes());
        AddTaxa({1, 2, 3, 4, 5});
        FQuery = std::make_unique<TQuery>(FSession);
        FQuery->SetDatabaseName(QStringLiteral("TestDb"));
    }
    void TearDown() override { FQuery.reset(); }

    // Close comes first because a statement cannot be set on an open query (SetSQL raises "open").
    // This lets one test call Select again and again on the same FQuery.
    QVariantList Select(const QString& sql, const QString& field,
                        const QList<QPair<QString, QVariant>>& params = {})
    {
        FQuery->Close();
        FQuery->SetStatement(TSqlStatement{sql, params});
        FQuery->Open();
        return Column(*FQuery, field);
    }

    // Every field's name, type and size, then every value of every record.
    static QList<QVariantList> Result(TDataSet& dataSet)
    {
        QList<QVariantList> rows{{}};
        for (int f = 0; f < dataSet.FieldCount(); ++f)
            rows[0] << dataSet.Fields(f).FieldName() << int(dataSet.Fields(f).DataType())
                    << dataSet.Fields(f).Size();
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            rows << QVariantList();
            for (int f = 0; f < dataSet.FieldCount(); ++f)
                rows.last() << dataSet.Fields(f).AsVariant();
        }
        return rows;
    }

    std::unique_ptr<TQuery> FQuery;
};

int RecordId(const TDataSet& dataSet)
{
    // Past the end of a forward walk no record is current, and this reads 0.
    return dataSet.FieldByName(QStringLiteral("id")).AsInteger();
}
} // namespace

TEST_F(QueryTest, SelectsWithBoundParametersIntoAReadOnlyResult)
{
    // Count > 20 keeps ids 5, 4 and 3 in descending order. The field is asked for as "ID", so
    // field names match regardless of case.
    EXPECT_EQ(
        Select(QStringLiteral("SELECT id, Name FROM Taxa WHERE Count > :min ORDER BY id DESC"),
               QStringLiteral("ID"), {{QStringLiteral(":min"), 20}}),
        ints({5, 4, 3}));
    EXPECT_EQ(FQuery->RecordCount(), 3);
    EXPECT_EQ(FQuery->FieldCount(), 2);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("name")).DataType(), ftString);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("name")).Size(), 20);
    EXPECT_TRUE(FQuery->ReadOnly());
    EXPECT_TRUE(FQuery->Locate(QStringLiteral("Name"), QStringLiteral("taxon 4")));
    // The result runs 5, 4, 3, so "taxon 4" is the second record. Prior then moves back to id 5.
    EXPECT_EQ(FQuery->RecNo(), 2);
    FQuery->Prior();
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("id")).AsInteger(), 5);
    ExpectStoreError([&] { FQuery->Edit(); },
                     {QStringLiteral("TQuery.Edit"), QStringLiteral("read-only")});
    ExpectStoreError([&] { FQuery->SetSQL(QString()); },
                     {QStringLiteral("TQuery.SetSQL"), QStringLiteral("open")});

    // A value is only ever a value: text that looks like SQL selects nothing and harms nothing.
    EXPECT_TRUE(Select(QStringLiteral("SELECT * FROM Taxa WHERE Name = :name"),
                       QStringLiteral("id"),
                       {{QStringLiteral("name"), QStringLiteral("x' OR '1'='1")}})
                    .isEmpty());
    // Parameter names are taken with or without the leading colon (":min" above, "id" and "name"
    // here). Compared as a value, the text matches no id. Five records remain afterwards, so the
    // text was not run.
    EXPECT_TRUE(Select(QStringLiteral("SELECT * FROM Taxa WHERE id = :id"), QStringLiteral("id"),
                       {{QStringLiteral("id"), QStringLiteral("1; DROP TABLE Taxa")}})
                    .isEmpty());
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 5);
}

TEST_F(QueryTest, TableAndFieldNamesThatAreSqlWordsWorkAsWritten)
{
    const QList<TFieldDef> fields{{QStringLiteral("id"), ftInteger, 0, true},
                                  {QStringLiteral("Order"), ftInteger, 0, false},
                                  {QStringLiteral("Latin"), ftString, 30, false}};
    CreateTable(QStringLiteral("Order"), fields,
                {{QStringLiteral("id"), {QStringLiteral("id")}, true, true}});
    {
        // The table was created as "Order" and is opened as "order", so table names also match
        // regardless of case.
        TTable order(FSession, QStringLiteral("TestDb"), QStringLiteral("order"));
        order.Open();
        order.InsertRecord({2, 20, QStringLiteral("Diprotodontia")});
        order.InsertRecord({1, 10, QStringLiteral("Dasyuromorphia")});
    }
    EXPECT_EQ(
        Select(QStringLiteral("SELECT Latin FROM Order WHERE id = 2"), QStringLiteral("latin")),
        QVariantList{QStringLiteral("Diprotodontia")});
    // "Order" serves as table name, as qualifier, as field name and in ORDER BY, all unquoted. The
    // two records give 20 and then 10.
    EXPECT_EQ(Select(QStringLiteral("SELECT Order.Latin, Order FROM Order ORDER BY Order DESC"),
                     QStringLiteral("Order")),
              ints({20, 10}));
    // Lower-case names, aliases and a comma join all work. Only ids 1 and 2 exist in Order, so
    // only two names come back.
    EXPECT_EQ(Select(QStringLiteral("select o.id, t.Name from order o, taxa AS t "
                                    "where t.id = o.id order by o.id"),
                     QStringLiteral("Name")),
              (QVariantList{QStringLiteral("taxon 1"), QStringLiteral("taxon 2")}));
    EXPECT_EQ(Select(QStringLiteral("SELECT t.id FROM Taxa t JOIN \"Order\" ON t.id = \"Order\".id "
                                    "GROUP BY t.id ORDER BY 1"),
                     QStringLiteral("id")),
              ints({1, 2}));
    // Both sides named "id": the second gets a name of its own.
    Select(QStringLiteral("SELECT o.id, t.id FROM Order o JOIN Taxa t ON t.id = o.id"),
           QStringLiteral("id"));
    // The first column keeps "id" and the second becomes "id_1", so FieldByName stays unambiguous.
    EXPECT_EQ(FQuery->Fields(1).FieldName(), QStringLiteral("id_1"));
}

TEST_F(QueryTest, ResultIsASnapshotThatHoldsNoLock)
{
    Select(QStringLiteral("SELECT * FROM Taxa ORDER BY id"), QStringLiteral("id"));
    // The open snapshot is the one file in the private folder.
    EXPECT_EQ(QDir(PrivateDir()).entryList(QDir::Files).size(), 1);

    TQuery erase(FSession);
    erase.SetDatabaseName(QStringLiteral("TestDb"));
    erase.SetSQL(QStringLiteral("DELETE FROM Taxa WHERE id > :above"));
    erase.SetParam(QStringLiteral("above"), 2);
    // The delete succeeds while FQuery is open, which shows the snapshot holds no lock on Taxa.
    // Ids 3, 4 and 5 go, so the count is 3.
    EXPECT_EQ(erase.ExecSQL(), 3);
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 2);

    // The snapshot still has all five records, including the Data of record 5, which the table no
    // longer holds.
    EXPECT_EQ(FQuery->RecordCount(), 5);
    FQuery->Last();
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("Data")).AsBytes(), QByteArray("5\0", 2));
    FQuery->Close();
    // Closing the snapshot removes its file.
    EXPECT_TRUE(QDir(PrivateDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(QueryTest, ExecSqlInsertsUpdatesAndDeletes)
{
    CreateTable(QStringLiteral("Order"),
                {{QStringLiteral("id"), ftInteger, 0, true},
                 {QStringLiteral("Latin"), ftString, 30, false}},
                {{QStringLiteral("id"), {QStringLiteral("id")}, true, true}});
    // Each case runs on a fresh query in this order. Inserting 7 changes 1 row. Copying Taxa ids 1
    // and 2 changes 2, leaving 7, 1 and 2. Setting Latin to 'x' where id > 1 hits 7 and 2.
    // Deleting the 'x' records removes those two. Only (1, "taxon 1") is left.
    struct Case
    {
        const char* sql;
        QList<QPair<QString, QVariant>> params;
        int changed;
    } cases[] = {
        {"INSERT INTO Order (id, Latin) VALUES (:id, :latin)",
         {{"id", 7}, {"latin", "Monotremata"}},
         1},
        {"INSERT INTO Order SELECT id, Name FROM Taxa WHERE id <= :last", {{"last", 2}}, 2},
        {"UPDATE Order SET Latin = :latin WHERE id > :id", {{"latin", "x"}, {"id", 1}}, 2},
        {"DELETE FROM Order WHERE Latin = 'x'", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TQuery query(FSession);
        query.SetDatabaseName(QStringLiteral("TestDb"));
        query.SetStatement(TSqlStatement{QLatin1String(c.sql), c.params});
        EXPECT_EQ(query.ExecSQL(), c.changed);
    }
    EXPECT_EQ(Contents(QStringLiteral("Order")),
              (QList<QVariantList>{{qlonglong(1), QStringLiteral("taxon 1")}}));
}

TEST_F(QueryTest, StatementErrorsNameTheirCause)
{
    // Each case gives the SQL, its parameters, and whether it goes through ExecSQL or Open. It
    // also lists the message parts expected. The cases refuse a positional "?" parameter, a second
    // statement, and a statement that changes data when it is opened rather than executed. Text
    // with no SQL and a table name shaped like a path fail already at Prepare.
    struct Case
    {
        const char* sql;
        QList<QPair<QString, QVariant>> params;
        bool exec;
        QStringList parts;
    } cases[] = {
        {"SELECT * FROM Twain", {}, false, {"TQuery.Open", "no table \"Twain\"", "TestDb"}},
        {"SELECT * FROM Taxa WHERE id = :id", {}, false, {"TQuery.Open", "parameter :id"}},
        {"SELECT * FROM Taxa", {{"id", 1}}, false, {"TQuery.Open", "no parameter :id"}},
        {"SELECT * FROM Taxa WHERE id = ?", {}, false, {"TQuery.Open", "named"}},
        {"SELECT * FROM Taxa; DELETE FROM Taxa", {}, false, {"TQuery.Open", "more than one"}},
        {"DELETE FROM Taxa", {}, false, {"TQuery.Open", "ExecSQL"}},
        {"DELETE FROM Taxa; DELETE FROM Taxa", {}, true, {"TQuery.ExecSQL", "more than one"}},
        {"SELECT Colour FROM Taxa", {}, false, {"TQuery.Open", "Colour"}},
        {"SELECT \"Colour\" FROM Taxa", {}, false, {"TQuery.Open", "Colour"}},
        {"", {}, false, {"TQuery.Prepare", "no SQL text"}},
        {"SELECT * FROM \"../db/Taxa\"", {}, false, {"TQuery.Prepare", "not a valid table name"}},
    };
    // Every case runs on both kinds of query, and the error must be the same for each.
    for (const bool forwardOnly : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (forwardOnly ? " (forward only)" : ""));
            TQuery query(FSession);
            query.SetDatabaseName(QStringLiteral("TestDb"));
            query.SetUniDirectional(forwardOnly);
            query.SetStatement(TSqlStatement{QLatin1String(c.sql), c.params});
            ExpectStoreError([&] { c.exec ? void(query.ExecSQL()) : query.Open(); }, c.parts);
            // A failed Open or ExecSQL leaves the query closed. Afterwards Taxa still holds five
            // records and no snapshot file is left behind.
            EXPECT_FALSE(query.Active());
        }
    }
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 5);
    EXPECT_TRUE(QDir(PrivateDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(QueryTest, AStatementMayNameAtMostTenTables)
{
    QStringList selects;
    // T1 to T11 each get one record, so a UNION ALL over the first ten gives ten rows. All eleven
    // are refused, and the message names the count.
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("T%1").arg(i);
        CreateTable(name, {{QStringLiteral("n"), ftInteger, 0, false}}, {});
        TTable table(FSession, QStringLiteral("TestDb"), name);
        table.Open();
        table.InsertRecord({i});
        selects << QStringLiteral("SELECT n FROM %1").arg(name);
    }
    EXPECT_EQ(Select(selects.mid(0, 10).join(QStringLiteral(" UNION ALL ")) +
                         QStringLiteral(" ORDER BY n"),
                     QStringLiteral("n"))
                  .size(),
              10);
    FQuery->Close();
    FQuery->SetSQL(selects.join(QStringLiteral(" UNION ALL ")));
    ExpectStoreError([&] { FQuery->Open(); },
                     {QStringLiteral("TQuery.Open"), QStringLiteral("names 11 tables"),
                      QStringLiteral("at most 10")});
}

TEST_F(QueryTest, PrepareFindsTheTablesAndUnprepareForgetsThem)
{
    FQuery->SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM Taxa"));
    EXPECT_FALSE(FQuery->Prepared());
    FQuery->Prepare();
    EXPECT_TRUE(FQuery->Prepared());
    FQuery->Open();
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("n")).AsInteger(), 5);
    // COUNT(*) has no declared type, so the field comes back as ftUnknown while its value is still
    // 5.
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("n")).DataType(), ftUnknown);
    FQuery->Close();
    FQuery->UnPrepare();
    EXPECT_FALSE(FQuery->Prepared());
    // UnPrepare drops the prepared state but keeps the SQL text.
    EXPECT_EQ(FQuery->SQL(), QStringLiteral("SELECT COUNT(*) AS n FROM Taxa"));
}

// A crafted table file declares a field type that closes the statement it is pasted into and
// goes on: attach the user's table and empty it, and make a file of its own.
TEST_F(QueryTest, AFieldTypeInAFileIsNeverRunAsSql)
{
    const QString made = FTemp.path() + QStringLiteral("/made.dat");
    // The declared type text of Latin tries to attach Taxa and empty it, and to create made.dat.
    // The checks that follow show the field reads as a plain string, Taxa keeps five records, and
    // made.dat never appears.
    RawSql(DbDir() + QStringLiteral("/species.dat"),
           QStringLiteral("CREATE TABLE species (id INTEGER PRIMARY KEY, Latin \"VARCHAR(50)); "
                          "ATTACH '%1' AS e; DELETE FROM e.Taxa; ATTACH '%2' AS m; "
                          "CREATE TABLE m.x (a\");"
                          "INSERT INTO species VALUES (1, 'Vombatus ursinus')")
               .arg(TaxaFile(), made));
    EXPECT_EQ(Select(QStringLiteral("SELECT * FROM species"), QStringLiteral("Latin")),
              QVariantList{QStringLiteral("Vombatus ursinus")});
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("Latin")).DataType(), ftString);
    EXPECT_EQ(Contents(QStringLiteral("Taxa")).size(), 5);
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(QueryTest, AStatementCannotAttachAFile)
{
    const QString other = FTemp.path() + QStringLiteral("/other.dat");
    FQuery->SetSQL(QStringLiteral("ATTACH DATABASE :file AS other"));
    FQuery->SetParam(QStringLiteral("file"), other);
    // ATTACH is refused even when the file comes in as a bound parameter, and the file is not
    // created.
    ExpectStoreError([&] { FQuery->ExecSQL(); },
                     {QStringLiteral("TQuery.ExecSQL"), QStringLiteral("not authorized")});
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(QueryTest, AForwardOnlyQueryReadsWhatTheSnapshotReadsWithoutAScratchFile)
{
    const struct Case
    {
        const char* sql;
        QList<QPair<QString, QVariant>> params;
    } cases[] = {
        {"SELECT * FROM Taxa ORDER BY id DESC", {}},
        {"SELECT id, Name FROM Taxa WHERE Count > :min", {{"min", 20}}},
        {"SELECT * FROM Taxa WHERE id > :id", {{"id", 99}}},
        {"SELECT t.id, b.id, COUNT(*) AS n FROM Taxa t JOIN Taxa b ON b.id < t.id GROUP BY t.id",
         {}},
    };
    // Each case is first read as a snapshot and then forward only. The full Result, header
    // included, and IsEmpty must agree. The id > 99 case checks an empty result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Select(QLatin1String(c.sql), QStringLiteral("id"), c.params);
        const QList<QVariantList> snapshot = Result(*FQuery);
        const bool snapshotEmpty = FQuery->IsEmpty();
        FQuery->Close();
        FQuery->SetUniDirectional(true);
        FQuery->Open();
        EXPECT_EQ(FQuery->IsEmpty(), snapshotEmpty);
        EXPECT_EQ(Result(*FQuery), snapshot);
        EXPECT_TRUE(QDir(PrivateDir()).entryList(QDir::Files).isEmpty());
        FQuery->Close();
        // The next case's Select expects a snapshot again. The direction can only be set while the
        // query is closed.
        FQuery->SetUniDirectional(false);
    }
}

TEST_F(QueryTest, AForwardOnlyQueryRefusesToGoBackAndNeverStartsOver)
{
    FQuery->SetUniDirectional(true);
    FQuery->SetSQL(QStringLiteral("SELECT * FROM Taxa ORDER BY id"));
    FQuery->Open();
    FQuery->First();
    EXPECT_TRUE(FQuery->Bof());
    EXPECT_EQ(RecordId(*FQuery), 1);
    FQuery->Next();
    EXPECT_FALSE(FQuery->Bof());
    // Once the walk has left record 1, every call that would need to go back or see the whole
    // result is refused. After each refusal record 2 is still current.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"TQuery.First", [&] { FQuery->First(); }},
        {"TQuery.Last", [&] { FQuery->Last(); }},
        {"TQuery.Prior", [&] { FQuery->Prior(); }},
        {"TQuery.Locate", [&] { FQuery->Locate(QStringLiteral("id"), 4); }},
        {"TQuery.Refresh", [&] { FQuery->Refresh(); }},
        {"TQuery.RecordCount", [&] { FQuery->RecordCount(); }},
    };
    for (const auto& [operation, call] : refused) {
        SCOPED_TRACE(operation);
        ExpectStoreError(call, {QLatin1String(operation), QStringLiteral("forward only")});
        EXPECT_EQ(RecordId(*FQuery), 2);
    }
    ExpectStoreError([&] { FQuery->Edit(); },
                     {QStringLiteral("TQuery.Edit"), QStringLiteral("read-only")});
    // The direction cannot change while the query is open.
    ExpectStoreError([&] { FQuery->SetUniDirectional(false); },
                     {QStringLiteral("TQuery.SetUniDirectional"), QStringLiteral("open")});

    QList<int> ids;
    // The walk continues from record 2, so it collects 2 to 5.
    for (; !FQuery->Eof(); FQuery->Next())
        ids << RecordId(*FQuery);
    EXPECT_EQ(ids, (QList<int>{2, 3, 4, 5}));
    // Past the last record there is none to read, and a further Next reads nothing again.
    EXPECT_TRUE(FQuery->FieldByName(QStringLiteral("Name")).IsNull());
    FQuery->Next();
    EXPECT_TRUE(FQuery->Eof());
    EXPECT_EQ(RecordId(*FQuery), 0);

    FQuery->Close();
    // Within one walk nothing goes back, but a new Open runs the statement again from record 1.
    FQuery->Open();
    EXPECT_EQ(Column(*FQuery, QStringLiteral("id")), ints({1, 2, 3, 4, 5}));
}

// Text is read straight from the statement of a forward walk; it must read as the snapshot
// reads it, whatever the file stores: text in any script, numbers kept as text by a text field,
// numbers and blobs in a field without a type, null and the empty text.
TEST_F(QueryTest, AForwardWalkReadsTextAsTheSnapshotReadsIt)
{
    // Name is VARCHAR(60) and Raw has no type, so SQLite stores each literal with its own type.
    // Some of the expected readings: 42 inserted into Name reads "42"; '007' keeps its zeros; 1.0
    // / 3 in Raw reads with 15 significant digits; 9007199254740993 keeps all its digits; a blob
    // reads as its bytes taken as UTF-8 text; the empty blob reads as null.
    const struct Case
    {
        const char* name; // SQL literals
        const char* raw;
        const char* nameText; // nullptr: null
        const char* rawText;
    } cases[] = {
        {"'Sorex araneus'", "NULL", "Sorex araneus", nullptr},
        {"'Crocidura suaveolens (Gartenspitzmaus, ü)'", "'Ünïcödé'",
         "Crocidura suaveolens (Gartenspitzmaus, ü)", "Ünïcödé"},
        {"'トガリネズミ 🦔'", "x'F09FA694'", "トガリネズミ 🦔", "🦔"},
        {"''", "''", "", ""},
        {"42", "42", "42", "42"},
        {"2.5", "2.5", "2.5", "2.5"},
        {"'007'", "-7", "007", "-7"},
        {"NULL", "1.0 / 3", nullptr, "0.333333333333333"},
        {"' padded '", "9007199254740993", " padded ", "9007199254740993"},
        {"'-'", "x''", "-", nullptr},
    };
    QString sql =
        QStringLiteral("CREATE TABLE Texts (id INTEGER PRIMARY KEY, Name VARCHAR(60), Raw);");
    for (const Case& c : cases)
        sql += QStringLiteral("INSERT INTO Texts (Name, Raw) VALUES (%1, %2);")
                   .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.raw));
    // The file is written through raw SQL, so the stored types are SQLite's own and not set by the
    // store's table code.
    RawSql(DbDir() + QStringLiteral("/Texts.dat"), sql);

    for (const bool forwardOnly : {false, true}) {
        SCOPED_TRACE(forwardOnly ? "forward only" : "snapshot");
        FQuery->SetUniDirectional(forwardOnly);
        FQuery->SetSQL(QStringLiteral("SELECT Name, Raw FROM Texts ORDER BY id"));
        FQuery->Open();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_FALSE(FQuery->Eof());
            const QString name = FQuery->FieldByName(QStringLiteral("Name")).AsString();
            const QString raw = FQuery->FieldByName(QStringLiteral("Raw")).AsString();
            EXPECT_EQ(name, QString::fromUtf8(c.nameText));
            // The isNull checks tell null from empty text. The "''" case must be empty and not
            // null, while NULL and x'' must be null.
            EXPECT_EQ(name.isNull(), c.nameText == nullptr);
            EXPECT_EQ(raw, QString::fromUtf8(c.rawText));
            EXPECT_EQ(raw.isNull(), c.rawText == nullptr);
            // A second read of the same record, and a read as bytes, still agree.
            EXPECT_EQ(FQuery->FieldByName(QStringLiteral("Raw")).AsString(), raw);
            EXPECT_EQ(FQuery->FieldByName(QStringLiteral("Name")).AsBytes(), name.toUtf8());
            FQuery->Next();
        }
        EXPECT_TRUE(FQuery->Eof());
        FQuery->Close();
    }
    FQuery->SetUniDirectional(false);
}

// The later pages of a large table are damaged: the walk reads what it can, fails with an error
// naming the query, and then stays past its end rather than reading the first records again.
TEST_F(QueryTest, AFailedStepEndsAForwardWalk)
{
    const QString file = DbDir() + QStringLiteral("/Big.dat");
    RawSql(file, QStringLiteral("CREATE TABLE Big (id INTEGER PRIMARY KEY, Name VARCHAR(100));"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 3000) INSERT INTO Big SELECT i, printf('%0100d', i) "
                                "FROM n"));
    QByteArray bytes = FileBytes(file);
    // The 3000 records of 100 characters fill many pages. Everything from 60% of the file to its
    // end is overwritten with one repeated byte, so the early records stay readable.
    const int damagedFrom = int(bytes.size() * 0.6);
    bytes.replace(damagedFrom, bytes.size() - damagedFrom,
                  QByteArray(bytes.size() - damagedFrom, '\x5a'));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    FQuery->SetUniDirectional(true);
    FQuery->SetSQL(QStringLiteral("SELECT * FROM Big ORDER BY id"));
    QList<int> ids;
    ExpectStoreError(
        [&] {
            for (FQuery->Open(); !FQuery->Eof(); FQuery->Next())
                ids << RecordId(*FQuery);
        },
        {QStringLiteral("TQuery.Next"), QStringLiteral("Big")});
    // The walk must have read some records: ids 1 onward with no gap, and fewer than all 3000,
    // before Next raised an error naming Big.
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_LT(ids.size(), 3000);
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i], i + 1);
    // After the error the query stays at Eof. A further Next raises nothing and does not start
    // over, and no record is current.
    EXPECT_TRUE(FQuery->Eof());
    FQuery->Next();
    EXPECT_TRUE(FQuery->Eof());
    EXPECT_EQ(RecordId(*FQuery), 0);
    // Reading left the damaged file byte for byte as it was written.
    EXPECT_EQ(FileBytes(file), bytes);
}
