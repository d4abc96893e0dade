/*
 * Copies the installation source tree into the destination while journaling every change, so that
 * a cancelled or failed run can be rolled back. Calls go in order: Init locates the source;
 * Prepare checks source and destination, creates the destination and begins the journal; CopyAll
 * walks the tree; Commit or RollBack ends the run. A file is registered as new before it is
 * created, a file is kept in the journal's backup before it is replaced or moved away, and each
 * folder made is recorded. FNewFiles, FHeld, FWrittenFiles, FMadeDirs and FClearedFolder carry
 * this state across calls until forget clears them. Progress and cancellation reach the caller
 * only through the two installed callbacks.
 */
#include "TFileTree.h"

#include "EAbort.h"
#include "EDstInvalid.h"
#include "ESrcInvalid.h"
#include "SetupCommon.h"
#include "TInstallLog.h"
#include "core/Common.h"
#include "platform/TTreeRemoval.h"
#include "settings/TIniFiler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <filesystem>
#include <ranges>
#include <system_error>
#include <unistd.h>

namespace {

const QString cClassName = QStringLiteral("TFileTree");
const QString cDatePattern = QStringLiteral("dd/MM/yyyy hh:mm");

// Minute precision, written as two space-separated words; TDataUpgrade reads the same form back
// from the log.
QString fileDate(const QFileInfo& info)
{
    return info.lastModified().toString(cDatePattern);
}

// Dates are compared to the second: file systems keep them at different precisions, and a copy
// must count as being as new as its source.
qint64 modified(const QFileInfo& info)
{
    return info.lastModified().toSecsSinceEpoch();
}

bool isReadOnly(const QFileInfo& info)
{
    return !(info.permissions() & QFileDevice::WriteOwner);
}

// Compares cleaned absolute paths and requires a separator after the folder, so "/a/bc" is not
// within "/a/b" while "/a/b" itself is. The root already ends in "/" and is used as it stands.
bool isWithin(const QString& path, const QString& folder)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

// Encodes the path as QFile would, so non-ASCII names reach std::filesystem as the same bytes.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Renames over a file that is there; answers the reason it failed, or nothing.
QString moveEntry(const QString& from, const QString& to)
{
    // The error_code overload reports a failure as text instead of throwing, and on POSIX the
    // rename replaces an existing file at to.
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return error ? QString::fromStdString(error.message()) : QString();
}

} // namespace

TFileTree::TFileTree(TInstallLog& log) : FLog(log) {}

void TFileTree::SetProgressHandler(std::function<void(qint64)> handler)
{
    FProgress = std::move(handler);
}

void TFileTree::SetCancelCheck(std::function<bool()> cancelled)
{
    FCancelled = std::move(cancelled);
}

void TFileTree::Init(const QString& installerDir)
{
    // The folder is made only when something is written to it.
    FWindowsDir = TIniFiler::GetWindowsDir();
    // Writability is judged on the deepest existing ancestor, because the folder itself may not
    // exist yet.
    FWindowsWriteable = IsWriteable(Setup::DeepestExistingDir(FWindowsDir));
    FindSource(installerDir);
}

void TFileTree::FindSource(const QString& installerDir)
{
    FSourceRoot = Setup::StripTrailingBackslash(installerDir) + "/vellora";
    if (!QFileInfo(FSourceRoot).isDir())
        throw ESrcInvalid("Unable to locate source directory " + FSourceRoot);
}

void TFileTree::Prepare(const QString& destination, bool toHardDrive)
{
    FDest = QDir::cleanPath(Setup::StripTrailingBackslash(destination));
    // An install to the hard drive copies the whole source, and its User subtree holds the user's
    // files. Otherwise only the User subtree is copied, and every file in it counts as the user's
    // (see isUserFile).
    FSource = toHardDrive ? FSourceRoot : FSourceRoot + "/User";
    FUserPart = toHardDrive ? QStringLiteral("User") : QString();
    // Drops the lists of an earlier Prepare, so a retry after a rejected destination starts fresh.
    forget();
    const QFileInfo source(FSource);
    if (!source.exists())
        throw ESrcInvalid("Unable to locate source directory " + FSource);
    if (!source.isDir())
        throw ESrcInvalid("Not a directory " + FSource);
    // Copying a tree into itself would never end.
    if (isWithin(FDest, FSource))
        throw EDstInvalid("The destination " + FDest + " lies inside the installation source." +
                          "\r\n" + "Please select another destination.");
    FTotalSize = TreeSize(FSource);
    const qint64 free = Setup::FreeSpace(FDest);
    if (free < 0)
        throw EDstInvalid("Invalid destination drive name " + FDest);
    // The whole tree must fit, and a total equal to the free space is also refused. The size is
    // shown in megabytes: 121,870,000 bytes becomes "121.87 megabytes".
    if (FTotalSize >= free)
        throw EDstInvalid("Not enough room in directory " + FDest + "." + "\r\n" +
                          "Installation requires " + Setup::MegabytesText(FTotalSize / 1e6) + "." +
                          "\r\n" + "Please select another destination.");
    // The destination is made before the journal begins in it. If any folder along the way cannot
    // be made, RollBack removes the parents that were made.
    if (!QFileInfo(FDest).isDir()) {
        if (!makeDir(FDest)) {
            RollBack();
            throw EDstInvalid("Unable to create directory " + FDest + "\r\n" +
                              "You do not seem to have privileges to do this.");
        }
        FLog.Log("Installation directory created " + FDest);
    }
    // The lines TInstallJournal::Recover answers for this destination are logged before Begin
    // starts a new journal there.
    for (const QString& line : TInstallJournal::Recover(FDest))
        FLog.Log(line);
    try {
        FJournal.Begin(FDest);
    } catch (...) {
        // When the journal cannot begin, the folders just made are removed and the same exception
        // is rethrown.
        RollBack();
        throw;
    }
}

void TFileTree::CopyAll()
{
    FLog.Log(QString());
    // Marks the Learn folder: during the copy its files are replaced whatever their dates, and
    // afterwards the entries absent from the medium are set aside.
    const QString learn = FDest + "/Data/Learn";
    if (QFileInfo(learn).isDir()) {
        FLog.Log("Clearing files from " + learn);
        FClearedFolder = learn;
    }
    FLog.Log("Copying files from " + FSource + "\r\n" + "to " + FDest);
    // Empty parts stand for the roots of the source and the destination.
    CopyTree(QString(), QString());
    // CopyTree returns quietly on a cancel, so the cancel becomes EAbort here, before the Learn
    // folder is cleared.
    if (cancelled())
        throw EAbort();
    if (!FClearedFolder.isEmpty())
        ClearFolder(FClearedFolder);
}

void TFileTree::CopyTree(QString srcPart, QString dstPart)
{
    srcPart = Setup::StripLeadingBackslash(srcPart);
    dstPart = Setup::StripLeadingBackslash(dstPart);
    const QString srcFolder = srcPart.isEmpty() ? FSource : FSource + "/" + srcPart;
    const QString dstFolder = dstPart.isEmpty() ? FDest : FDest + "/" + dstPart;
    // Inside the cleared folder, a file standing where a folder belongs is set aside first.
    clearIfOtherKind(dstFolder, true);
    if (!QFileInfo(dstFolder).isDir()) {
        QString reason;
        if (!makeDir(dstFolder, &reason))
            throw EVelloraError("Unable to create directory " + dstFolder + "\r\n" + reason);
        FLog.Log("Made dir " + dstFolder);
    }
    if (cancelled())
        return;
    // Sorted by name, so the copy order, and with it the log, is the same on every run.
    const QFileInfoList entries = QDir(srcFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Built as parent + "/" + name, so at the top "" gives "/Data"; the next call strips the
        // leading separator.
        const QString src = srcPart + "/" + entry.fileName();
        const QString dst = dstPart + "/" + entry.fileName();
        if (entry.isDir())
            CopyTree(src, dst);
        else
            CopyFileOver(src, dst, entry.size());
        // Events are processed after each entry so the window repaints and a cancel can be
        // clicked. The loop stops at the first check that finds it.
        QCoreApplication::processEvents();
        if (cancelled())
            return;
    }
}

void TFileTree::CopyFileOver(QString src, QString dst, qint64 size)
{
    const QString srcPath = FSource + "/" + Setup::StripLeadingBackslash(src);
    const QString dstPath = FDest + "/" + Setup::StripLeadingBackslash(dst);
    const QFileInfo source(srcPath);
    if (!source.exists())
        throw EVelloraError(cClassName + ".CopyFileOver.  File not found" + srcPath);
    // A source file whose path contains comctl32, in any letter case, is neither copied nor
    // logged.
    if (srcPath.contains(QStringLiteral("comctl32"), Qt::CaseInsensitive))
        return;
    clearIfOtherKind(dstPath, false);
    const QFileInfo dest(dstPath);
    QString line;
    // The cases are tried in order. A held table stays for the merge, a missing file is new, and a
    // file in the cleared folder is replaced. A user file, or one at least as new as the source to
    // the second, is kept, so an earlier copy with an equal date is left alone. Anything else is
    // overwritten.
    if (FHeld.contains(dstPath)) {
        line = dstPath + "    keep " + fileDate(dest) + " merge " + fileDate(source);
    } else if (!dest.exists()) {
        RecordNewFile(dstPath);
        copyFile(srcPath, dstPath);
        line = dstPath + "    copy " + fileDate(source);
    } else if (isCleared(dstPath)) {
        // A page of the emptied folder is replaced whatever its date, as if it had gone first.
        KeepOld(dstPath);
        copyFile(srcPath, dstPath);
        line = dstPath + "    copy " + fileDate(source);
    } else if (isUserFile(dst) || modified(dest) >= modified(source)) {
        line = dstPath + "    keep " + fileDate(dest) + " skip " + fileDate(source);
    } else {
        // A read-only file is refused rather than made writable, and the exception stops the copy.
        if (isReadOnly(dest)) {
            FLog.Log("Cannot overwrite read only file " + dstPath + ".");
            throw EVelloraError(cClassName + ".CopyFileOver.  Cannot overwrite " +
                                "read only file " + dstPath + ".");
        }
        const QString oldDate = fileDate(dest);
        // The old date is read before the copy changes it. The old file is kept before copyFile,
        // so the journal can restore it.
        KeepOld(dstPath);
        copyFile(srcPath, dstPath);
        line = dstPath + "    overwrite " + oldDate + " with " + fileDate(source);
    }
    FLog.Log(line);
    // Reports the size listed for the source, for kept and held files as well as copied ones.
    if (FProgress)
        FProgress(size);
}

qint64 TFileTree::TreeSize(const QString& folder)
{
    qint64 total = 0;
    // Counts every file in all subfolders, hidden and system files included; folders add nothing.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void TFileTree::ClearFolder(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // Maps each entry to the same relative path under the source. Entries with no counterpart
        // are set aside, folders with one are cleared in turn, and files with one stay, since they
        // were just copied. A symbolic link to a folder is not followed.
        const QFileInfo onMedium(FSource + "/" + QDir(FDest).relativeFilePath(path));
        if (!onMedium.exists())
            SetAside(path);
        else if (entry.isDir() && !entry.isSymLink())
            ClearFolder(path);
    }
}

bool TFileTree::DeleteTree(const QString& folder)
{
    return TTreeRemoval::RemoveTree(folder);
}

void TFileTree::SetAside(const QString& path)
{
    // The journal records the move before it happens, so an interrupted run still knows where the
    // entry went.
    const QString backup = backupPath(path);
    FJournal.RecordKept(path);
    const QString failure = moveEntry(path, backup);
    if (!failure.isEmpty())
        throw EVelloraError(cClassName + ".SetAside.  Unable to move " + path +
                            " aside: " + failure);
}

void TFileTree::KeepOld(const QString& path)
{
    // A file this run created has no earlier state to keep; rollback removes it.
    if (FNewFiles.contains(path))
        return;
    const QString backup = backupPath(path);
    // Kept once, as it was before the run changed it.
    if (QFileInfo::exists(backup))
        return;
    FJournal.RecordKept(path);
    // A second name for the file costs nothing, and the file under it survives the atomic
    // replacement of the first; a copy serves where the file system has no such names.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) != 0 &&
        !Setup::CopyFileAtomic(path, backup))
        throw EVelloraError(cClassName + ".KeepOld.  Unable to keep a copy of " + path);
}

void TFileTree::RecordNewFile(const QString& path)
{
    // Journaled first, then added to the list that KeepOld checks.
    FJournal.RecordNewFile(path);
    FNewFiles << path;
}

void TFileTree::Hold(const QStringList& paths)
{
    // Compared in CopyFileOver against each file's absolute destination path.
    FHeld << paths;
}

void TFileTree::PutInPlace(const QString& made, const QString& path)
{
    // The target's old state is registered before the rename, so a rollback restores or removes
    // it.
    if (QFileInfo::exists(path))
        KeepOld(path);
    else
        RecordNewFile(path);
    const QString failure = moveEntry(made, path);
    if (!failure.isEmpty())
        throw EVelloraError(cClassName + ".PutInPlace.  Unable to replace " + path + ": " +
                            failure);
    FWrittenFiles << path;
}

QString TFileTree::WorkFolder() const
{
    return FJournal.Folder() + "/work";
}

void TFileTree::Commit()
{
    FJournal.Commit();
}

// The record takes back what the copy did; the folders made for the destination before it began
// go last. Anything that cannot go back stays where it was kept, and the log says where.
void TFileTree::RollBack()
{
    for (const QString& line : FJournal.RollBack())
        FLog.Log(line);
    // Made folders are removed deepest first. rmdir removes only empty folders, so a folder still
    // holding files stays.
    for (const QString& dir : std::ranges::reverse_view(FMadeDirs))
        QDir().rmdir(dir);
    forget();
}

void TFileTree::forget()
{
    FClearedFolder.clear();
    FHeld.clear();
    FNewFiles.clear();
    FWrittenFiles.clear();
    FMadeDirs.clear();
}

// Parents are made one by one so each can be taken back.
bool TFileTree::makeDir(const QString& folder, QString* reason)
{
    QStringList missing;
    // Walks up to the first existing ancestor and lists the missing folders parent first: with /x
    // existing, /x/y/z gives /x/y and then /x/y/z.
    for (QString dir = QDir::cleanPath(folder); !QFileInfo(dir).exists();
         dir = QFileInfo(dir).absolutePath())
        missing.prepend(dir);
    for (const QString& dir : std::as_const(missing)) {
        // Each folder is recorded before it is created, so a kill just after the creation still
        // leaves it recorded.
        FJournal.RecordMadeDir(dir);
        std::error_code error;
        std::filesystem::create_directory(fsPath(dir), error);
        if (error) {
            if (reason)
                *reason = QString::fromStdString(error.message());
            return false;
        }
        FMadeDirs << dir;
    }
    // Also catches a file already standing at the folder's path, in which case nothing was made.
    if (QFileInfo(folder).isDir())
        return true;
    if (reason)
        *reason = QStringLiteral("A file of that name is in the way");
    return false;
}

void TFileTree::copyFile(const QString& src, const QString& dst)
{
    // Events run between blocks too, so the window stays alive during a long file and a cancel
    // also stops the file being copied.
    const auto goOn = [this] {
        QCoreApplication::processEvents();
        return !cancelled();
    };
    QString reason;
    if (!Setup::CopyFileAtomic(src, dst, goOn, &reason)) {
        // A failure that happens during a cancel is the cancel itself, reported as EAbort and not
        // as an error.
        if (cancelled())
            throw EAbort();
        FLog.Log("Copy of file " + src + " failed: " + reason + ".");
        throw EVelloraError(cClassName + ".CopyFileOver.  Copy failed " + src + "\r\n" + reason);
    }
    FWrittenFiles << dst;
}

bool TFileTree::cancelled() const
{
    // With no check installed, the copy is never cancelled.
    return FCancelled && FCancelled();
}

bool TFileTree::isUserFile(const QString& dstPart) const
{
    const QString part = Setup::StripLeadingBackslash(dstPart);
    // With no user part, every file counts as the user's, so an existing file is never overwritten
    // because of its date. Otherwise only paths beginning "User/" count.
    return FUserPart.isEmpty() || part.startsWith(FUserPart + "/");
}

bool TFileTree::isCleared(const QString& dstPath) const
{
    return !FClearedFolder.isEmpty() && isWithin(dstPath, FClearedFolder);
}

// In the emptied folder a page may have become a folder of pages, or the other way round.
void TFileTree::clearIfOtherKind(const QString& dstPath, bool folder)
{
    const QFileInfo entry(dstPath);
    const bool isFolder = entry.isDir() && !entry.isSymLink();
    // Acts only inside the cleared folder and never on that folder itself; a symbolic link to a
    // folder counts as a file. A page x whose medium counterpart is now a folder x is set aside
    // before that folder is made.
    if (entry.exists() && isFolder != folder && isCleared(dstPath) && dstPath != FClearedFolder)
        SetAside(dstPath);
}

// The old entries are kept in the run's backup folder in the destination, so keeping one never
// copies it to another disk.
QString TFileTree::backupPath(const QString& path) const
{
    // Makes the backup's parent folders here, so every caller can rename or link into it.
    const QString backup = FJournal.BackupOf(path);
    QDir().mkpath(QFileInfo(backup).absolutePath());
    return backup;
}
