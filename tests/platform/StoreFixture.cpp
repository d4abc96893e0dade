/*
 * Holds the fixture's setup and table helpers, together with free functions that read files
 * directly. SetUp opens the database TestDb over the db folder inside the temporary directory,
 * with the session's private folder beside it. Every table helper goes through FSession and that
 * database name. RawSql, IntegrityCheck and FileBytes work on files with SQLite or Qt alone, so a
 * test can check what the store wrote without going through the store.
 */
#include "StoreFixture.h"

#include "core/EVelloraError.h"

#include <sqlite3.h>

void StoreFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    ASSERT_TRUE(QDir().mkpath(DbDir()));
    FSession.SetPrivateDir(PrivateDir() + QStringLiteral("/"));
    FDb = std::make_unique<TDatabase>(FSession);
    FDb->SetDatabaseName(QStringLiteral("TestDb"));
    FDb->SetDirectory(DbDir());
    FDb->Open();
}

QList<TFieldDef> StoreFixture::TaxaFields()
{
    return {{QStringLiteral("id"), ftInteger, 0, true},
            {QStringLiteral("Name"), ftString, 20, false},
            {QStringLiteral("Count"), ftInteger, 0, false},
            {QStringLiteral("Notes"), ftMemo, 0, false},
            {QStringLiteral("Data"), ftBlob, 0, false}};
}

QList<TIndexDef> StoreFixture::TaxaIndexes()
{
    return {{QStringLiteral("id"), {QStringLiteral("id")}, true, true},
            {QStringLiteral("ByName"), {QStringLiteral("Name")}, false, false}};
}

void StoreFixture::CreateTable(const QString& name, const QList<TFieldDef>& fields,
                               const QList<TIndexDef>& indexes)
{
    TTable table(FSession, QStringLiteral("TestDb"), name);
    table.FieldDefs() = fields;
    table.IndexDefs() = indexes;
    table.CreateTable();
}

void StoreFixture::AddTaxa(const QList<int>& ids)
{
    TTable table(FSession, QStringLiteral("TestDb"), QStringLiteral("Taxa"));
    table.Open();
    // One transaction wraps all the inserts. Values follow the order of TaxaFields, with Notes
    // left null; id 2, for example, gives Name "taxon 2", Count 20 and Data the bytes '2' and 0.
    table.StartTransaction();
    for (int id : ids) {
        table.InsertRecord({id, QStringLiteral("taxon %1").arg(id), id * 10, QVariant(),
                            QByteArray::number(id) + QByteArray(1, '\0')});
    }
    table.Commit();
}

QVariantList StoreFixture::Column(TDataSet& dataSet, const QString& field)
{
    QVariantList values;
    // Starting from First makes the cursor's earlier position irrelevant, and the loop leaves the
    // cursor at Eof.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.FieldByName(field).AsVariant();
    return values;
}

QList<QVariantList> StoreFixture::Contents(const QString& tableName)
{
    TTable table(FSession, QStringLiteral("TestDb"), tableName);
    table.Open();
    QList<QVariantList> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        QVariantList row;
        // Fields are read by position, so each row follows the table's field order.
        for (int i = 0; i < table.FieldCount(); ++i)
            row << table.Fields(i).AsVariant();
        rows << row;
    }
    return rows;
}

void RawSql(const QString& file, const QString& sql)
{
    RawSqlBytes(file, sql.toUtf8());
}

void RawSqlBytes(const QString& file, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open makes the file if it does not exist.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // error stays null on success, so the message is then empty; sqlite3_free accepts null.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // The assertion comes after the close, so a failing statement still releases the handle.
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QString IntegrityCheck(const QString& file)
{
    sqlite3* db = nullptr;
    // Opened read-only, so the check cannot create or change the file.
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // This text is returned if the open or the prepare fails, or if no row comes back.
    QString result = QStringLiteral("cannot run the check");
    // Only the first row is read: "ok" for a sound file, otherwise the first problem listed.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ExpectStoreError(const std::function<void()>& body, const QStringList& parts)
{
    try {
        body();
        // Reaching this line means body returned without throwing.
        ADD_FAILURE() << "no error; expected one naming " << parts.join(", ").toStdString();
    } catch (const EVelloraError& error) {
        // Each part is checked on its own, so every missing part is reported.
        for (const QString& part : parts)
            EXPECT_TRUE(error.message().contains(part))
                << "\"" << error.message().toStdString() << "\" lacks \"" << part.toStdString()
                << "\"";
    }
}

QVariantList ints(std::initializer_list<int> values)
{
    QVariantList list;
    for (int v : values)
        list << qlonglong(v);
    return list;
}
