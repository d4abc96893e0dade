/*
 * Keeps track of the session's databases, the private directory for scratch files, how many times
 * each table file is open and whether exclusively, and record counts cached per table. Databases
 * register and unregister themselves through AddDatabase and RemoveDatabase; the session holds
 * them as plain pointers. Claims are counted under the key from ClaimKey, so two paths to one file
 * count as one file. On destruction, every database is closed first and then told that the session
 * is gone.
 */
#include "TSession.h"

#include "TDatabase.h"
#include "TTableFiles.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QFileInfo>

TSession::~TSession()
{
    // Closing first means each database shuts its tables while the session is still whole.
    Close();
    for (TDatabase* database : FDatabases)
        database->SessionGone();
}

void TSession::SetPrivateDir(const QString& directory)
{
    QString dir = directory;
    // Strips any number of trailing separators but keeps a lone one, so "C:\tmp\\" becomes
    // "C:\tmp" and "/" stays "/".
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    FPrivateDir = dir;
}

void TSession::Close()
{
    for (TDatabase* database : FDatabases)
        database->Close();
    FActive = false;
}

TDatabase* TSession::FindDatabase(const QString& name) const
{
    // The first connected database of that name wins. Otherwise the first one of that name is
    // returned, or null when there is none.
    TDatabase* found = nullptr;
    for (TDatabase* database : FDatabases) {
        if (database->DatabaseName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (database->Connected())
            return database;
        if (!found)
            found = database;
    }
    return found;
}

TDatabase& TSession::KnownDatabase(const char* operation, const QString& name) const
{
    TDatabase* database = FindDatabase(name);
    // The error names the public operation that asked, such as TSession.TableExists.
    if (!database)
        throw EVelloraError(QStringLiteral("TSession.%1: there is no database \"%2\"")
                                .arg(QLatin1String(operation), name));
    return *database;
}

QStringList TSession::GetTableNames(const QString& databaseName) const
{
    return TTableFiles::TableNames(KnownDatabase("GetTableNames", databaseName).Directory());
}

bool TSession::TableExists(const QString& databaseName, const QString& tableName) const
{
    const TDatabase& database = KnownDatabase("TableExists", databaseName);
    // An invalid table name gives false without looking at the directory.
    return TTableFiles::ValidTableName(tableName) &&
           !TTableFiles::FindTableFile(database.Directory(), tableName).isEmpty();
}

QString TSession::ScratchDir() const
{
    if (FPrivateDir.isEmpty())
        return QString();
    // Only the directory itself is made: a user folder that has gone away is not made again.
    if (!QFileInfo(FPrivateDir).isDir() && !QDir().mkdir(FPrivateDir))
        throw EVelloraError(
            QStringLiteral("TSession.ScratchDir: the private directory \"%1\" cannot be made")
                .arg(FPrivateDir));
    return FPrivateDir;
}

void TSession::AddDatabase(TDatabase* database)
{
    // Nothing here prevents duplicates; RemoveDatabase removes every occurrence.
    FDatabases << database;
}

void TSession::RemoveDatabase(TDatabase* database)
{
    FDatabases.removeAll(database);
}

std::optional<TSession::TRecordCount> TSession::KnownCount(const QString& table) const
{
    const auto it = FCounts.constFind(table);
    return it == FCounts.cend() ? std::nullopt : std::optional<TRecordCount>(*it);
}

void TSession::KeepCount(const QString& table, const TRecordCount& count)
{
    // A later count for the same table replaces the earlier one.
    FCounts.insert(table, count);
}

QString TSession::ClaimKey(const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // A file that does not exist has no canonical path, so its absolute path is used instead and a
    // file about to be made still gets a key.
    return canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
}

QString TSession::ClaimFile(const QString& key, bool exclusive)
{
    // An unknown key gives a default claim (count 0, not exclusive), so the first opening always
    // succeeds. Two shared openings make a count of 2, and either one then blocks an exclusive
    // opening.
    const TClaim held = FClaims.value(key);
    if (held.Exclusive)
        return QStringLiteral("the table is open exclusively elsewhere in the program");
    if (exclusive && held.Count > 0)
        return QStringLiteral("the table is open elsewhere in the program and cannot be opened "
                              "exclusively");
    // The exclusive flag is stored only when this opening asks for it. An exclusive claim can only
    // follow a count of 0, so it is recorded with a count of 1.
    FClaims[key] = TClaim{held.Count + 1, exclusive};
    return QString();
}

void TSession::ReleaseFile(const QString& key, bool exclusive)
{
    auto it = FClaims.find(key);
    // Releasing a key that is not held does nothing.
    if (it == FClaims.end())
        return;
    if (exclusive)
        it->Exclusive = false;
    // The entry is removed once its last opening is released, so the key starts afresh.
    if (--it->Count <= 0)
        FClaims.erase(it);
}

bool TSession::HeldExclusively(const QString& key) const
{
    return FClaims.value(key).Exclusive;
}
