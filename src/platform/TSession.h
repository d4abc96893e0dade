#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDatabase;

// The store's session: knows the named databases, keeps the scratch files of query results in
// its private directory, and lists the tables of a database. Every database and data set bound
// to a session must be destroyed before it.
class TSession
{
public:
    TSession() = default;
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // A trailing separator ("/" or "\") is accepted and dropped.
    void SetPrivateDir(const QString& directory);
    const QString& PrivateDir() const { return FPrivateDir; }

    void Open() { FActive = true; }
    // Closes every database, and with them every open table and query.
    void Close();
    bool Active() const { return FActive; }

    // The database of that name (without regard to case); an open one is preferred.
    TDatabase* FindDatabase(const QString& name) const;
    QStringList GetTableNames(const QString& databaseName) const;
    bool TableExists(const QString& databaseName, const QString& tableName) const;

    // The directory for a query's scratch file, made on demand; empty without a private directory.
    QString ScratchDir() const;

    // Bookkeeping of the store's own classes.
    void AddDatabase(TDatabase* database);
    void RemoveDatabase(TDatabase* database);
    // The key under which a table file's openings are counted: its canonical path.
    static QString ClaimKey(const QString& file);
    // Records that a table file is open; the text of the conflict when it cannot be (a file
    // open exclusively, or an exclusive opening of a file that is open), else empty.
    QString ClaimFile(const QString& key, bool exclusive);
    void ReleaseFile(const QString& key, bool exclusive);
    bool HeldExclusively(const QString& key) const;

    // What counting a table's records found, kept for the next cursor on the table: while the
    // file's stamp is the same, no commit has changed it and the count still holds.
    struct TRecordCount
    {
        QByteArray Stamp;
        qint64 First = 0; // the least and greatest key
        qint64 Last = 0;
        qint64 Count = 0;
    };
    std::optional<TRecordCount> KnownCount(const QString& table) const;
    void KeepCount(const QString& table, const TRecordCount& count);

private:
    struct TClaim
    {
        int Count = 0;
        bool Exclusive = false;
    };

    TDatabase& KnownDatabase(const char* operation, const QString& name) const;

    QString FPrivateDir;
    bool FActive = false;
    QList<TDatabase*> FDatabases;
    QHash<QString, TClaim> FClaims;
    QHash<QString, TRecordCount> FCounts;
};
