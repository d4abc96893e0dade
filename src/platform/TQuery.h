#pragma once

#include "TDataSet.h"
#include "TSqlStatement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryFile;
class TSqlRewriter;

// An SQL statement on a named database. The statement names tables as the program writes them
// ("species", "Order", "Twain"); the store attaches just those files (at most ten) and quotes
// the names. Values come in as named parameters (":df"), never as text pasted into the SQL.
//
// Open runs a SELECT and keeps its rows in a scratch file in the session's private directory
// (or, where none can be made there, in SQLite's own temporary file); the result is then read
// like a read-only table and holds no lock on the tables it came from.
// A query set to read forward only skips the scratch file: its records come straight from the
// statement, once and in order, and it holds a read lock on its tables until it is closed. It
// suits a walk from first to last record that writes nothing to the tables on the way.
// ExecSQL runs a statement that returns no rows.
class TQuery : public TDataSet
{
public:
    explicit TQuery(TSession& session);
    ~TQuery() override;

    // The text and parameters change only while the query is closed.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return FSql; }
    // name with or without its ":".
    void SetParam(const QString& name, const QVariant& value);
    void ClearParams();
    void SetStatement(const TSqlStatement& statement);
    // Changes only while the query is closed.
    void SetUniDirectional(bool forwardOnly);
    bool UniDirectional() const { return FUniDirectional; }

    // Reads the statement and finds the tables it names; Open and ExecSQL prepare when needed.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return FRewriter != nullptr; }
    // Runs a statement that returns no rows; the number of records it changed.
    int ExecSQL();

    QString ClassName() const override { return QStringLiteral("TQuery"); }
    QString Description() const override;

protected:
    TCursor OpenCursor(TDatabase& database) override;
    void CursorClosed() override;

private:
    struct TAttached
    {
        QString Schema;
        QString Table; // as spelled inside its file
    };

    TDatabase& BoundDatabase(const char* operation);
    QList<TAttached> AttachTables(TSqliteConnection& connection, const TDatabase& database,
                                  const char* operation);
    QString RewrittenSql(const QList<TAttached>& attached) const;
    TCursor OpenForwardCursor(TDatabase& database);
    // The path of a new scratch file; empty when SQLite is to keep the rows itself.
    QString MakeScratchFile();
    void BindParams(TSqliteStatement& statement, const char* operation) const;
    void CheckClosed(const char* operation) const;

    QString FSql;
    QList<QPair<QString, QVariant>> FParams;
    bool FUniDirectional = false;
    std::unique_ptr<TSqlRewriter> FRewriter;
    std::unique_ptr<QTemporaryFile> FScratch;
};
