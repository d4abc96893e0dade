#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement; finalized when destroyed. A text holding more than one statement
// is refused, so nothing can ride along behind the statement the store meant to run. Values cross
// as QVariant: null is an invalid QVariant, integers are qlonglong, texts QString, blobs
// QByteArray.
class TSqliteStatement
{
public:
    TSqliteStatement(sqlite3* db, const QString& sql);
    ~TSqliteStatement();
    TSqliteStatement(TSqliteStatement&& other) noexcept;
    TSqliteStatement& operator=(TSqliteStatement&&) = delete;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    void Bind(int index, const QVariant& value);
    int ParameterCount() const;
    // The parameter's name with its prefix (":df"), empty for a "?" parameter.
    QString ParameterName(int index) const;

    // Runs to the next row: true when a row is ready, false when done.
    bool Step();
    void Reset();
    // Sets every parameter back to null.
    void ClearBindings();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // The declared type of a column taken straight from a table, empty for an expression. It is
    // the text of the table's file: never put it into SQL.
    QString ColumnDeclType(int column) const;
    QVariant Value(int column) const;
    // The same value, written into a variant that may be reused from the last record.
    void ReadValue(int column, QVariant& into) const;
    qint64 Int64(int column) const;
    // The column's value when it is stored as a whole number; false (into untouched) otherwise.
    bool IntegerValue(int column, qint64& into) const;
    // The column's value when it is stored as text; false (into untouched) otherwise.
    bool TextValue(int column, QString& into) const;
    bool ReadOnly() const;

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt = nullptr;
};
