/*
 * Helpers for the installer: name and path checks, trimming slashes, completing the destination
 * folder, formatting sizes, shell quoting, measuring free space, emptying folders, copying files
 * so a destination never holds a partial copy, and pointing the user profile at a data folder.
 * CopyFileAtomic writes into a hidden part file beside the destination and renames it only when
 * the copy completes.
 */
#include "SetupCommon.h"

#include "core/Common.h"
#include "core/Vocabulary.h"
#include "platform/TTreeRemoval.h"
#include "settings/TIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <filesystem>
#include <unistd.h>

namespace Setup {

bool CheckValidFileName(const QString& name)
{
    return !name.isEmpty() && ::CheckValidFileName(name);
}

bool CheckValidPath(QString& path, bool update)
{
    return ::CheckValidPath(path, update, CheckValidFileName);
}

QString StripTrailingBackslash(const QString& path)
{
    // Strips trailing '/' despite the name: "/opt/x//" becomes "/opt/x", and "/" becomes empty.
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == u'/')
        --end;
    return path.left(end);
}

QString StripLeadingBackslash(const QString& path)
{
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'/')
        ++start;
    return path.mid(start);
}

QString CompleteDestination(const QString& path, bool toHardDrive)
{
    QString dest = StripTrailingBackslash(path);
    // For example, "/opt" becomes "/opt/Vellora", then "/opt/Vellora/User" when toHardDrive is
    // false.
    if (!dest.contains(QStringLiteral("vellora"), Qt::CaseInsensitive))
        dest += QStringLiteral("/Vellora");
    if (!toHardDrive && QFileInfo(dest).fileName() != QStringLiteral("User"))
        dest += QStringLiteral("/User");
    return dest;
}

QString FormatReal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString MegabytesText(double megabytes)
{
    return FormatReal(megabytes, 2) + " megabytes";
}

QString ShellQuote(const QString& argument)
{
    QString quoted = argument;
    // Each quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString DeepestExistingDir(const QString& path)
{
    QString dir = QDir::cleanPath(path);
    // Climbs to the nearest existing ancestor, stopping at the root, so the volume the path would
    // land on can be measured.
    while (!QFileInfo(dir).isDir() && !QDir(dir).isRoot())
        dir = QFileInfo(dir).absolutePath();
    return dir;
}

qint64 FreeSpace(const QString& path)
{
    // -1 means a relative path or a volume that could not be read.
    if (!QDir::isAbsolutePath(path))
        return -1;
    const QStorageInfo storage(DeepestExistingDir(path));
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void EmptyFolder(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Symlinked folders are removed as links, never followed.
        if (entry.isDir() && !entry.isSymLink())
            TTreeRemoval::RemoveTree(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

QString PartName(const QString& path)
{
    const QFileInfo info(path);
    // "/a/b.dat" gives "/a/.b.dat.vellsetup-part", in the same folder so the final rename stays on
    // one file system.
    return info.path() + "/." + info.fileName() + ".vellsetup-part";
}

bool CopyFileAtomic(const QString& src, const QString& dst, const std::function<bool()>& goOn,
                    QString* error)
{
    constexpr qint64 chunkSize = 1 << 20;
    QFile in(src);
    QFile out(PartName(dst));
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(chunkSize);
        // A false goOn, or an empty read before the end, stops the copy as a failure.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size() && (!goOn || goOn());
    }
    ok = ok && out.flush();
    QString reason = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
    out.close();
    if (ok) {
        const QFileInfo source(src);
        // WriteOwner is added so the installed file can later be overwritten; a failed timestamp
        // reopen is ignored.
        out.setPermissions(source.permissions() | QFileDevice::WriteOwner);
        if (out.open(QIODevice::ReadWrite)) {
            out.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
            out.close();
        }
        std::error_code renamed;
        std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(),
                                QFile::encodeName(dst).toStdString(), renamed);
        ok = !renamed;
        if (renamed)
            reason = QString::fromStdString(renamed.message());
    }
    if (ok)
        return true;
    // On any failure the part file is deleted and the destination is left untouched.
    out.remove();
    if (error)
        *error = reason;
    return false;
}

bool SetProfileDataPath(const QString& userFolder, const QString& dataFolder)
{
    const QString profile = userFolder + "/" + cUserProfile;
    // Returns false without creating a profile when none exists.
    if (!QFileInfo(profile).isFile())
        return false;
    TIniFile ini(profile);
    ini.WriteString(QStringLiteral("PATHS"), QStringLiteral("Data"), dataFolder);
    ini.UpdateFile();
    return true;
}

int UpgradeComCtl(const QString&)
{
    return urNoUpgradeFile;
}

} // namespace Setup
