#include "AtomicWrite.h"

#include "EVelloraError.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes the bytes to the new file and makes sure they reached the disk; the reason on failure.
// They go straight to the descriptor: QSaveFile keeps small writes in a buffer that commit()
// flushes without a check.
QString writeOut(QSaveFile& file, const QByteArray& bytes)
{
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QString reason = WriteAllTo(file.handle(), bytes);
    if (!reason.isEmpty())
        return reason;
    return ::fsync(file.handle()) == 0 ? QString() : systemReason();
}
} // namespace

QString WriteAllTo(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return systemReason();
        if (written == 0)
            return QStringLiteral("nothing could be written");
        done += written;
    }
    return {};
}

QString SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemReason();
    const QString reason = ::fsync(fd) == 0 ? QString() : systemReason();
    ::close(fd);
    return reason;
}

void WriteFileAtomic(const QString& fileName, const QByteArray& bytes, const QString& who)
{
    QSaveFile file(fileName);
    // The reason is taken while the new file is still open: giving it up resets the reason.
    QString reason = writeOut(file, bytes);
    if (reason.isEmpty() && file.commit())
        return;
    if (reason.isEmpty())
        reason = file.errorString();
    // The new file is removed when `file` goes out of scope.
    throw EVelloraError(who + ": Cannot save " + fileName + ": " + reason +
                        "\r\nThe file on disk was left as it was.");
}
