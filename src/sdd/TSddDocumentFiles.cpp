/*
 * Saves an SDD document with its pictures so that the document on disk changes from old to new in
 * one rename. Begin makes a work folder and a marked set of pictures inside it; AddPicture writes
 * each picture into that set and returns its relative URL; Commit writes the document, flushes the
 * disk, moves the set into the folder of pictures, moves the document over the target and removes
 * older sets. Any failure throws EVelloraError through fail. Calls must run in the order Begin,
 * AddPicture any number of times, then Commit, since FWork and FSet exist only after Begin.
 */
#include "TSddDocumentFiles.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "platform/TFolderMark.h"
#include "platform/TWorkFolder.h"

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
const char cSetMark[] = ".vellora-pictures";
const QString cDocument = QStringLiteral("document.xml");

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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
    // "key.xml" gives "key.media"; the test ignores case, and a name without ".xml", such as
    // "key.sdd", gives "key.sdd.media".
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

// The sets go inside the folder of pictures, so it must be a folder, not a link to one.
void TSddDocumentFiles::checkPlace() const
{
    const QFileInfo folder(FMediaFolder);
    // Nothing at the path, not even a broken link: putSetInPlace makes the folder later.
    if (!folder.exists() && !folder.isSymLink())
        return;
    // A link, even one to a folder, fails here, as does a plain file.
    if (folder.isSymLink() || !folder.isDir())
        fail(QStringLiteral("Begin"),
             QStringLiteral("%1 is in the way of the folder of its pictures; move it or name "
                            "another file")
                 .arg(FMediaFolder));
}

void TSddDocumentFiles::Begin()
{
    checkPlace();
    FWork = std::make_unique<TWorkFolder>(FMediaFolder, QStringLiteral("new"));
    if (!FWork->isValid())
        fail(QStringLiteral("Begin"), FWork->errorString());
    FSet = std::make_unique<TFolderMark>(FWork->folderFd(), QStringLiteral("pictures"), cSetMark);
    if (!FSet->isValid())
        fail(QStringLiteral("Begin"), FSet->errorString());
    // The count starts again with each Begin.
    FPictures = 0;
}

QString TSddDocumentFiles::setPath() const
{
    return FWork->filePath(FSet->name());
}

QString TSddDocumentFiles::AddPicture(const QString& fileName, const QByteArray& bytes)
{
    writeNew(setPath() + QLatin1Char('/') + fileName, bytes, QStringLiteral("AddPicture"),
             QStringLiteral("the picture %1").arg(fileName));
    ++FPictures;
    // Each part is percent-encoded on its own, so a space becomes %20 while the slashes between
    // the parts stay, giving a path relative to the document's folder.
    return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(FMediaFolder).fileName()) + '/' +
                               QUrl::toPercentEncoding(FSet->name()) + '/' +
                               QUrl::toPercentEncoding(fileName));
}

void TSddDocumentFiles::writeNew(const QString& path, const QByteArray& bytes,
                                 const QString& operation, const QString& what) const
{
    QFile file(path);
    // NewOnly fails when the file exists, so a repeated picture name is reported rather than
    // written over; an empty reason means the write succeeded.
    const QString reason = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                               ? WriteAllTo(file.handle(), bytes)
                               : file.errorString();
    if (!reason.isEmpty())
        fail(operation, QStringLiteral("%1 cannot be written: %2").arg(what, reason));
}

// One call makes sure every picture and the document reached the disk, where a call per file
// would cost a disk flush per picture.
void TSddDocumentFiles::syncSet() const
{
    // syncfs flushes the whole file system that holds the set, covering the document written
    // beside it.
    if (::syncfs(FSet->folderFd()) != 0)
        fail(QStringLiteral("Commit"),
             QStringLiteral("the pictures cannot be saved: ") + systemReason());
}

void TSddDocumentFiles::putSetInPlace()
{
    // The folder is made only when missing, and FMadeMediaFolder records that, so takeSetBack
    // removes only a folder this object made.
    if (!QFileInfo::exists(FMediaFolder)) {
        if (!QDir().mkdir(FMediaFolder))
            fail(QStringLiteral("Commit"),
                 QStringLiteral("the folder of its pictures %1 cannot be made").arg(FMediaFolder));
        FMadeMediaFolder = true;
    }
    const QString reason =
        FWork->MoveToPlace(FSet->name(), FMediaFolder + QLatin1Char('/') + FSet->name());
    if (reason.isEmpty())
        return;
    // The set goes back before throwing, so the folder of pictures is as it was.
    takeSetBack();
    fail(QStringLiteral("Commit"),
         QStringLiteral("the pictures cannot be put in place: ") + reason);
}

// The set goes back into the work folder, to be removed with it, and a folder of pictures made
// for it goes too.
void TSddDocumentFiles::takeSetBack() const
{
    // rmdir removes the folder only when it is empty.
    std::rename(QFile::encodeName(FMediaFolder + QLatin1Char('/') + FSet->name()).constData(),
                QFile::encodeName(setPath()).constData());
    if (FMadeMediaFolder)
        QDir().rmdir(FMediaFolder);
}

void TSddDocumentFiles::removeOldSets() const
{
    const int fd = ::open(QFile::encodeName(FMediaFolder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // With no folder of pictures, or one that cannot be opened as a folder that is not a link,
    // there is nothing to remove.
    if (fd < 0)
        return;
    // The new set's name is passed so that it stays.
    TFolderMark::RemoveUnheld(fd, cSetMark, FSet->name());
    ::close(fd);
}

// The document's rename is the one step that changes the export from old to new.
void TSddDocumentFiles::Commit(const QByteArray& document)
{
    // Written into the work folder first, so that the flush in syncSet covers the document too.
    writeNew(FWork->filePath(cDocument), document, QStringLiteral("Commit"),
             QStringLiteral("the document"));
    syncSet();
    putSetInPlace();
    // Moved only after the set is in place, so the new document never refers to pictures not yet
    // there.
    const QString reason = FWork->MoveToPlace(cDocument, FDocument);
    if (!reason.isEmpty()) {
        // On failure the old document stays, and taking the set back leaves its pictures as they
        // were.
        takeSetBack();
        fail(QStringLiteral("Commit"),
             QStringLiteral("the document cannot be put in place: ") + reason);
    }
    // Older sets go only once the new document is in place, since until then the old one still
    // refers to them.
    removeOldSets();
}
