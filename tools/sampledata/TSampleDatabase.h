#pragma once

#include "data/TTableLayout.h"
#include "platform/TDatabase.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QString>
#include <memory>

// A directory as a database of the store, in which tables are created from the program's own
// layouts and returned open.
class TSampleDatabase
{
public:
    TSampleDatabase(const QString& name, const QString& directory);
    ~TSampleDatabase();

    std::unique_ptr<TTable> Create(const TTableLayout& layout);
    const QString& Directory() const { return FDirectory; }

    // Makes the directory, or removes every file in it, so that writing the same records
    // again gives the same files.
    static void Empty(const QString& directory);
    // Where to write tables before they are copied into place: a memory file system when
    // there is one, because the store makes every record safe on disk as it is posted, which
    // is slow and needless for files that are copied once complete.
    static QString StagingBase();
    // Replaces the files of `to` by those of `from`.
    static void Install(const QString& from, const QString& to);

private:
    QString FName;
    QString FDirectory;
    TSession FSession;
    std::unique_ptr<TDatabase> FDatabase;
};
