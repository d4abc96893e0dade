#include "TSddDocumentFiles.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/TWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString cPictureSuffix = QStringLiteral("jpg");

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// rename(2) itself: it moves a folder onto an empty one in one step, where QDir::rename refuses
// any name that exists.
bool moveOnto(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A folder made beside path for the pictures on their way in or out, hidden and named after it;
// one left there by an export that was killed goes first.
std::unique_ptr<TWorkFolder> folderBeside(const QString& path)
{
    const QFileInfo info(path);
    return std::make_unique<TWorkFolder>(info.absolutePath() + QStringLiteral("/.") +
                                         info.fileName() + QStringLiteral("-XXXXXX"));
}
} // namespace

TSddDocumentFiles::TSddDocumentFiles(const QString& documentFile)
    : FDocument(documentFile), FMediaFolder(MediaFolderOf(documentFile))
{
}

TSddDocumentFiles::~TSddDocumentFiles() = default;

QString TSddDocumentFiles::MediaFolderOf(const QString& documentFile)
{
    QString base = documentFile;
    if (base.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".media");
}

void TSddDocumentFiles::fail(const QString& operation, const QString& reason) const
{
    throw EVelloraError(QStringLiteral("TSddDocumentFiles.%1: Cannot save %2: %3\r\nThe document "
                                       "and its pictures on disk were left as they were.")
                            .arg(operation, FDocument, reason));
}

// The folder is replaced as a whole, so it may hold only what an export writes there.
void TSddDocumentFiles::checkReplaceable() const
{
    const QFileInfo folder(FMediaFolder);
    if (!folder.exists() && !folder.isSymLink())
        return;
    if (folder.isSymLink() || !folder.isDir())
        fail(QStringLiteral("Begin"),
             QStringLiteral("%1 is in the way of the folder of its pictures; move it or name "
                            "another file")
                 .arg(FMediaFolder));
    const QFileInfoList entries =
        QDir(FMediaFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || entry.suffix() != cPictureSuffix)
            fail(QStringLiteral("Begin"),
                 QStringLiteral("the folder of its pictures %1 holds %2, which is not a picture "
                                "of an export; move it or name another file")
                     .arg(FMediaFolder, entry.fileName()));
    }
}

void TSddDocumentFiles::Begin()
{
    checkReplaceable();
    FNewMedia = folderBeside(FMediaFolder);
    if (!FNewMedia->isValid())
        fail(QStringLiteral("Begin"), FNewMedia->errorString());
    FPictures = 0;
}

QString TSddDocumentFiles::AddPicture(const QString& fileName, const QByteArray& bytes)
{
    QFile file(FNewMedia->filePath(fileName));
    const QString reason = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                               ? WriteAllTo(file.handle(), bytes)
                               : file.errorString();
    if (!reason.isEmpty())
        fail(QStringLiteral("AddPicture"),
             QStringLiteral("the picture %1 cannot be written: %2").arg(fileName, reason));
    ++FPictures;
    return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(FMediaFolder).fileName()) + '/' +
                               QUrl::toPercentEncoding(fileName));
}

// One call makes sure every picture written reached the disk, where a call per file would cost
// a disk flush per picture.
void TSddDocumentFiles::syncNewMedia() const
{
    const int fd = ::open(QFile::encodeName(FNewMedia->path()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    const QString reason = systemReason();
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        fail(QStringLiteral("Commit"), QStringLiteral("the pictures cannot be saved: ") + reason);
}

void TSddDocumentFiles::Commit(const QByteArray& document)
{
    syncNewMedia();
    const QString newMedia = FNewMedia->path();
    // The old pictures are moved onto an empty folder made for them, which goes with them.
    std::unique_ptr<TWorkFolder> oldMedia;
    if (QFileInfo::exists(FMediaFolder)) {
        oldMedia = folderBeside(FMediaFolder);
        if (!oldMedia->isValid())
            fail(QStringLiteral("Commit"), oldMedia->errorString());
        if (!moveOnto(FMediaFolder, oldMedia->path()))
            fail(QStringLiteral("Commit"),
                 QStringLiteral("the old pictures cannot be moved aside: ") + systemReason());
    }
    const auto restoreOld = [&] {
        if (oldMedia)
            moveOnto(oldMedia->path(), FMediaFolder);
    };
    if (!moveOnto(newMedia, FMediaFolder)) {
        const QString reason = systemReason();
        restoreOld();
        fail(QStringLiteral("Commit"),
             QStringLiteral("the pictures cannot be put in place: ") + reason);
    }
    try {
        WriteFileAtomic(FDocument, document, QStringLiteral("TSddDocumentFiles.Commit"));
    } catch (const EVelloraError&) {
        // The new pictures go back where they were made, to be removed with that folder.
        moveOnto(FMediaFolder, newMedia);
        restoreOld();
        throw;
    }
    FNewMedia->setAutoRemove(false);
}
