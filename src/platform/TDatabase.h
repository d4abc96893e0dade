#pragma once

#include <QList>
#include <QString>

class TSession;
class TDataSet;

// A named database of the store: a name by which tables and queries find it, bound to the
// directory that holds its table files.
class TDatabase
{
public:
    explicit TDatabase(TSession& session);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Name and directory can be changed only while the database is closed.
    void SetDatabaseName(const QString& name);
    const QString& DatabaseName() const { return FName; }
    // A trailing separator ("/" or "\") is accepted and dropped.
    void SetDirectory(const QString& directory);
    const QString& Directory() const { return FDirectory; }

    void Open();
    // Closes the open tables and queries of the database first, the last opened first.
    void Close();
    bool Connected() const { return FConnected; }

    // The tables and queries open on this database, in the order they were opened.
    const QList<TDataSet*>& DataSets() const { return FDataSets; }
    void CloseDataSets();
    void RefreshDataSets();

    // Bookkeeping of the store's own classes.
    void AddDataSet(TDataSet* dataSet);
    void RemoveDataSet(TDataSet* dataSet);
    void SessionGone() { FSession = nullptr; }

private:
    [[noreturn]] void Fail(const char* operation, const QString& detail) const;

    TSession* FSession;
    QString FName;
    QString FDirectory;
    bool FConnected = false;
    QList<TDataSet*> FDataSets;
};
