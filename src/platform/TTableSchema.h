#pragma once

#include "TFieldDef.h"
#include "TIndexDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TSqliteConnection;

// The layout of one table as SQLite stores it, and the SQL that creates it. Field types are
// kept in the declared column types ("INTEGER", "VARCHAR(50)", "CLOB", "BLOB"), the name of the
// primary index in the name of the primary key constraint.
struct TTableSchema
{
    QString Name; // as spelled inside the file
    QList<TFieldDef> Fields;
    QList<TIndexDef> Indexes;
    int RowIdField = -1;       // the field SQLite uses as the rowid, -1 when none
    QStringList PrimaryFields; // empty: records keep the order in which they were added

    static QString Quote(const QString& identifier);
    static QString DeclType(const TFieldDef& field);
    static TFieldDef FieldFromDecl(const QString& name, const QString& declType, bool required);

    // The layout of the table named table (matched without regard to case) in the attached
    // database schema; nothing when the file holds no such table.
    static std::optional<TTableSchema> Read(TSqliteConnection& connection, const QString& schema,
                                            const QString& table);
    // The name of that table as spelled inside the file; nothing when the file holds no such
    // table. For a statement, which needs no more of the layout than that.
    static std::optional<QString> StoredName(TSqliteConnection& connection, const QString& schema,
                                             const QString& table);
    // What is wrong with a table definition, empty when nothing.
    static QString Problem(const QList<TFieldDef>& fields, const QList<TIndexDef>& indexes);
    static QStringList CreateStatements(const QString& table, const QList<TFieldDef>& fields,
                                        const QList<TIndexDef>& indexes);
};
