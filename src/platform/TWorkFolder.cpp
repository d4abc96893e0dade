/*
 * Makes and removes a hidden work folder beside a target, through TFolderMark and a descriptor of
 * the target's parent folder. The constructor opens the parent, clears away unheld leftovers, then
 * makes the new marked folder. The accessors report the folder only while the mark is valid.
 */
#include "TWorkFolder.h"

#include "TFolderMark.h"
#include "core/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

TWorkFolder::TWorkFolder(const QString& target, const QString& purpose)
{
    const QFileInfo info(target);
    FParent = info.absolutePath();
    // O_DIRECTORY makes the open fail when the parent is not a folder. On failure FMark stays
    // empty, so isValid is false and errorString gives errno's text.
    FParentFd = ::open(QFile::encodeName(FParent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FParentFd < 0) {
        FError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    TFolderMark::RemoveUnheld(FParentFd, MarkName());
    FMark = std::make_unique<TFolderMark>(
        FParentFd, QLatin1Char('.') + info.fileName() + QLatin1Char('.') + purpose, MarkName());
}

TWorkFolder::~TWorkFolder()
{
    // Remove works through FParentFd, so it runs before that descriptor is closed.
    if (FMark)
        FMark->Remove(FParentFd);
    FMark.reset();
    if (FParentFd >= 0)
        ::close(FParentFd);
}

const char* TWorkFolder::MarkName()
{
    return ".vellora-work";
}

bool TWorkFolder::isValid() const
{
    return FMark && FMark->isValid();
}

QString TWorkFolder::errorString() const
{
    return FMark ? FMark->errorString() : FError;
}

QString TWorkFolder::path() const
{
    return isValid() ? FParent + QLatin1Char('/') + FMark->name() : QString();
}

int TWorkFolder::folderFd() const
{
    return isValid() ? FMark->folderFd() : -1;
}

QString TWorkFolder::MoveToPlace(const QString& name, const QString& target) const
{
    if (std::rename(QFile::encodeName(filePath(name)).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return SyncToDisk(QFileInfo(target).absolutePath());
}

QString TWorkFolder::ExchangeWithPlace(const QString& name, const QString& target) const
{
    // A file, a missing target or a link goes the plain rename way. Only a real folder is swapped
    // with RENAME_EXCHANGE, which needs both names to exist.
    if (!QFileInfo(target).isDir() || QFileInfo(target).isSymLink())
        return MoveToPlace(name, target);
    if (::renameat2(AT_FDCWD, QFile::encodeName(filePath(name)).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_EXCHANGE) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return SyncToDisk(QFileInfo(target).absolutePath());
}
