#include "TTreeRemoval.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool TTreeRemoval::ReadNames(int folderFd, QList<QByteArray>& names)
{
    const int copy = ::dup(folderFd);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    // The copy shares its place in the folder with folderFd, which may have been read before.
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return true;
}

bool TTreeRemoval::RemoveContents(int folderFd, const QByteArray& except)
{
    QList<QByteArray> names;
    if (!ReadNames(folderFd, names))
        return false;
    bool removed = true;
    names.removeAll(except);
    for (const QByteArray& name : names) {
        // Anything but a folder goes in one step, a link included; a folder is refused with
        // EISDIR and emptied first.
        if (::unlinkat(folderFd, name.constData(), 0) == 0 || errno == ENOENT)
            continue;
        if (errno != EISDIR || !RemoveEntry(folderFd, name))
            removed = false;
    }
    return removed;
}

bool TTreeRemoval::RemoveEntry(int parentFd, const QByteArray& name)
{
    const int fd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        // A link or a file, perhaps put there a moment ago.
        if (errno == ELOOP || errno == ENOTDIR)
            return ::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT;
        return false;
    }
    struct stat info = {};
    const bool own = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
    const bool emptied = own && RemoveContents(fd);
    ::close(fd);
    if (!emptied)
        return false;
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool TTreeRemoval::RemoveTree(const QString& path)
{
    const QFileInfo entry(path);
    const int parentFd = ::open(QFile::encodeName(entry.absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return errno == ENOENT;
    const bool removed = RemoveEntry(parentFd, QFile::encodeName(entry.fileName()));
    ::close(parentFd);
    return removed;
}
