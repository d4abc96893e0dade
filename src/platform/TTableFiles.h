#pragma once

#include "TSqliteConnection.h"

#include <QString>
#include <QStringList>

// Where the store keeps its tables: one file "<table>.dat" per table in the directory of its
// database, names matched without regard to case.
class TTableFiles
{
public:
    static QString Extension() { return QStringLiteral(".dat"); }

    // A table name must stay inside its database's directory.
    static bool ValidTableName(const QString& name);
    // The file of a table, or empty when the directory holds none.
    static QString FindTableFile(const QString& directory, const QString& table);
    static QString NewTableFile(const QString& directory, const QString& table);
    // The names of the tables of a directory, sorted without regard to case.
    static QStringList TableNames(const QString& directory);

    // False for a read-only medium, a path without write permission for this user, and a path
    // that carries no write permission bit at all (a read-only file, also for the superuser).
    static bool CanWrite(const QString& path);
    static bool OnReadOnlyMedium(const QString& path);
    // How a table file is opened: read-write; read-only when the file or its directory cannot be
    // written; on a read-only medium as an immutable file that gets neither locks nor a journal.
    static TSqliteConnection::TOpenMode OpenModeFor(const QString& file);
};
