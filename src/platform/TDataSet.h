#pragma once

#include "TFieldDef.h"
#include "TSqliteStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDatabase;
class TField;
class TSession;
class TSqliteConnection;
class TSqliteStatement;
struct TTableSchema;

enum TDataSetState
{
    dsInactive = 0,
    dsBrowse,
    dsEdit,
    dsInsert
};

// A cursor over the records of one table, in the order of its primary index (or the order in
// which the records were added when it has none): the common part of tables and query results.
// Records are read on demand, a window at a time; the cursor keeps only their positions.
//
// A cursor may instead read its records once, in order, straight from a statement (a query
// opened to be read forward only): First stays on the first record, the operations that need
// the other records (Last, Prior, Locate, Refresh, RecordCount) fail, and once Next has passed
// the last record there is no current record to read.
//
// Edits collect in a record buffer that Post writes in one transaction; a failed Post leaves
// the table as it was and the buffer in place (Cancel drops it). Moving, Insert and Refresh
// post a pending edit first; Close drops it.
class TDataSet
{
public:
    explicit TDataSet(TSession& session);
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    TSession& Session() const { return FSession; }
    // The database is found by name when the data set opens; the name changes only while closed.
    void SetDatabaseName(const QString& name);
    const QString& DatabaseName() const { return FDatabaseName; }
    TDatabase* Database() const { return FDatabase; }

    void Open();
    void Close();
    bool Active() const { return FState != dsInactive; }
    TDataSetState State() const { return FState; }
    // True when the records cannot be changed: a query result, or a table on a read-only medium
    // or in a read-only file or directory.
    bool ReadOnly() const { return FReadOnly; }

    void First();
    void Last();
    void Next();
    void Prior();
    // Eof: Next found no further record (or there is none); Bof: the same for Prior and First.
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const { return FForward ? FPos < 0 : FKeys.isEmpty(); }
    // Not known for a data set read forward only.
    int RecordCount() const;
    // 1 for the first record, 0 when there is none.
    int RecNo() const { return FPos + 1; }
    // Moves to the first record whose field equals value; false (and no move) when none does.
    bool Locate(const QString& fieldName, const QVariant& value);
    // Reads the record positions again, staying on the current record if it still exists. A
    // table that nobody has written since its positions were read keeps them and costs no walk.
    void Refresh();
    // Gives back the pages the open data set's connection keeps cached, such as those its
    // opening count went through; later reads fetch the few they need again.
    void ReleaseCache();

    int FieldCount() const { return int(FFields.size()); }
    TField& Fields(int index) const { return *FFields.at(size_t(index)); }
    // Field names are matched without regard to case.
    TField* FindField(const QString& name) const;
    TField& FieldByName(const QString& name) const;

    void Edit();
    void Insert();
    void Post();
    void Cancel() noexcept;
    void Delete();
    // Adds and posts a record whose first fields take the given values, the others empty.
    void InsertRecord(const QVariantList& leadingValues);

    virtual QString ClassName() const = 0;
    // Names the data set in messages: table, database and file.
    virtual QString Description() const = 0;

protected:
    struct TCursor
    {
        // Shared by the tables of a joint transaction.
        std::shared_ptr<TSqliteConnection> Connection;
        QString Schema; // where the table lives on the connection ("main")
        std::unique_ptr<TTableSchema> Layout;
        bool ReadOnly = true;
        // Set: the records are this statement's rows, read forward only; the layout names its
        // columns in order. Declared after the connection so that it is finalized first.
        std::unique_ptr<TSqliteStatement> Forward;
    };

    // Opens the connection for the cursor; a failure is thrown as EVelloraError.
    virtual TCursor OpenCursor(TDatabase& database) = 0;
    // Lets a subclass release what it holds for the open cursor.
    virtual void CursorClosed() {}

    [[noreturn]] void Fail(const char* operation, const QString& detail) const;
    // Runs work, turning a failure of SQLite into an EVelloraError naming the operation.
    template <typename F> auto Guard(const char* operation, F&& work) const -> decltype(work());
    void CheckActive(const char* operation) const;
    void CheckScrollable(const char* operation) const;
    void CheckBrowseMode();
    const TTableSchema& Layout() const { return *FLayout; }
    // Moves to the first record (in cursor order) whose fields equal the values.
    bool LocateWhere(const char* operation, const QStringList& fields, const QVariantList& values);
    // Closing work that needs no subclass: safe to call from the destructor.
    void CloseCursorBase() noexcept;
    TSqliteConnection& Connection() const { return *FConnection; }
    // Reads the record positions again after the file changed under the cursor.
    void Resync();
    // Runs one write of the table so that a failure leaves it as it was.
    void RunWrite(const char* operation, const std::function<void()>& work);

private:
    friend class TField;
    // Valid until the record, window or state changes: the fields use it at once.
    const QVariant& Value(int field) const;
    // A whole number read straight from a forward-only cursor's statement, skipping the variant;
    // false when there is none to read that way (the caller then goes through Value).
    bool ReadInteger(int field, qint64& value) const
    {
        return FForwardLive && FForward->IntegerValue(field, value);
    }
    // The same for a value stored as text.
    bool ReadText(int field, QString& value) const
    {
        return FForwardLive && FForward->TextValue(field, value);
    }
    void SetValue(int field, const QVariant& value);

    const QString& TableSql() const { return FTableSql; }
    QString OrderSql() const;
    void LoadKeys();
    // The positions of a table whose keys run from one number to another without a gap; false
    // (and nothing read) for any other table.
    bool LoadRunOfKeys();
    // Where the file stood when the positions were read: the commits of other connections to it
    // and the writes through this one. None inside a transaction, which may yet be undone.
    struct TKeysStamp
    {
        qint64 DataVersion = 0;
        qint64 Changes = 0;
        bool operator==(const TKeysStamp&) const = default;
    };
    std::optional<TKeysStamp> CurrentStamp() const;
    int IndexOfKey(qint64 rowId) const;
    const QVector<QVariant>& Row(int position) const;
    void FetchWindow(int position) const;
    void StepForward(const char* operation);
    bool ReadForward();
    const QVariant& ForwardValue(int field) const;
    void ClearWindow() const;
    void CheckWritable(const char* operation) const;
    void PlaceRecord(std::optional<qint64> oldRowId, qint64 newRowId);
    qint64 WriteRecord();

    TSession& FSession;
    QString FDatabaseName;
    TDatabase* FDatabase = nullptr;
    std::shared_ptr<TSqliteConnection> FConnection;
    std::unique_ptr<TTableSchema> FLayout;
    QString FSchema;
    // Quoted once on opening: the SQL of every record's write and look-up is built from them.
    QString FTableSql;
    QStringList FQuotedNames;
    bool FReadOnly = true;
    TDataSetState FState = dsInactive;

    std::vector<std::unique_ptr<TField>> FFields;
    QHash<QString, int> FFieldIndex; // lower-case name -> field
    QHash<QString, int> FFieldExact; // name as the table spells it -> field

    QVector<qint64> FKeys; // rowids in cursor order
    std::optional<TKeysStamp> FKeysStamp;
    bool FKeysSorted = true;
    int FPos = -1;
    bool FEof = true;
    bool FBof = true;

    std::unique_ptr<TSqliteStatement> FForward;
    bool FForwardLive = false;          // the statement is on the current record
    mutable QVector<bool> FForwardRead; // its fields read into the window so far
    mutable std::unique_ptr<TSqliteStatement> FFetch;
    mutable int FWindowStart = 0;
    mutable QVector<QVector<QVariant>> FWindow;
    mutable QVector<bool> FWindowHas;

    QVector<QVariant> FBuffer;
    QVector<bool> FModified;
};

#include "TSqliteError.h"

template <typename F>
auto TDataSet::Guard(const char* operation, F&& work) const -> decltype(work())
{
    try {
        return work();
    } catch (const TSqliteError& error) {
        Fail(operation, error.message());
    }
}
