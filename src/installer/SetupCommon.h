#pragma once

#include <QString>

#include <functional>

// The installer's own helpers. The name and path checks follow the program's, except that an
// empty name, and so an empty path component, is invalid here.
namespace Setup {

bool CheckValidFileName(const QString& name);
// Every component of the path is a valid, non-empty name; with update the path is replaced by
// the same path with each component trimmed of spaces, when it is valid.
bool CheckValidPath(QString& path, bool update);

// Remove every trailing or leading path separator.
QString StripTrailingBackslash(const QString& path);
QString StripLeadingBackslash(const QString& path);

// A destination completed by the installer's rules: "Vellora" is added unless the path names it
// already (in any letter case), and for a user folder "User" is added unless the path ends in
// that folder.
QString CompleteDestination(const QString& path, bool toHardDrive);

QString FormatReal(double value, int decimals);
// A size as every text of the installer gives it: "121.87 megabytes".
QString MegabytesText(double megabytes);
// One argument of a shell command line: it stays one argument, whatever it holds, and nothing in
// it is expanded.
QString ShellQuote(const QString& argument);

// The deepest directory along an absolute path that exists (at worst the root).
QString DeepestExistingDir(const QString& path);
// Bytes free on the file system the path would be created on; -1 when that cannot be told.
qint64 FreeSpace(const QString& path);

// Removes every file and folder inside folder, keeping the folder.
void EmptyFolder(const QString& folder);

// The name a file is copied under before it is renamed into place: beside it, hidden, and always
// the same, so that what a killed copy left is found again.
QString PartName(const QString& path);

// Copies src over dst through a new file (PartName) renamed into place, so dst is either the old
// file or a whole copy. The copy gets the source's date and permissions, always writable by its
// owner. goOn is asked between blocks of a long file; false abandons the copy. A failed copy
// answers false with the reason in error (such as "No space left on device").
bool CopyFileAtomic(const QString& src, const QString& dst, const std::function<bool()>& goOn = {},
                    QString* error = nullptr);

// Points the user profile in userFolder at dataFolder; false when there is no profile. Raises
// EVelloraError when the profile cannot be written.
bool SetProfileDataPath(const QString& userFolder, const QString& dataFolder);

// The system library upgrade the installer once offered does not exist on this platform: the
// answer is always "no upgrade file" (3).
enum TUpgradeResult
{
    urDone = 1,
    urRestart = 2,
    urNoUpgradeFile = 3,
    urCopyFailed = 4
};
int UpgradeComCtl(const QString& installerDir);

} // namespace Setup
