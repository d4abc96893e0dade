#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a directory refuse new entries for the lifetime of the object: by its mode bits, or,
// when those do not bind (the tests run as root), by the immutable flag of the file system.
// isReadOnly() tells whether either took effect.
class ReadOnlyDir
{
public:
    explicit ReadOnlyDir(const QString& dir) : FDir(dir)
    {
        FOldPermissions = QFile::permissions(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        if (!canCreateEntry())
            return;
        FImmutable = setImmutable(true);
    }
    ~ReadOnlyDir()
    {
        if (FImmutable)
            setImmutable(false);
        QFile::setPermissions(FDir, FOldPermissions);
    }
    ReadOnlyDir(const ReadOnlyDir&) = delete;
    ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;

    bool isReadOnly() const { return !canCreateEntry(); }

private:
    bool canCreateEntry() const
    {
        const QByteArray probe = QFile::encodeName(FDir + "/.probe");
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(FDir).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString FDir;
    QFileDevice::Permissions FOldPermissions;
    bool FImmutable = false;
};
