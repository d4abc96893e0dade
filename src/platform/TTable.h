#pragma once

#include "TDataSet.h"
#include "TIndexDef.h"

#include <QList>
#include <QString>
#include <QVariantList>

class TJointTransaction;

// A table of a named database: the file "<table>.dat" in the database's directory. Opened
// read-write, or read-only when the file or its medium cannot be written; exclusively when asked,
// which keeps every other cursor, query and program off the file until it is closed.
class TTable : public TDataSet
{
public:
    explicit TTable(TSession& session);
    TTable(TSession& session, const QString& databaseName, const QString& tableName);
    ~TTable() override;

    // The table name changes only while the table is closed; matched without regard to case.
    void SetTableName(const QString& name);
    const QString& TableName() const { return FTableName; }
    void SetExclusive(bool exclusive);
    bool Exclusive() const { return FExclusive; }
    // Opens the table on a running joint transaction that holds its file, so that its writes
    // belong to that transaction; nullptr opens it on its own. Changes only while closed.
    void SetJoint(TJointTransaction* joint);
    // The file of the open table.
    const QString& FileName() const { return FFileName; }

    // The layout used by CreateTable; filled from the file when the table opens.
    QList<TFieldDef>& FieldDefs() { return FFieldDefs; }
    QList<TIndexDef>& IndexDefs() { return FIndexDefs; }
    // Fills FieldDefs and IndexDefs from the file of the closed table, as opening it would,
    // without reading a record.
    void ReadFieldDefs();
    // Creates the table from FieldDefs and IndexDefs; an existing table is never replaced.
    void CreateTable();
    // Adds the fields the closed table lacks (matched without regard to case) after its last
    // field; its records keep their values and read null in the new fields. All are added or
    // none. The fields cannot be required, since the records have no value for them; the file
    // must not be open elsewhere in the program meanwhile. Returns the names of those added.
    QStringList AddFields(const QList<TFieldDef>& fields);

    // Moves to the record whose primary index fields (the first ones, when fewer values are
    // given) equal the values; false (and no move) when there is none.
    bool FindKey(const QVariantList& keyValues);

    // Groups many writes into one transaction of the table's file: far quicker than one per
    // record, since each transaction waits for the disk. Each Post and Delete inside it still
    // succeeds or fails on its own; Commit keeps them all, Rollback (and Close) drops them.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    QString ClassName() const override { return QStringLiteral("TTable"); }
    QString Description() const override;

protected:
    TCursor OpenCursor(TDatabase& database) override;
    void CursorClosed() override;

private:
    // The file of the closed table, which its database's directory must hold.
    QString ClosedTableFile(const char* operation);
    void LockExclusively(TSqliteConnection& connection);
    void OpenOnJoint(TCursor& cursor);

    QString FTableName;
    bool FExclusive = false;
    TJointTransaction* FJoint = nullptr;
    QString FFileName;
    QString FClaimKey;
    QList<TFieldDef> FFieldDefs;
    QList<TIndexDef> FIndexDefs;
};
