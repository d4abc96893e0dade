/*
 * Maps table names to their ".dat" files in a database directory and decides how each file may be
 * opened. A lookup tries the exact spelling first and falls back to a case-insensitive scan of the
 * directory listing. OpenModeFor combines the medium check and the permission checks, which rest
 * on stat, access and statvfs, into one open mode.
 */
#include "TTableFiles.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

bool TTableFiles::ValidTableName(const QString& name)
{
    // Rejects blank names, "." and "..", and any separator or NUL, so table + Extension() names a
    // file directly inside the directory and never one above or beside it.
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

QString TTableFiles::FindTableFile(const QString& directory, const QString& table)
{
    const QString wanted = table + Extension();
    const QFileInfo exact(QDir(directory).filePath(wanted));
    // Checking the exact spelling first means the listing is read only when the case differs; when
    // several files differ only in case, the first in name order wins.
    if (exact.isFile())
        return exact.filePath();
    const QStringList files = QDir(directory).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(directory).filePath(file);
    }
    return QString();
}

QString TTableFiles::NewTableFile(const QString& directory, const QString& table)
{
    return QDir(directory).filePath(table + Extension());
}

QStringList TTableFiles::TableNames(const QString& directory)
{
    QStringList names;
    const QStringList files = QDir(directory).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The size check skips a file named just ".dat", which would give an empty table name.
        if (file.size() > Extension().size() && file.endsWith(Extension(), Qt::CaseInsensitive))
            names << file.chopped(Extension().size());
    }
    // QDir::Name without QDir::IgnoreCase sorts case-sensitively, so the names are sorted again
    // without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

bool TTableFiles::CanWrite(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // access() alone misses a read-only mount whose files still carry write bits, so the medium is
    // checked as well.
    return ::access(native.constData(), W_OK) == 0 && !OnReadOnlyMedium(path);
}

bool TTableFiles::OnReadOnlyMedium(const QString& path)
{
    struct statvfs fs
    {
    };
    return ::statvfs(QFile::encodeName(path).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

TSqliteConnection::TOpenMode TTableFiles::OpenModeFor(const QString& file)
{
    // A read-only medium takes precedence over the permission checks, which on such a medium would
    // only give omReadOnly.
    if (OnReadOnlyMedium(file))
        return TSqliteConnection::omImmutable;
    // Writing needs the directory too: the journal that keeps a failed write undoable lives there.
    if (!CanWrite(file) || !CanWrite(QFileInfo(file).absolutePath()))
        return TSqliteConnection::omReadOnly;
    return TSqliteConnection::omReadWrite;
}
