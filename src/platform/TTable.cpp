/*
 * Opens, creates and changes one table kept in a file of its own in a database's directory.
 * Opening either claims the file through the session and gives the table a connection of its own,
 * or, when a joint transaction is set, uses that transaction's connection and the schema under
 * which it holds the file. CursorClosed undoes what an open claimed and is run when an open fails,
 * so a failed open leaves no claim behind. CreateTable, ReadFieldDefs and AddFields work on the
 * closed table through short-lived connections. Transactions run on the open cursor's connection.
 */
#include "TTable.h"

#include "TDatabase.h"
#include "TJointTransaction.h"
#include "TSession.h"
#include "TSqliteConnection.h"
#include "TTableFiles.h"
#include "TTableSchema.h"
#include "core/EVelloraError.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <sqlite3.h>

TTable::TTable(TSession& session) : TDataSet(session) {}

TTable::TTable(TSession& session, const QString& databaseName, const QString& tableName)
    : TDataSet(session), FTableName(tableName)
{
    SetDatabaseName(databaseName);
}

TTable::~TTable()
{
    Close();
}

QString TTable::Description() const
{
    QString text =
        QStringLiteral("table \"%1\" of database \"%2\"").arg(FTableName, DatabaseName());
    // FFileName is known only from a successful find during open until the cursor closes, so a
    // closed table is described without a file.
    if (!FFileName.isEmpty())
        text += QStringLiteral(" (file \"%1\")").arg(FFileName);
    return text;
}

void TTable::SetTableName(const QString& name)
{
    // The name, joint and exclusive flag all shape how the cursor opens, so they cannot change
    // under an open one.
    if (Active())
        Fail("SetTableName", QStringLiteral("it is open"));
    FTableName = name;
}

void TTable::SetJoint(TJointTransaction* joint)
{
    if (Active())
        Fail("SetJoint", QStringLiteral("it is open"));
    FJoint = joint;
}

void TTable::SetExclusive(bool exclusive)
{
    if (Active())
        Fail("SetExclusive", QStringLiteral("it is open"));
    FExclusive = exclusive;
}

TDataSet::TCursor TTable::OpenCursor(TDatabase& database)
{
    if (!TTableFiles::ValidTableName(FTableName))
        Fail("Open", QStringLiteral("the table name is not valid"));
    FFileName = TTableFiles::FindTableFile(database.Directory(), FTableName);
    if (FFileName.isEmpty())
        Fail("Open", QStringLiteral("the directory \"%1\" holds no file \"%2\"")
                         .arg(database.Directory(), FTableName + TTableFiles::Extension()));
    if (FJoint) {
        TCursor cursor;
        OpenOnJoint(cursor);
        return cursor;
    }
    // The claim key, not the path, is what the session counts, so two paths to the same file
    // conflict. A conflict clears FFileName before failing, as no cursor will ever close it.
    const QString key = TSession::ClaimKey(FFileName);
    const QString conflict = Session().ClaimFile(key, FExclusive);
    if (!conflict.isEmpty()) {
        const QString file = FFileName;
        FFileName.clear();
        Fail("Open", conflict + QStringLiteral(" (file \"%1\")").arg(file));
    }
    // Set only once the claim succeeded, so CursorClosed releases exactly what was claimed. A
    // cursor on a joint leaves it empty and releases nothing.
    FClaimKey = key;
    try {
        const auto mode = TTableFiles::OpenModeFor(FFileName);
        TCursor cursor;
        cursor.Schema = QStringLiteral("main");
        // Read-only, immutable and any other mode except omReadWrite all give a read-only cursor.
        cursor.ReadOnly = mode != TSqliteConnection::omReadWrite;
        std::optional<TTableSchema> layout;
        Guard("Open", [&] {
            try {
                cursor.Connection = std::make_unique<TSqliteConnection>(FFileName, mode);
                layout = TTableSchema::Read(*cursor.Connection, cursor.Schema, FTableName);
            } catch (const TSqliteError& error) {
                // The extended code's low byte is the primary code, so SQLITE_BUSY and all its
                // extended forms (such as a busy recovery) get the same message.
                if ((error.code() & 0xFF) == SQLITE_BUSY)
                    throw TSqliteError(error.code(),
                                       QStringLiteral("the table is in use by another program"));
                throw TSqliteError(
                    error.code(),
                    QStringLiteral("the file cannot be read as a table: %1").arg(error.message()));
            }
        });
        if (!layout)
            Fail("Open", QStringLiteral("the file does not hold the table \"%1\"").arg(FTableName));
        // A read-only connection takes no write lock, so the exclusive hold is only tried on a
        // writable file; a read-only exclusive open relies on the session's claim alone.
        if (FExclusive && !cursor.ReadOnly)
            LockExclusively(*cursor.Connection);
        cursor.Layout = std::make_unique<TTableSchema>(std::move(*layout));
        FFieldDefs = cursor.Layout->Fields;
        FIndexDefs = cursor.Layout->Indexes;
        return cursor;
    } catch (...) {
        // Releases the claim and forgets the file whatever failed after the claim, whether the
        // connection, the schema or the lock.
        CursorClosed();
        throw;
    }
}

// The joint transaction holds the file for the program, so the table claims nothing itself.
void TTable::OpenOnJoint(TCursor& cursor)
{
    try {
        // An empty schema means the joint transaction never attached this file.
        cursor.Schema = FJoint->SchemaOf(TSession::ClaimKey(FFileName));
        if (cursor.Schema.isEmpty())
            Fail("Open", QStringLiteral("the joint transaction does not hold the table"));
        cursor.Connection = FJoint->Connection();
        // The joint's connection is opened for writing, so the cursor can write whatever mode the
        // file's location would give it alone.
        cursor.ReadOnly = false;
        std::optional<TTableSchema> layout;
        Guard("Open",
              [&] { layout = TTableSchema::Read(*cursor.Connection, cursor.Schema, FTableName); });
        if (!layout)
            Fail("Open", QStringLiteral("the file does not hold the table \"%1\"").arg(FTableName));
        cursor.Layout = std::make_unique<TTableSchema>(std::move(*layout));
        FFieldDefs = cursor.Layout->Fields;
        FIndexDefs = cursor.Layout->Indexes;
    } catch (...) {
        CursorClosed();
        throw;
    }
}

void TTable::LockExclusively(TSqliteConnection& connection)
{
    // In exclusive locking mode the lock taken by the empty write transaction is kept until the
    // connection closes, so no other program can read or write the file meanwhile.
    Guard("Open", [&] {
        try {
            connection.Exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            connection.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
            connection.Exec(QStringLiteral("COMMIT"));
        } catch (const TSqliteError& error) {
            // BEGIN may have succeeded before COMMIT failed; Rollback does nothing when no
            // transaction is open, so it is safe on either path.
            connection.Rollback();
            if ((error.code() & 0xFF) != SQLITE_BUSY)
                throw;
            throw TSqliteError(error.code(), QStringLiteral("the table is in use by another "
                                                            "program and cannot be opened "
                                                            "exclusively"));
        }
    });
}

void TTable::CursorClosed()
{
    // Releases with the same exclusive flag the claim was made with; the setter refuses changes
    // while open, so the flag cannot differ.
    if (!FClaimKey.isEmpty())
        Session().ReleaseFile(FClaimKey, FExclusive);
    FClaimKey.clear();
    FFileName.clear();
}

void TTable::CreateTable()
{
    if (Active())
        Fail("CreateTable", QStringLiteral("it is open"));
    TDatabase* database = Session().FindDatabase(DatabaseName());
    if (!database)
        Fail("CreateTable", QStringLiteral("there is no database \"%1\"").arg(DatabaseName()));
    // Opening the database first makes sure its directory is known before the name and definitions
    // are checked against it.
    database->Open();
    if (!TTableFiles::ValidTableName(FTableName))
        Fail("CreateTable", QStringLiteral("the table name is not valid"));
    // Definitions are checked before any file is made, so a bad definition leaves the directory
    // untouched.
    const QString problem = TTableSchema::Problem(FFieldDefs, FIndexDefs);
    if (!problem.isEmpty())
        Fail("CreateTable", problem);
    const QString directory = database->Directory();
    if (!TTableFiles::FindTableFile(directory, FTableName).isEmpty())
        Fail("CreateTable", QStringLiteral("the table exists already"));
    if (!TTableFiles::CanWrite(directory))
        Fail("CreateTable",
             QStringLiteral("the directory \"%1\" cannot be written").arg(directory));

    // The table is built under a scratch name and renamed when complete, so a failure leaves no
    // half-made table behind.
    QTemporaryFile scratch(directory + QStringLiteral("/") + FTableName +
                           QStringLiteral("-XXXXXX.new"));
    if (!scratch.open())
        Fail("CreateTable", QStringLiteral("no file can be made in \"%1\": %2")
                                .arg(directory, scratch.errorString()));
    // The scratch file is closed so that SQLite opens it by name; the QTemporaryFile object keeps
    // owning it and removes it on any failure below.
    scratch.close();
    Guard("CreateTable", [&] {
        TSqliteConnection connection(scratch.fileName(), TSqliteConnection::omCreate);
        connection.WriteTransaction([&] {
            for (const QString& statement :
                 TTableSchema::CreateStatements(FTableName, FFieldDefs, FIndexDefs))
                connection.Exec(statement);
        });
    });
    const QString target = TTableFiles::NewTableFile(directory, FTableName);
    // Owner read and write, group and others read only, set before the file takes the table's
    // name.
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!QFile::rename(scratch.fileName(), target))
        Fail("CreateTable", QStringLiteral("the file \"%1\" cannot be made").arg(target));
    // Switched off only once the rename succeeded; on a failed rename the throw leaves it on and
    // the scratch file is removed.
    scratch.setAutoRemove(false);
}

// The checks shared by the operations on a closed table: no open cursor, a known database, a valid
// name and an existing file, whose path is returned.
QString TTable::ClosedTableFile(const char* operation)
{
    if (Active())
        Fail(operation, QStringLiteral("it is open"));
    TDatabase* database = Session().FindDatabase(DatabaseName());
    if (!database)
        Fail(operation, QStringLiteral("there is no database \"%1\"").arg(DatabaseName()));
    database->Open();
    if (!TTableFiles::ValidTableName(FTableName))
        Fail(operation, QStringLiteral("the table name is not valid"));
    const QString file = TTableFiles::FindTableFile(database->Directory(), FTableName);
    if (file.isEmpty())
        Fail(operation, QStringLiteral("the directory \"%1\" holds no file \"%2\"")
                            .arg(database->Directory(), FTableName + TTableFiles::Extension()));
    return file;
}

void TTable::ReadFieldDefs()
{
    const QString file = ClosedTableFile("ReadFieldDefs");
    // An exclusive holder keeps its lock until it closes, so the read is refused here rather than
    // left to fail on a busy file.
    if (Session().HeldExclusively(TSession::ClaimKey(file)))
        Fail("ReadFieldDefs", QStringLiteral("the table is open exclusively elsewhere in the "
                                             "program (file \"%1\")")
                                  .arg(file));
    std::optional<TTableSchema> layout;
    Guard("ReadFieldDefs", [&] {
        TSqliteConnection connection(file, TTableFiles::OpenModeFor(file));
        layout = TTableSchema::Read(connection, QStringLiteral("main"), FTableName);
    });
    if (!layout)
        Fail(
            "ReadFieldDefs",
            QStringLiteral("the file \"%1\" does not hold the table \"%2\"").arg(file, FTableName));
    FFieldDefs = layout->Fields;
    FIndexDefs = layout->Indexes;
}

QStringList TTable::AddFields(const QList<TFieldDef>& fields)
{
    const QString file = ClosedTableFile("AddFields");
    for (const TFieldDef& field : fields) {
        if (field.Required)
            Fail("AddFields", QStringLiteral("the new field \"%1\" cannot be required: the "
                                             "records have no value for it")
                                  .arg(field.Name));
    }
    const QString key = TSession::ClaimKey(file);
    // Claimed exclusively for the whole change, so no cursor of this program has the file open
    // while its columns change.
    const QString conflict = Session().ClaimFile(key, true);
    if (!conflict.isEmpty())
        Fail("AddFields", conflict + QStringLiteral(" (file \"%1\")").arg(file));
    QStringList added;
    try {
        Guard("AddFields", [&] {
            TSqliteConnection connection(file, TSqliteConnection::omReadWrite);
            connection.WriteTransaction([&] {
                // Read again inside the write transaction, so the check sees the file as it stands
                // under the write lock.
                const std::optional<TTableSchema> layout =
                    TTableSchema::Read(connection, QStringLiteral("main"), FTableName);
                if (!layout)
                    throw TSqliteError(SQLITE_ERROR, QStringLiteral("the file does not hold the "
                                                                    "table \"%1\"")
                                                         .arg(FTableName));
                QList<TFieldDef> all = layout->Fields;
                for (const TFieldDef& field : fields) {
                    // A field already present, or one added earlier in the same call, is skipped
                    // by its name in any case. With fields "Note" and "note" on a table without
                    // either, only "Note" is added.
                    if (std::any_of(all.begin(), all.end(), [&](const TFieldDef& f) {
                            return f.Name.compare(field.Name, Qt::CaseInsensitive) == 0;
                        }))
                        continue;
                    all << field;
                    // Checked with each new field in place, so a failure names the field that
                    // broke the rules; the throw rolls back every column this call added.
                    const QString problem = TTableSchema::Problem(all, {});
                    if (!problem.isEmpty())
                        throw TSqliteError(SQLITE_ERROR, problem);
                    connection.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                        .arg(TTableSchema::Quote(layout->Name),
                                             TTableSchema::Quote(field.Name),
                                             TTableSchema::DeclType(field)));
                    added << field.Name;
                }
            });
        });
    } catch (...) {
        Session().ReleaseFile(key, true);
        throw;
    }
    // Released on both paths, after the connection has closed.
    Session().ReleaseFile(key, true);
    return added;
}

bool TTable::FindKey(const QVariantList& keyValues)
{
    CheckActive("FindKey");
    const QStringList& primary = Layout().PrimaryFields;
    if (primary.isEmpty())
        Fail("FindKey", QStringLiteral("the table has no primary index"));
    // The values match a leading part of the primary fields: with primary fields A, B and C, two
    // values search on A and B; zero or four values fail.
    if (keyValues.isEmpty() || keyValues.size() > primary.size())
        Fail("FindKey", QStringLiteral("%1 key values for a primary index of %2 fields")
                            .arg(keyValues.size())
                            .arg(primary.size()));
    return LocateWhere("FindKey", primary.mid(0, keyValues.size()), keyValues);
}

void TTable::StartTransaction()
{
    CheckActive("StartTransaction");
    if (ReadOnly())
        Fail("StartTransaction", QStringLiteral("the table is read-only"));
    if (InTransaction())
        Fail("StartTransaction", QStringLiteral("a transaction is running already"));
    // Pending edits of a record are refused first, so a transaction never starts in the middle of
    // an edit.
    CheckBrowseMode();
    // IMMEDIATE takes the write lock at once, so a busy file is reported here rather than at the
    // first write.
    Guard("StartTransaction", [&] { Connection().Exec(QStringLiteral("BEGIN IMMEDIATE")); });
}

void TTable::Commit()
{
    CheckActive("Commit");
    if (!InTransaction())
        Fail("Commit", QStringLiteral("no transaction is running"));
    CheckBrowseMode();
    try {
        Connection().Exec(QStringLiteral("COMMIT"));
    } catch (const TSqliteError& error) {
        // After a failed COMMIT the changes are undone and the records read again, so the data set
        // shows the file as it now stands.
        Connection().Rollback();
        Guard("Commit", [&] { Resync(); });
        Fail("Commit",
             error.message() +
                 QStringLiteral("; all changes since the transaction started are undone"));
    }
}

void TTable::Rollback()
{
    CheckActive("Rollback");
    // Pending edits are dropped first, so nothing is posted after the rollback; the connection's
    // Rollback does nothing when no transaction is running.
    Cancel();
    Connection().Rollback();
    Guard("Rollback", [&] { Resync(); });
}

bool TTable::InTransaction() const
{
    // Active is tested first, so a closed table reports no transaction and the connection is never
    // asked.
    return Active() && Connection().InTransaction();
}
