#pragma once

#include "TSqliteStatement.h"
#include "TStatementCache.h"

#include <QString>
#include <memory>

struct sqlite3;

// One SQLite connection, closed when destroyed. Every failure is thrown as a TSqliteError.
// Connections are hardened against crafted table files: defensive mode, no trust in the SQL of a
// file's schema, "..." only ever an identifier, and no ATTACH or DETACH but the ones made through
// Attach and Detach.
class TSqliteConnection
{
public:
    enum TOpenMode
    {
        omReadWrite, // an existing file, read and written
        omReadOnly,  // an existing file that this program must not write
        omImmutable, // an existing file on a medium nobody can write: no locks, no journal
        omCreate     // a new file (or a private scratch file)
    };

    TSqliteConnection(const QString& path, TOpenMode mode);
    ~TSqliteConnection();
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    // The SQLite URI that opens a file in the given mode.
    static QString Uri(const QString& path, TOpenMode mode);

    // Runs one statement to its end; a text holding more than one is refused.
    void Exec(const QString& sql);
    // Attaches the database file given by its SQLite URI under the schema name.
    void Attach(const QString& schema, const QString& uri);
    void Detach(const QString& schema);
    TSqliteStatement Prepare(const QString& sql) { return TSqliteStatement(FDb, sql); }
    // The statement of a text run again and again (a write or look-up per record), prepared at
    // its first use only. Not for a PRAGMA: SQLite works out many of them while preparing.
    TStatementCache::TLease Cached(const QString& sql) { return FStatements->Lend(sql); }
    int CachedCount() const { return FStatements->KeptCount(); }
    qint64 LastInsertRowId() const;
    int Changes() const;
    // The records added, changed and removed through this connection since it opened.
    qint64 TotalChanges() const;
    // Changes whenever another connection commits to the file of the schema; the same number
    // until then.
    qint64 DataVersion(const QString& schema);
    // The path of the schema's file; empty for one in memory.
    QString FileName(const QString& schema) const;
    // The change counter and page count the header of the schema's file holds, which every
    // commit that changes the file changes, with the file's identity on the disk; empty for a
    // file that does not keep them (one in WAL mode or in memory). Read while a statement holds
    // the file for reading, so that no commit lands meanwhile.
    QByteArray FileStamp(const QString& schema) const;
    int AttachLimit() const;
    bool InTransaction() const;

    // Runs work as one write: all of it is kept, or none. Inside a transaction the write is a
    // savepoint of it, so a failed write undoes only itself.
    template <typename F> void WriteTransaction(F&& work)
    {
        const bool nested = InTransaction();
        RunCached(nested ? QStringLiteral("SAVEPOINT vellora_write")
                         : QStringLiteral("BEGIN IMMEDIATE"));
        try {
            work();
            RunCached(nested ? QStringLiteral("RELEASE vellora_write") : QStringLiteral("COMMIT"));
        } catch (...) {
            if (nested)
                RollbackWrite();
            else
                Rollback();
            throw;
        }
    }
    void Rollback() noexcept;
    void RollbackWrite() noexcept;

private:
    static int Authorize(void* connection, int action, const char*, const char*, const char*,
                         const char*);
    void RunOwnAttach(const QString& sql, const QString& uri);
    void RunCached(const QString& sql);

    sqlite3* FDb = nullptr;
    // Made once the connection is open, finalized before it closes.
    std::unique_ptr<TStatementCache> FStatements;
    bool FOwnAttach = false;
};
