/*
 * Opens a session and, on it, a database over a named directory on construction, and closes that
 * database on destruction, so tables made by Create live inside that session. Create builds a
 * table from a layout and returns it open. The static helpers prepare directories: Empty clears
 * one, StagingBase picks a scratch location, and Install empties the target before copying each
 * file across.
 */
#include "TSampleDatabase.h"

#include "core/EVelloraError.h"
#include "data/TTableLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TSampleDatabase::TSampleDatabase(const QString& name, const QString& directory)
    : FName(name), FDirectory(directory)
{
    // The session has to be open before the database is built on it and before any table is
    // created against it.
    FSession.Open();
    FDatabase = std::make_unique<TDatabase>(FSession);
    FDatabase->SetDatabaseName(name);
    FDatabase->SetDirectory(directory);
    FDatabase->Open();
}

TSampleDatabase::~TSampleDatabase()
{
    FDatabase->Close();
}

std::unique_ptr<TTable> TSampleDatabase::Create(const TTableLayout& layout)
{
    auto table = std::make_unique<TTable>(FSession, FName, layout.Name);
    TTableLayouts::CreateTable(*table, layout);
    table->Open();
    return table;
}

void TSampleDatabase::Empty(const QString& directory)
{
    QDir dir(directory);
    // mkpath(".") makes the directory and any missing parents, and it also succeeds when the
    // directory already exists.
    if (!dir.mkpath(QStringLiteral(".")))
        throw EVelloraError(QStringLiteral("TSampleDatabase: cannot make ") + directory);
    // Hidden files are listed too, so dot-files are removed; subdirectories are left alone because
    // only QDir::Files is asked for.
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden))
        if (!dir.remove(file))
            throw EVelloraError(QStringLiteral("TSampleDatabase: cannot remove ") +
                                dir.filePath(file));
}

QString TSampleDatabase::StagingBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // /dev/shm is used only when it is a writable directory; otherwise the system temporary
    // directory is used.
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

void TSampleDatabase::Install(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite an existing file, so the target is emptied first.
    Empty(to);
    const QDir source(from);
    // Without QDir::Hidden, hidden files in `from` are not listed and are therefore not copied.
    for (const QString& name : source.entryList(QDir::Files, QDir::Name))
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            throw EVelloraError(
                QStringLiteral("TSampleDatabase: cannot copy %1 to %2").arg(name, to));
}
