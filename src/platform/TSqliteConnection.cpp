#include "TSqliteConnection.h"

#include "TSqliteError.h"
#include "TTableSchema.h"

#include <QUrl>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {
// Long enough for another copy of the program to finish one record, short enough that a table
// held by a stuck program is reported rather than waited for.
constexpr int cBusyTimeoutMs = 1000;

// Settings that keep a crafted table file to holding data: no SQL may corrupt a file, the SQL of
// a file's schema may not call functions with side effects, and "name" is always a name.
constexpr int cHardening[][2] = {
    {SQLITE_DBCONFIG_DEFENSIVE, 1},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    {SQLITE_DBCONFIG_DQS_DML, 0},
    {SQLITE_DBCONFIG_DQS_DDL, 0},
};

// By default SQLite gives each connection room for twenty pages up front and writes to all of
// it. A table here is a connection of its own, and most are files of a few pages, so a start
// would pay a few hundred page faults for room it never uses; pages are taken as they are read
// instead. The setting is the process's and holds only when made before SQLite starts; when
// something else started SQLite first, its default stays.
void takePagesAsRead()
{
    [[maybe_unused]] static const int configured =
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}
} // namespace

int TSqliteConnection::Authorize(void* connection, int action, const char*, const char*,
                                 const char*, const char*)
{
    if (action != SQLITE_ATTACH && action != SQLITE_DETACH)
        return SQLITE_OK;
    return static_cast<TSqliteConnection*>(connection)->FOwnAttach ? SQLITE_OK : SQLITE_DENY;
}

TSqliteConnection::TSqliteConnection(const QString& path, TOpenMode mode)
{
    takePagesAsRead();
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
    for (const auto& [option, value] : cHardening) {
        int now = -1;
        if (sqlite3_db_config(FDb, option, value, &now) != SQLITE_OK || now != value) {
            sqlite3_close_v2(FDb);
            FDb = nullptr;
            throw TSqliteError(
                SQLITE_MISUSE,
                QStringLiteral("this SQLite cannot be set up safely (option %1)").arg(option));
        }
    }
    sqlite3_set_authorizer(FDb, &TSqliteConnection::Authorize, this);
    FStatements = std::make_unique<TStatementCache>(FDb);
}

TSqliteConnection::~TSqliteConnection()
{
    // A statement left unfinalized would keep the connection open as a zombie.
    FStatements.reset();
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
    TSqliteStatement statement = Prepare(sql);
    while (statement.Step()) {
    }
}

void TSqliteConnection::RunCached(const QString& sql)
{
    const TStatementCache::TLease statement = Cached(sql);
    while (statement->Step()) {
    }
}

void TSqliteConnection::Attach(const QString& schema, const QString& uri)
{
    RunOwnAttach(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(TTableSchema::Quote(schema)), uri);
}

void TSqliteConnection::Detach(const QString& schema)
{
    RunOwnAttach(QStringLiteral("DETACH DATABASE %1").arg(TTableSchema::Quote(schema)), QString());
}

void TSqliteConnection::RunOwnAttach(const QString& sql, const QString& uri)
{
    // A kept statement may name a schema that now means another file, or none.
    FStatements->Clear();
    FOwnAttach = true;
    try {
        TSqliteStatement statement = Prepare(sql);
        if (!uri.isEmpty())
            statement.Bind(1, uri);
        statement.Step();
    } catch (...) {
        FOwnAttach = false;
        throw;
    }
    FOwnAttach = false;
}

qint64 TSqliteConnection::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

int TSqliteConnection::Changes() const
{
    return sqlite3_changes(FDb);
}

qint64 TSqliteConnection::TotalChanges() const
{
    return sqlite3_total_changes64(FDb);
}

qint64 TSqliteConnection::DataVersion(const QString& schema)
{
    TSqliteStatement version =
        Prepare(QStringLiteral("PRAGMA %1.data_version").arg(TTableSchema::Quote(schema)));
    version.Step();
    return version.Int64(0);
}

QString TSqliteConnection::FileName(const QString& schema) const
{
    const char* name = sqlite3_db_filename(FDb, schema.toUtf8().constData());
    return name ? QString::fromUtf8(name) : QString();
}

QByteArray TSqliteConnection::FileStamp(const QString& schema) const
{
    // The header: bytes 18 and 19 say 2 in WAL mode, whose commits leave the counter alone;
    // bytes 24 to 31 hold the change counter and the page count.
    sqlite3_file* file = nullptr;
    const QByteArray name = schema.toUtf8();
    if (sqlite3_file_control(FDb, name.constData(), SQLITE_FCNTL_FILE_POINTER, &file) !=
            SQLITE_OK ||
        !file || !file->pMethods)
        return {};
    char header[32];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK || header[18] == 2 ||
        header[19] == 2)
        return {};
    // A file put in the place of another may start from the same counter: the file itself is
    // told by its inode, size and time of change.
    struct stat status = {};
    if (stat(FileName(schema).toLocal8Bit().constData(), &status) != 0)
        return {};
    const qint64 identity[] = {qint64(status.st_ino), qint64(status.st_size),
                               qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)};
    return QByteArray(header + 24, 8) +
           QByteArray(reinterpret_cast<const char*>(identity), sizeof identity);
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
