/*
 * Collects tables by database and name, then on Start claims each table's file exclusively through
 * the session and opens all of them on one SQLite connection. The first file is the main schema,
 * and the others are attached as j1, j2 and so on. An exclusive transaction then begins. Commit,
 * Rollback and a failed Start all end in Release, which drops the connection and returns every
 * claim. The order of the members fixes each one's schema name.
 */
#include "TJointTransaction.h"

#include "TDatabase.h"
#include "TSession.h"
#include "TSqliteConnection.h"
#include "TSqliteError.h"
#include "TTableFiles.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

TJointTransaction::TJointTransaction(TSession& session) : FSession(session) {}

TJointTransaction::~TJointTransaction()
{
    // Rollback is noexcept, so destroying a transaction that never started or has already ended
    // only releases the claims that remain, and nothing throws out of the destructor.
    Rollback();
}

void TJointTransaction::Fail(const char* operation, const QString& detail)
{
    // Every failure is an EVelloraError naming the class and operation, for example
    // "TJointTransaction.Start: it holds no table".
    throw EVelloraError(
        QStringLiteral("TJointTransaction.%1: %2").arg(QLatin1String(operation), detail));
}

QString TJointTransaction::SchemaName(int index)
{
    // SQLite commits over several files as one only when its own file is one of them.
    return index == 0 ? QStringLiteral("main") : QStringLiteral("j%1").arg(index);
}

void TJointTransaction::AddTable(const QString& databaseName, const QString& tableName)
{
    if (Active())
        Fail("AddTable", QStringLiteral("the transaction has started"));
    // File and Key stay empty here; Start fills them.
    FMembers << TMember{databaseName, tableName, QString(), QString()};
}

void TJointTransaction::Start()
{
    if (Active())
        Fail("Start", QStringLiteral("the transaction has started already"));
    if (FMembers.isEmpty())
        Fail("Start", QStringLiteral("it holds no table"));
    // A failure part way returns only the claims already taken and drops any connection already
    // opened, so a failed Start holds nothing.
    try {
        ClaimFiles();
        OpenConnection();
    } catch (...) {
        Release();
        throw;
    }
}

void TJointTransaction::ClaimFiles()
{
    // Each member is checked in order: its database is opened, its file is found, its file is
    // checked for writing, and the file is claimed. Key is set only after the claim succeeds, so
    // Release returns exactly what this loop took.
    for (TMember& member : FMembers) {
        const QString name =
            QStringLiteral("table \"%1\" of database \"%2\"").arg(member.Table, member.Database);
        TDatabase* database = FSession.FindDatabase(member.Database);
        if (!database)
            Fail("Start", QStringLiteral("there is no database \"%1\"").arg(member.Database));
        database->Open();
        // An invalid table name leaves File empty, so it is reported as a missing table without
        // any lookup.
        if (TTableFiles::ValidTableName(member.Table))
            member.File = TTableFiles::FindTableFile(database->Directory(), member.Table);
        if (member.File.isEmpty())
            Fail("Start", QStringLiteral("the directory \"%1\" holds no %2")
                              .arg(database->Directory(), name));
        if (TTableFiles::OpenModeFor(member.File) != TSqliteConnection::omReadWrite)
            Fail("Start",
                 QStringLiteral("the %1 (file \"%2\") cannot be written").arg(name, member.File));
        const QString key = TSession::ClaimKey(member.File);
        // A non-empty answer describes who holds the file, and it becomes the error text.
        const QString conflict = FSession.ClaimFile(key, true);
        if (!conflict.isEmpty())
            Fail("Start", QStringLiteral("%1 (file \"%2\")").arg(conflict, member.File));
        member.Key = key;
    }
}

void TJointTransaction::OpenConnection()
{
    try {
        FConnection = std::make_shared<TSqliteConnection>(FMembers.first().File,
                                                          TSqliteConnection::omReadWrite);
        // Members past the first each need one attachment. With a limit of 10, for example, 12
        // tables fail and the message says at most 11.
        if (FMembers.size() - 1 > FConnection->AttachLimit())
            Fail("Start", QStringLiteral("%1 tables are more than one transaction can hold (%2)")
                              .arg(FMembers.size())
                              .arg(FConnection->AttachLimit() + 1));
        for (int i = 1; i < FMembers.size(); ++i)
            FConnection->Attach(
                SchemaName(i),
                TSqliteConnection::Uri(FMembers[i].File, TSqliteConnection::omReadWrite));
        // A file kept in write-ahead mode would commit on its own, not with the others.
        for (int i = 0; i < FMembers.size(); ++i)
            FConnection->Exec(
                QStringLiteral("PRAGMA \"%1\".journal_mode = DELETE").arg(SchemaName(i)));
        // EXCLUSIVE locks every file at once, so a file busy in another program fails Start here
        // rather than at the first write.
        FConnection->Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const TSqliteError& error) {
        // Only the low byte of the extended result code is compared, so every kind of SQLITE_BUSY
        // gets the same message.
        Fail("Start", (error.code() & 0xFF) == SQLITE_BUSY
                          ? QStringLiteral("a table is in use by another program")
                          : error.message());
    }
}

QString TJointTransaction::SchemaOf(const QString& claimKey) const
{
    for (int i = 0; i < FMembers.size(); ++i) {
        // While the transaction is not active no member matches, so the answer is empty.
        if (Active() && FMembers[i].Key == claimKey)
            return SchemaName(i);
    }
    return QString();
}

void TJointTransaction::Commit()
{
    if (!Active())
        Fail("Commit", QStringLiteral("no transaction is running"));
    // A write that failed for want of space or memory may have ended the transaction already;
    // the writes after it would each have been kept on their own.
    if (!FConnection->InTransaction()) {
        // Release comes first because Fail throws, and the claims must still be returned.
        Release();
        Fail("Commit", QStringLiteral("a failed write undid the transaction; nothing is kept"));
    }
    try {
        FConnection->Exec(QStringLiteral("COMMIT"));
    } catch (const TSqliteError& error) {
        // Rollback runs first, so the journals are undone before the check for a leftover list of
        // journals.
        Rollback();
        RemoveOrphanSuperJournals();
        Fail("Commit", error.message() + QStringLiteral("; nothing of the transaction is kept"));
    }
    Release();
}

// A commit that fails after SQLite wrote its list of the files' journals (beside the first file)
// leaves that list behind even once every journal is rolled back. Only while a journal remains
// can the list still be needed.
void TJointTransaction::RemoveOrphanSuperJournals() const
{
    for (const TMember& member : FMembers) {
        // A journal that remains may still need the list, so nothing is removed.
        if (QFileInfo::exists(member.File + QStringLiteral("-journal")))
            return;
    }
    const QFileInfo first(FMembers.first().File);
    QDir folder = first.dir();
    // Hidden files are included; the pattern is the first file's name followed by "-mj".
    for (const QString& name :
         folder.entryList({first.fileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

void TJointTransaction::Rollback() noexcept
{
    // Without a connection there is nothing to undo, but the claims are still released.
    if (FConnection)
        FConnection->Rollback();
    Release();
}

void TJointTransaction::Release() noexcept
{
    // The connection goes first, so no claim is returned while its file is still open here.
    FConnection.reset();
    for (TMember& member : FMembers) {
        if (!member.Key.isEmpty())
            FSession.ReleaseFile(member.Key, true);
        // Clearing every key makes a second Release, such as the destructor's after Commit, return
        // nothing twice.
        member.Key.clear();
    }
}
