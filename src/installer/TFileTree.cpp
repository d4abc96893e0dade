#include "TFileTree.h"

#include "EAbort.h"
#include "EDstInvalid.h"
#include "ESrcInvalid.h"
#include "SetupCommon.h"
#include "TInstallLog.h"
#include "core/Common.h"
#include "settings/TIniFiler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <ranges>

namespace {

const QString cClassName = QStringLiteral("TFileTree");
const QString cDatePattern = QStringLiteral("dd/MM/yyyy hh:mm");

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

bool isWithin(const QString& path, const QString& folder)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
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
    FSource = toHardDrive ? FSourceRoot : FSourceRoot + "/User";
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
    if (FTotalSize >= free)
        throw EDstInvalid("Not enough room in directory " + FDest + "." + "\r\n" +
                          "Installation requires " + QString::number(FTotalSize / 1024000) +
                          "MBytes." + "\r\n" + "Please select another destination.");
    if (QFileInfo(FDest).isDir())
        return;
    if (!makeDir(FDest))
        throw EDstInvalid("Unable to create directory " + FDest + "\r\n" +
                          "You do not seem to have privileges to do this.");
    FLog.Log("Installation directory created " + FDest);
}

void TFileTree::CopyAll()
{
    FLog.Log(QString());
    const QString learn = FDest + "/Data/Learn";
    if (QFileInfo(learn).isDir()) {
        FLog.Log("Clearing files from " + learn);
        ClearFolder(learn);
    }
    FLog.Log("Copying files from " + FSource + "\r\n" + "to " + FDest);
    CopyTree(QString(), QString());
    if (cancelled())
        throw EAbort();
}

void TFileTree::CopyTree(QString srcPart, QString dstPart)
{
    srcPart = Setup::StripLeadingBackslash(srcPart);
    dstPart = Setup::StripLeadingBackslash(dstPart);
    const QString srcFolder = srcPart.isEmpty() ? FSource : FSource + "/" + srcPart;
    const QString dstFolder = dstPart.isEmpty() ? FDest : FDest + "/" + dstPart;
    if (!QFileInfo(dstFolder).isDir()) {
        if (!makeDir(dstFolder))
            throw EVelloraError("Unable to create directory " + dstFolder);
        FLog.Log("Made dir " + dstFolder);
    }
    if (cancelled())
        return;
    const QFileInfoList entries = QDir(srcFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString src = srcPart + "/" + entry.fileName();
        const QString dst = dstPart + "/" + entry.fileName();
        if (entry.isDir())
            CopyTree(src, dst);
        else
            CopyFileOver(src, dst, entry.size());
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
    if (srcPath.contains(QStringLiteral("comctl32"), Qt::CaseInsensitive))
        return;
    const QFileInfo dest(dstPath);
    QString line;
    if (!dest.exists()) {
        copyFile(srcPath, dstPath);
        FNewFiles << dstPath;
        line = dstPath + "    copy " + fileDate(source);
    } else if (modified(dest) < modified(source)) {
        if (isReadOnly(dest)) {
            FLog.Log("Cannot overwrite read only file " + dstPath + ".");
            throw EVelloraError(cClassName + ".CopyFileOver.  Cannot overwrite " +
                                "read only file " + dstPath + ".");
        }
        copyFile(srcPath, dstPath);
        line = dstPath + "    overwrite " + fileDate(dest) + " with " + fileDate(source);
    } else {
        line = dstPath + "    keep " + fileDate(dest) + " skip " + fileDate(source);
    }
    FLog.Log(line);
    if (FProgress)
        FProgress(size);
}

qint64 TFileTree::TreeSize(const QString& folder)
{
    qint64 total = 0;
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
    Setup::EmptyFolder(folder);
}

bool TFileTree::DeleteTree(const QString& folder)
{
    return QDir(folder).removeRecursively();
}

void TFileTree::RollBack()
{
    for (const QString& file : std::as_const(FNewFiles))
        QFile::remove(file);
    for (const QString& dir : std::ranges::reverse_view(FMadeDirs))
        QDir().rmdir(dir);
    FNewFiles.clear();
    FWrittenFiles.clear();
    FMadeDirs.clear();
}

// Parents are made one by one so each can be taken back.
bool TFileTree::makeDir(const QString& folder)
{
    QStringList missing;
    for (QString dir = QDir::cleanPath(folder); !QFileInfo(dir).exists();
         dir = QFileInfo(dir).absolutePath())
        missing.prepend(dir);
    for (const QString& dir : std::as_const(missing)) {
        if (!QDir().mkdir(dir))
            return false;
        FMadeDirs << dir;
    }
    return QFileInfo(folder).isDir();
}

void TFileTree::copyFile(const QString& src, const QString& dst)
{
    // Events run between blocks too, so the window stays alive during a long file and a cancel
    // also stops the file being copied.
    const auto goOn = [this] {
        QCoreApplication::processEvents();
        return !cancelled();
    };
    if (!Setup::CopyFileAtomic(src, dst, goOn)) {
        if (cancelled())
            throw EAbort();
        FLog.Log("Copy of file " + src + " failed.");
        throw EVelloraError(cClassName + ".CopyFileOver.  Copy failed " + src);
    }
    FWrittenFiles << dst;
}

bool TFileTree::cancelled() const
{
    return FCancelled && FCancelled();
}
