#include "TSqliteConnection.h"

#include "TSqliteError.h"

#include <QUrl>
#include <sqlite3.h>

namespace {
// Long enough for another copy of the program to finish one record, short enough that a table
// held by a stuck program is reported rather than waited for.
constexpr int cBusyTimeoutMs = 1000;
} // namespace

TSqliteConnection::TSqliteConnection(const QString& path, TOpenMode mode)
{
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= mode == omCreate      ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
             : mode == omReadWrite ? SQLITE_OPEN_READWRITE
                                   : SQLITE_OPEN_READONLY;
    const QByteArray uri = (path.isEmpty() ? QString() : Uri(path, mode)).toUtf8();
    const int rc = sqlite3_open_v2(uri.constData(), &FDb, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        throw TSqliteError(rc, message);
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, cBusyTimeoutMs);
}

TSqliteConnection::~TSqliteConnection()
{
    sqlite3_close_v2(FDb);
}

QString TSqliteConnection::Uri(const QString& path, TOpenMode mode)
{
    QString uri = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    if (mode == omReadOnly)
        uri += QStringLiteral("?mode=ro");
    else if (mode == omImmutable)
        uri += QStringLiteral("?mode=ro&immutable=1");
    return uri;
}

void TSqliteConnection::Exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(FDb, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(FDb));
        sqlite3_free(error);
        throw TSqliteError(sqlite3_extended_errcode(FDb), message);
    }
}

qint64 TSqliteConnection::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

int TSqliteConnection::Changes() const
{
    return sqlite3_changes(FDb);
}

int TSqliteConnection::AttachLimit() const
{
    return sqlite3_limit(FDb, SQLITE_LIMIT_ATTACHED, -1);
}

bool TSqliteConnection::InTransaction() const
{
    return sqlite3_get_autocommit(FDb) == 0;
}

void TSqliteConnection::Rollback() noexcept
{
    if (InTransaction())
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TSqliteConnection::RollbackWrite() noexcept
{
    // Some failures (a full disk, an I/O error) end the whole transaction by themselves.
    if (!InTransaction())
        return;
    sqlite3_exec(FDb, "ROLLBACK TO vellora_write", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "RELEASE vellora_write", nullptr, nullptr, nullptr);
}
