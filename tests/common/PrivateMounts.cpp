/*
 * Lets tests make mounts without touching the host. InPrivateMounts forks a child, gives it a
 * mount namespace of its own and runs the body there; the body may call MountSmallDisk,
 * MountReadOnly and FillDisk. The child's outcome text comes back to the parent through a pipe.
 */
#include "PrivateMounts.h"

#include <QFile>

#include <exception>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray InPrivateMounts(const std::function<QByteArray()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        QByteArray outcome = "skip";
        // Making "/" recursively private keeps the body's mounts from spreading back to the
        // parent's namespace; if either step is refused, the outcome stays "skip".
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
            try {
                outcome = body();
            } catch (const std::exception& error) {
                outcome = error.what();
            }
        }
        (void)!::write(channel[1], outcome.constData(), size_t(outcome.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray outcome;
    char buffer[512];
    ssize_t got = 0;
    // The parent closed its own write end first, so read returns 0 once the child exits; this lets
    // the outcome be of any length.
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        outcome.append(buffer, got);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return outcome;
}

bool MountSmallDisk(const QString& dir, int sizeKiB)
{
    const QByteArray path = QFile::encodeName(dir);
    const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k";
    return ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0 &&
           ::chmod(path.constData(), 0755) == 0;
}

bool MountReadOnly(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    // A bind mount ignores MS_RDONLY on its first call, so read-only takes a second, remounting
    // step.
    return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

void FillDisk(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir + "/filler");
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial page may still take a few bytes.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}
