#include "TWorkFolder.h"

#include "AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QString cPlaceholder = QStringLiteral("XXXXXX");

// An open descriptor of the folder holding an exclusive lock on it, or -1 when the folder
// cannot be opened or another descriptor holds the lock (or, with wait, when locks fail here).
int LockFolder(const QString& folder, bool wait)
{
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Unlock(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Held on the folder the work folders go into while one is made and locked, and while
// leftovers are sought: a folder just made is never taken for one left by a killed run.
class TParentLock
{
public:
    explicit TParentLock(const QString& pattern)
        : FFd(LockFolder(QFileInfo(pattern).absolutePath(), true))
    {
    }
    ~TParentLock() { Unlock(FFd); }
    TParentLock(const TParentLock&) = delete;
    TParentLock& operator=(const TParentLock&) = delete;
    bool held() const { return FFd >= 0; }

private:
    int FFd;
};

void RemoveUnlocked(const QString& pattern)
{
    const QFileInfo info(pattern);
    QString name = info.fileName();
    if (!name.endsWith(cPlaceholder))
        return;
    name.chop(cPlaceholder.size());
    const QRegularExpression match(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name) + QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir parent(info.absolutePath());
    for (const QFileInfo& entry :
         parent.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() || !match.match(entry.fileName()).hasMatch())
            continue;
        const int fd = LockFolder(entry.absoluteFilePath(), false);
        if (fd < 0)
            continue;
        QDir(entry.absoluteFilePath()).removeRecursively();
        Unlock(fd);
    }
}
} // namespace

TWorkFolder::TWorkFolder(const QString& pattern)
{
    const TParentLock parent(pattern);
    // Without the lock on the folder another run could be making its own work folder there.
    if (parent.held())
        RemoveUnlocked(pattern);
    FFolder = std::make_unique<QTemporaryDir>(pattern);
    if (FFolder->isValid())
        FLock = LockFolder(FFolder->path(), false);
}

TWorkFolder::~TWorkFolder()
{
    Unlock(FLock);
}

QString TWorkFolder::MoveToPlace(const QString& name, const QString& target) const
{
    const QString from = name.isEmpty() ? path() : filePath(name);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) !=
        0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return SyncToDisk(QFileInfo(target).absolutePath());
}
