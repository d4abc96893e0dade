#include "TFolderMark.h"

#include "TTreeRemoval.h"
#include "core/AtomicWrite.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int cTokenLength = 16;
// Folders a run of the same moment keeps making: names are drawn again for a while.
constexpr int cAttempts = 16;
const char cTokenLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QByteArray NewToken()
{
    QByteArray token;
    for (int i = 0; i < cTokenLength; ++i)
        token += cTokenLetters[QRandomGenerator::system()->bounded(int(sizeof cTokenLetters) - 1)];
    return token;
}

// The token a folder's name carries, or nothing when the name has none.
QByteArray TokenOf(const QByteArray& name)
{
    static const QRegularExpression pattern(QStringLiteral("-([a-z0-9]{%1})$").arg(cTokenLength));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(name));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QByteArray MarkText(const QByteArray& token)
{
    return "Vellora made this folder and removes it when done: " + token + "\n";
}

bool OwnedBy(int fd, mode_t kind)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == kind && info.st_uid == ::geteuid();
}

bool Linked(int fd)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

QByteArray ReadMark(int fd)
{
    char buffer[256];
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
    return got > 0 ? QByteArray(buffer, got) : QByteArray();
}

// Whether the folder holds nothing but, at most, the entry markName.
bool HoldsOnly(int folderFd, const char* markName)
{
    QList<QByteArray> names;
    return TTreeRemoval::ReadNames(folderFd, names) &&
           (names.isEmpty() || names == QList<QByteArray>{markName});
}

// Whether the folder open as folderFd, named with token, is one a run made and no longer holds:
// marked with the whole token, or left while it was being marked. A mark no one holds is then
// held by markFd until it is closed.
bool Unheld(int folderFd, const QByteArray& token, const char* markName, int& markFd)
{
    markFd = ::openat(folderFd, markName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (markFd < 0)
        return errno == ENOENT && HoldsOnly(folderFd, markName);
    if (!OwnedBy(markFd, S_IFREG) || ::flock(markFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    const QByteArray text = ReadMark(markFd);
    const QByteArray whole = MarkText(token);
    return text == whole || (whole.startsWith(text) && HoldsOnly(folderFd, markName));
}
} // namespace

TFolderMark::TFolderMark(int parentFd, const QString& prefix, const char* markName)
    : FMarkName(markName)
{
    for (int attempt = 0; attempt < cAttempts; ++attempt)
        if (make(parentFd, prefix, markName) != TAttempt::again)
            return;
}

TFolderMark::~TFolderMark()
{
    if (FMarkFd >= 0)
        ::close(FMarkFd);
    if (FFolderFd >= 0)
        ::close(FFolderFd);
}

// One attempt; again when another name may do. A run clearing away leftovers at this moment may
// take a folder that is not yet marked for one, and remove it: that is seen here, and a new one
// made.
TFolderMark::TAttempt TFolderMark::make(int parentFd, const QString& prefix, const char* markName)
{
    const QByteArray token = NewToken();
    const QByteArray name = QFile::encodeName(prefix) + '-' + token;
    if (::mkdirat(parentFd, name.constData(), 0700) != 0) {
        FError = QString::fromLocal8Bit(std::strerror(errno));
        return errno == EEXIST ? TAttempt::again : TAttempt::failed;
    }
    bool taken = false;
    FError = mark(parentFd, name, markName, token, taken);
    if (FError.isEmpty()) {
        FName = QFile::decodeName(name);
        return TAttempt::made;
    }
    for (int* fd : {&FMarkFd, &FFolderFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    TTreeRemoval::RemoveEntry(parentFd, name);
    return taken ? TAttempt::again : TAttempt::failed;
}

// The system's reason when the folder cannot be marked, else empty.
QString TFolderMark::mark(int parentFd, const QByteArray& name, const char* markName,
                          const QByteArray& token, bool& taken)
{
    const auto reason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    FFolderFd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    taken = FFolderFd < 0 && errno == ENOENT;
    if (FFolderFd < 0)
        return reason();
    FMarkFd =
        ::openat(FFolderFd, markName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    taken = FMarkFd < 0 && errno == ENOENT;
    if (FMarkFd < 0 || ::flock(FMarkFd, LOCK_EX) != 0)
        return reason();
    const QString written = WriteAllTo(FMarkFd, MarkText(token));
    if (!written.isEmpty())
        return written;
    taken = !Linked(FMarkFd) || !Linked(FFolderFd);
    if (taken)
        return QStringLiteral("the folder was taken for a leftover and removed");
    return {};
}

void TFolderMark::RemoveUnheld(int parentFd, const char* markName, const QString& keep)
{
    QList<QByteArray> names;
    if (!TTreeRemoval::ReadNames(parentFd, names))
        return;
    const QByteArray kept = QFile::encodeName(keep);
    for (const QByteArray& name : names) {
        if (name == kept || TokenOf(name).isEmpty())
            continue;
        const int folderFd =
            ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        int markFd = -1;
        if (OwnedBy(folderFd, S_IFDIR) && Unheld(folderFd, TokenOf(name), markName, markFd))
            RemoveMarked(parentFd, folderFd, name, markName);
        if (markFd >= 0)
            ::close(markFd);
        ::close(folderFd);
    }
}

bool TFolderMark::Remove(int parentFd) const
{
    return isValid() && RemoveMarked(parentFd, FFolderFd, QFile::encodeName(FName), FMarkName);
}

// The folder is emptied through the descriptor it was checked by; only the empty folder is then
// removed by name.
bool TFolderMark::RemoveMarked(int parentFd, int folderFd, const QByteArray& name,
                               const char* markName)
{
    return TTreeRemoval::RemoveContents(folderFd, markName) &&
           (::unlinkat(folderFd, markName, 0) == 0 || errno == ENOENT) &&
           ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}
