/*
 * Trims and splits user text, checks typed names and paths, and classifies the drive under a path.
 * Parse and btrim feed CheckValidPath, which rebuilds a path component by component. The
 * control-character helpers scan with FindControlChar and write each hit as an escape. The drive
 * questions start from deepestExistingDir, so a path that does not exist yet is judged by its
 * nearest existing ancestor.
 */
#include "Common.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// Drops trailing spaces only; tabs and other white space stay, and btrim runs it before ltrim.
QString trim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString ltrim(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

// The deepest directory along an absolute path that exists (at worst the root).
QString deepestExistingDir(const QString& path)
{
    // Climbs parent by parent: with only /home/u existing, /home/u/new/sub yields /home/u; the
    // root check ends the loop when nothing exists.
    QString dir = QDir::cleanPath(path);
    while (!QFileInfo(dir).isDir() && !QDir(dir).isRoot())
        dir = QFileInfo(dir).absolutePath();
    return dir;
}

} // namespace

QString btrim(const QString& text)
{
    return ltrim(trim(text));
}

QString Parse(QChar delimiter, QString& text)
{
    const qsizetype p = text.indexOf(delimiter);
    if (p < 0) {
        QString token = text;
        text.clear();
        return token;
    }
    const QString token = btrim(text.left(p));
    // The remainder is not trimmed: Parse(',', "a , b,c") gives "a" and leaves " b,c" in text.
    text = text.mid(p + 1);
    return token;
}

bool equals(const QString& text1, const QString& text2)
{
    return btrim(text1).toUpper() == btrim(text2).toUpper();
}

QString FoldForFind(const QString& text)
{
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // An accented letter decomposes into its base letter and the accent, perhaps in steps.
        while (c.decompositionTag() == QChar::Canonical)
            c = c.decomposition().front();
        // toCaseFolded on a single QChar maps to one character, which keeps the folded text the
        // same length: É decomposes to E and an accent, and folds to e.
        folded[i] = c.toCaseFolded();
    }
    return folded;
}

QString InvalidNameMessage(const QString& name)
{
    QStringList chars;
    for (QChar c : cForbiddenNameChars)
        chars << QString(c);
    return "Please enter a valid file name.\r\nThe name you have chosen is not a valid: " + name +
           "\r\n" + "The characters: " + chars.join(u' ') + " are not allowed.";
}

bool CheckValidFileName(const QString& name)
{
    for (QChar c : cForbiddenNameChars) {
        if (name.contains(c))
            return false;
    }
    return true;
}

namespace {
qsizetype FindControlChar(const QString& text, qsizetype from, bool keepLineFeeds)
{
    // Returns the index of the first control character at or after from, or -1; a line feed is
    // skipped only when keepLineFeeds is set.
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (IsControlChar(c) && !(keepLineFeeds && c == u'\n'))
            return i;
    }
    return -1;
}
} // namespace

QString ControlCharProblem(const QString& field, const QString& name)
{
    const qsizetype at = FindControlChar(name, 0, false);
    if (at < 0)
        return QString();
    return QStringLiteral("The %1 \"%2\" holds a control character (%3 at character %4), which "
                          "no name may hold; remove it.")
        .arg(field, ShowControlChars(name),
             QString::fromLatin1(ControlCharEscape(name[at].unicode())))
        .arg(at + 1);
}

QByteArray ControlCharEscape(char16_t c)
{
    static const char hex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
    return QByteArray(escape, sizeof escape);
}

QString ShowControlChars(const QString& text, bool keepLineFeeds)
{
    qsizetype at = FindControlChar(text, 0, keepLineFeeds);
    if (at < 0)
        return text;
    QString shown;
    qsizetype from = 0;
    // Each pass appends the plain run before the hit and then its escape; the tail after the last
    // hit is added after the loop.
    for (; at >= 0; at = FindControlChar(text, from, keepLineFeeds)) {
        shown += QStringView(text).mid(from, at - from);
        shown += QLatin1String(ControlCharEscape(text[at].unicode()));
        from = at + 1;
    }
    shown += QStringView(text).mid(from);
    return shown;
}

// An absolute path keeps its leading "/"; the components follow, separated by "/".
bool CheckValidPath(QString& path, bool update, bool (*validName)(const QString&))
{
    const QString text = btrim(path);
    if (text.isEmpty())
        return false;
    const bool absolute = text.startsWith(u'/');
    QString rest = absolute ? btrim(text.mid(1)) : text;
    QString rebuilt = absolute ? QStringLiteral("/") : QString();
    bool valid = true;
    bool first = true;
    // Stops at the first invalid component, leaving path untouched. Empty components pass the
    // default check, so "a//b" stays "a//b", while " a / b/" becomes "a/b" because the trailing
    // delimiter leaves nothing more to parse.
    while (!rest.isEmpty() && valid) {
        const QString component = btrim(Parse(u'/', rest));
        valid = validName(component);
        if (!first)
            rebuilt += u'/';
        rebuilt += component;
        first = false;
    }
    if (valid && update)
        path = rebuilt;
    return valid;
}

// A uniquely named probe file is used, so a file of the user's in the directory is never
// touched.
bool IsWriteable(const QString& dir)
{
    const QString clean = QDir::cleanPath(dir);
    if (dir.isEmpty() || !QFileInfo(clean).isDir())
        return false;
    // QTemporaryFile replaces the XXXXXX with unique characters and creates a new file under that
    // name.
    QTemporaryFile probe(clean + "/test-XXXXXX.ini");
    if (!probe.open())
        return false;
    const QByteArray entry = "[Paths]\r\nUser=test\r\n";
    const bool written = probe.write(entry) == entry.size() && probe.flush();
    probe.close();
    // remove() runs first, so the probe is deleted even when writing failed; the directory counts
    // as writeable only if both steps worked.
    return probe.remove() && written;
}

TDriveType DriveType(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return dtNone;
    const QStorageInfo storage(deepestExistingDir(path));
    if (!storage.isValid())
        return dtUnknown;
    return FileSystemDriveType(storage.fileSystemType(), storage.device());
}

// Block file systems are fixed disks. ZFS and overlay keep their files on disks without naming
// a device node, so they count as fixed too; memory and kernel file systems are no drive at all.
TDriveType FileSystemDriveType(const QByteArray& fileSystemType, const QByteArray& device)
{
    static const QByteArrayList cdRom{"iso9660", "udf"};
    static const QByteArrayList remote{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    static const QByteArrayList diskWithoutDevice{"zfs", "overlay"};
    // The CD-ROM and remote types are tested before the device: ISO 9660 on /dev/sr0 is dtCDRom,
    // ext4 on /dev/sda1 is dtFixed, tmpfs with device "tmpfs" is dtUnknown.
    if (cdRom.contains(fileSystemType))
        return dtCDRom;
    if (remote.contains(fileSystemType))
        return dtRemote;
    if (device.startsWith("/dev/") || diskWithoutDevice.contains(fileSystemType))
        return dtFixed;
    return dtUnknown;
}

bool IsFixedWriteableDrive(const QString& path)
{
    const TDriveType type = DriveType(path);
    if (type != dtFixed && type != dtRemote)
        return false;
    const QString dir = deepestExistingDir(path);
    const QString root = QStorageInfo(dir).rootPath();
    // canonicalFilePath resolves links, so a directory that resolves to the mount root skips the
    // write probe.
    return QFileInfo(dir).canonicalFilePath() == root || IsWriteable(dir);
}

QString FindWriteableDrive()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Writeability is probed on the nearest existing ancestor of the data folder, yet the data
    // folder itself is returned.
    if (dataHome.isEmpty() || !IsWriteable(deepestExistingDir(dataHome)))
        return QString();
    return dataHome + "/";
}

bool IsLocalDrive(const QString& path)
{
    const TDriveType type = DriveType(path);
    return type == dtFixed || type == dtCDRom;
}
