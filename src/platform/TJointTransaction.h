#pragma once

#include <QList>
#include <QString>
#include <memory>

class TSession;
class TSqliteConnection;

// One write transaction over tables of several databases: their files are opened on one
// connection, so that Commit keeps the changes of every table or, after a failure, a Rollback
// or a kill of the program at any moment, of none. Tables opened on it (TTable::SetJoint) write
// into the transaction. While it runs, it holds its files exclusively, in this program and
// against others; close its tables before it ends.
class TJointTransaction
{
public:
    explicit TJointTransaction(TSession& session);
    // Rolls back what was not committed.
    ~TJointTransaction();
    TJointTransaction(const TJointTransaction&) = delete;
    TJointTransaction& operator=(const TJointTransaction&) = delete;

    // Adds a table of a named database before the transaction starts.
    void AddTable(const QString& databaseName, const QString& tableName);
    // Opens every table's file and begins; a table that is missing, cannot be written or is
    // open elsewhere is an error, and nothing is then held.
    void Start();
    void Commit();
    void Rollback() noexcept;
    bool Active() const { return FConnection != nullptr; }

    // For the tables opened on it: the connection, and the schema under which a table file
    // (given by its claim key) is attached there; empty when the file is not one of its own.
    const std::shared_ptr<TSqliteConnection>& Connection() const { return FConnection; }
    QString SchemaOf(const QString& claimKey) const;

private:
    struct TMember
    {
        QString Database;
        QString Table;
        QString File;
        QString Key; // as the session counts its openings; empty until claimed
    };

    [[noreturn]] void Fail(const char* operation, const QString& detail);
    void ClaimFiles();
    void OpenConnection();
    void Release() noexcept;
    void RemoveOrphanSuperJournals() const;
    static QString SchemaName(int index);

    TSession& FSession;
    QList<TMember> FMembers;
    std::shared_ptr<TSqliteConnection> FConnection;
};
