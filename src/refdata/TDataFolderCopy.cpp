#include "TDataFolderCopy.h"

#include "TReferenceMerge.h"
#include "TTaskProgress.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"
#include "platform/TTableFiles.h"
#include "platform/TWorkFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The databases the program changes inside a data folder.
const QStringList cChangedDatabases{QStringLiteral("Hierarchy"), QStringLiteral("HairData")};
constexpr qint64 cChunk = qint64(1) << 20;

[[noreturn]] void Fail(const QString& what, const QString& reason)
{
    throw EVelloraError(QStringLiteral("The reference data could not be copied: %1: %2\r\n"
                                       "The data folder in use was left as it is.")
                            .arg(QDir::toNativeSeparators(what), reason));
}

QString SystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether path lies in folder or below it, the folder named as given or with its links resolved.
bool Inside(const QString& path, const QString& folder)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + QLatin1Char('/');
    for (const QString& root : {QDir::cleanPath(QFileInfo(folder).absoluteFilePath()),
                                QFileInfo(folder).canonicalFilePath()})
        if (!root.isEmpty() && cleaned.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

// The files to copy, relative to the folder, with their total size.
QStringList FilesBelow(const QString& folder, qint64& total)
{
    QStringList files;
    total = 0;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << root.relativeFilePath(it.filePath());
        total += it.fileInfo().size();
    }
    files.sort();
    return files;
}

// Makes the folders below from in to, the empty ones too: a data folder needs each of its
// databases' folders.
void MakeFolders(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        Fail(to, QStringLiteral("the folder cannot be made"));
    const QDir root(from);
    QDirIterator it(from, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = QDir(to).filePath(root.relativeFilePath(it.next()));
        if (!QDir().mkpath(folder))
            Fail(folder, QStringLiteral("the folder cannot be made"));
    }
}

// Copies one file a chunk at a time; step is told the bytes of each chunk and answers false to
// stop. The copy takes the user's default permissions, so that it can be changed even where the
// original could not.
bool CopyFile(const QString& from, const QString& to, const std::function<bool(qint64)>& step)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        Fail(from, source.errorString());
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        Fail(to, target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(cChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            Fail(from, source.errorString());
        if (target.write(chunk) != chunk.size() || !target.flush())
            Fail(to, target.errorString());
        if (!step(chunk.size()))
            return false;
    }
    if (::fsync(target.handle()) != 0)
        Fail(to, SystemReason());
    return true;
}
// The copy keeps the record of the reference species it started with, so that a newer package's
// species can later be merged into it without taking the user's changes for older versions.
// Data whose species cannot be read is copied all the same, without a record.
void RecordSpecies(const QString& copy)
{
    try {
        TReferenceMerge::RecordRelease(copy);
    } catch (const EVelloraError&) {
        QFile::remove(QDir(copy).filePath(TReferenceRecord::cFileName));
    }
}
} // namespace

bool TDataFolderCopy::CanChange(const QString& dataDir)
{
    const QDir data(dataDir);
    for (const QString& database : cChangedDatabases) {
        const QString folder = data.filePath(database);
        if (!QFileInfo(folder).isDir() || !TTableFiles::CanWrite(folder))
            return false;
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("*") + TTableFiles::Extension()}, QDir::Files))
            if (TTableFiles::OpenModeFor(QDir(folder).filePath(name)) !=
                TSqliteConnection::omReadWrite)
                return false;
    }
    return true;
}

QString TDataFolderCopy::PrivatePlace()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellora/Data");
}

bool TDataFolderCopy::Copy(const QString& from, const QString& to, TTaskProgress& progress)
{
    if (!QFileInfo(from).isDir())
        Fail(from, QStringLiteral("there is no such folder"));
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        Fail(to, QStringLiteral("it exists already; choose another place or move it away"));
    const QString parent = QFileInfo(to).absolutePath();
    // A copy inside the original would be copied into itself.
    if (Inside(to, from))
        Fail(to, QStringLiteral("it lies inside the folder copied"));
    if (!QDir().mkpath(parent))
        Fail(parent, QStringLiteral("the folder cannot be made"));
    // Beside the new folder, so that the rename at the end stays on one file system; the folder
    // of a copy killed before goes first.
    const TWorkFolder work(to, QStringLiteral("partial"));
    if (!work.isValid())
        Fail(parent, work.errorString());
    const QString partial = work.filePath(QFileInfo(to).fileName());
    qint64 total = 0;
    const QStringList files = FilesBelow(from, total);
    qint64 done = 0;
    progress.Report(0);
    const auto step = [&](qint64 bytes) {
        done += bytes;
        progress.Report(total > 0 ? int(done * 100 / total) : 100);
        return !progress.Cancelled();
    };
    MakeFolders(from, partial);
    for (const QString& file : files)
        if (!CopyFile(QDir(from).filePath(file), QDir(partial).filePath(file), step))
            return false;
    RecordSpecies(partial);
    const QString reason = work.MoveToPlace(QFileInfo(to).fileName(), to);
    if (!reason.isEmpty())
        Fail(to, reason);
    progress.Report(100);
    return true;
}
