/*
 * Keeps a record, one line per change, of an installer run inside the destination, and undoes it.
 * Begin makes a new backup folder, opens its journal for appending and holds an exclusive lock on
 * it. Each Record call then writes a kind, a tab and a path relative to the destination, flushed
 * and synced to disk, before the caller makes that change. Commit deletes the journal first and
 * then the folder. RollBack and the static Recover replay the lines last-first through Undo: they
 * remove new files and made folders and rename kept files back. Recover passes over any journal
 * that another process still holds locked.
 */
#include "TInstallJournal.h"

#include "SetupCommon.h"
#include "core/EVelloraError.h"
#include "platform/TTreeRemoval.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>
#include <ranges>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names used inside a backup folder: the record file, the folder of kept files, and the three
// kinds a record line can start with.
const QString cJournalName = QStringLiteral("journal");
const QString cFilesName = QStringLiteral("files");
const QString cNew = QStringLiteral("new");
const QString cDir = QStringLiteral("dir");
const QString cKept = QStringLiteral("kept");

// Goes through the local 8-bit file-name encoding, so std::filesystem works on the same bytes that
// QFile and lstat use.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A backup folder of ours: the name the installer gives, a real folder (not a link to one) and
// the user's own.
bool IsBackupFolder(const QString& dest, const QString& name)
{
    // Takes the folder name alone or with a dash and digits, as Begin makes it: cFolderName
    // followed by "-3" matches, but followed by "-x" it does not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(TInstallJournal::cFolderName) + QStringLiteral("(-[0-9]+)?")));
    if (!pattern.match(name).hasMatch())
        return false;
    struct stat info
    {
    };
    // lstat, not stat, so a symbolic link named like a backup folder is not followed and is
    // refused; a folder owned by another user is refused too.
    return ::lstat(QFile::encodeName(dest + u'/' + name).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// A path of the record, inside the destination; empty for one that would lead out of it.
QString Inside(const QString& dest, const QString& relative)
{
    // cleanPath collapses inner ".." steps first, so "a/../../b" becomes "../b" and is refused,
    // while "a/../b" becomes "b" and is kept.
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) || cleaned == ".." ||
        cleaned.startsWith("../"))
        return QString();
    return dest + u'/' + cleaned;
}

bool Lexists(const QString& path)
{
    // is_symlink comes first because exists follows links and answers false for a dangling one;
    // passing the error code keeps both calls from throwing.
    std::error_code error;
    return std::filesystem::is_symlink(fsPath(path), error) ||
           std::filesystem::exists(fsPath(path), error);
}

// Undoes the entries of a record, the last first; the lines of what could not be put back.
QStringList Undo(const QString& dest, const QString& folder, const QStringList& entries)
{
    QStringList failures;
    // Reverse order undoes later changes before earlier ones, so the files inside a made folder
    // are gone by the time rmdir reaches that folder.
    for (const QString& entry : std::ranges::reverse_view(entries)) {
        const QString kind = entry.section(u'\t', 0, 0);
        const QString relative = entry.section(u'\t', 1);
        const QString path = Inside(dest, relative);
        if (path.isEmpty())
            continue;
        // Whatever the kind, the file that Setup::PartName names for this path is removed first.
        QFile::remove(Setup::PartName(path));
        if (kind == cNew) {
            // A "new" entry that is a real folder is left alone; a file, or a link even when it
            // points to a folder, is removed.
            if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
                QFile::remove(path);
        } else if (kind == cDir) {
            // rmdir removes only an empty folder, so a made folder that still holds anything
            // stays.
            QDir().rmdir(path);
        } else if (kind == cKept) {
            // The backup is found from the entry's own relative path, under files, which is the
            // layout that BackupOf gives.
            const QString backup = folder + u'/' + cFilesName + u'/' + QDir::cleanPath(relative);
            // Each line is written before the change it names, so a missing backup means the move
            // aside never happened; the original is still in place and nothing is done.
            if (!Lexists(backup))
                continue;
            std::error_code error;
            // On failure the backup stays where it is, and the line tells the log where to find
            // it.
            std::filesystem::rename(fsPath(backup), fsPath(path), error);
            if (error)
                failures << "Unable to put back " + path + ": " +
                                QString::fromStdString(error.message()) + ".  It is kept as " +
                                backup;
        }
    }
    return failures;
}

// The whole lines of a record: a line cut off by a kill was never acted on.
QStringList Entries(QFile& journal)
{
    // The text is split on line ends and the last piece is dropped. For "new\ta\nkept\tb" the
    // cut-off "kept\tb" goes; for a whole record the dropped piece is the empty one after the
    // final line end.
    const QByteArray bytes = journal.readAll();
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    lines.removeLast();
    return lines;
}

} // namespace

// Closing the file also releases its lock, which is how Recover tells that this run is no longer
// going.
TInstallJournal::~TInstallJournal()
{
    close();
}

QStringList TInstallJournal::Recover(const QString& dest)
{
    QStringList lines;
    // Hidden is needed because the backup folder names begin with a dot. Sorting by name fixes the
    // order in which several folders are undone.
    const QStringList names =
        QDir(dest).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!IsBackupFolder(dest, name))
            continue;
        const QString folder = dest + u'/' + name;
        QFile journal(folder + u'/' + cJournalName);
        // A folder with no readable journal has nothing to replay, as after Commit deleted the
        // journal, and is removed outright.
        if (journal.open(QIODevice::ReadOnly)) {
            // Non-blocking: a lock held by a live run fails at once instead of waiting for that
            // run to end.
            if (::flock(journal.handle(), LOCK_EX | LOCK_NB) != 0) {
                lines << "Another installation into " + dest + " is running; " + folder +
                             " is left alone.";
                continue;
            }
            const QStringList failures = Undo(dest, folder, Entries(journal));
            lines << "Took back the interrupted installation recorded in " + folder + ".";
            lines << failures;
            // The folder is kept when anything could not be put back, since its files folder holds
            // the only copies left.
            if (!failures.isEmpty())
                continue;
        } else {
            lines << "Removed " + folder + ", left by an earlier installation.";
        }
        TTreeRemoval::RemoveTree(folder);
    }
    return lines;
}

void TInstallJournal::Begin(const QString& dest)
{
    // Any earlier record is closed first, which releases its lock.
    close();
    FDest = dest;
    QString folder = dest + u'/' + cFolderName;
    // A name already in use, even by a dangling link, is skipped: the second folder is
    // cFolderName-2, then -3, and so on.
    for (int n = 2; Lexists(folder); ++n)
        folder = dest + u'/' + cFolderName + u'-' + QString::number(n);
    // mkdir, not mkpath, so this fails when dest does not exist or the name was taken in the
    // meantime.
    if (!QDir().mkdir(folder))
        throw EVelloraError("TInstallJournal.Begin.  Unable to create directory " + folder);
    FFolder = folder;
    FFile.setFileName(folder + u'/' + cJournalName);
    // The exclusive lock lasts as long as the file stays open; that is what Recover's non-blocking
    // test sees.
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append) ||
        ::flock(FFile.handle(), LOCK_EX) != 0)
        throw EVelloraError("TInstallJournal.Begin.  Unable to create " + FFile.fileName() + ": " +
                            FFile.errorString());
}

QString TInstallJournal::BackupOf(const QString& path) const
{
    // Mirrors the destination's layout under files: dest/Data/a.db is kept as
    // Folder()/files/Data/a.db.
    return FFolder + u'/' + cFilesName + u'/' + QDir(FDest).relativeFilePath(path);
}

void TInstallJournal::RecordNewFile(const QString& path)
{
    write(cNew, path);
}

void TInstallJournal::RecordMadeDir(const QString& path)
{
    write(cDir, path);
}

void TInstallJournal::RecordKept(const QString& path)
{
    write(cKept, path);
}

void TInstallJournal::Commit()
{
    if (!Active())
        return;
    // Without its record the folder only holds what a finished run no longer needs.
    FFile.remove();
    close();
    TTreeRemoval::RemoveTree(FFolder);
}

QStringList TInstallJournal::RollBack()
{
    if (!Active())
        return {};
    // A second handle, opened for reading because FFile is write-only; the lock on FFile is still
    // held while Undo runs.
    QFile journal(FFile.fileName());
    QStringList failures;
    if (journal.open(QIODevice::ReadOnly))
        failures = Undo(FDest, FFolder, Entries(journal));
    close();
    // On failures the folder, its record and its kept files all stay, so a later Recover can try
    // again.
    if (failures.isEmpty())
        TTreeRemoval::RemoveTree(FFolder);
    return failures;
}

void TInstallJournal::write(const QString& kind, const QString& path)
{
    // Before Begin, and after Commit or RollBack, writes are dropped without an error.
    if (!Active())
        return;
    // Paths are stored relative to the destination, so Inside can refuse any path that climbs out
    // of it when the record is read back.
    const QByteArray line = (kind + u'\t' + QDir(FDest).relativeFilePath(path) + u'\n').toUtf8();
    // fdatasync puts the line on the disk before the caller makes its change, so a crash cannot
    // leave a change without its line.
    if (FFile.write(line) != line.size() || !FFile.flush() || ::fdatasync(FFile.handle()) != 0)
        throw EVelloraError("TInstallJournal.  Unable to write " + FFile.fileName() + ": " +
                            FFile.errorString());
}

void TInstallJournal::close()
{
    if (FFile.isOpen())
        FFile.close();
}
