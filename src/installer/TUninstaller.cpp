/*
 * Removes an installation by reading the manifest kept in its destination and deleting what it
 * lists, but only where the path checks allow. Load reads the manifest and must succeed before
 * Uninstall has anything to remove. Uninstall then works in order: the recorded files that keeps
 * does not protect, the shortcut entries, the user folder when asked, the uninstall and
 * user-folder records, the manifest itself, and last the recorded folders, deepest first. keeps
 * decides for files and folders alike. Anything that cannot be removed is added to FFailures as a
 * path or an error message, which each Uninstall call starts empty.
 */
#include "TUninstaller.h"

#include "TFileTree.h"
#include "TInstallLog.h"
#include "TInstallation.h"
#include "TShortcuts.h"
#include "core/EVelloraError.h"
#include "settings/TIniFile.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString cleanPath(const QString& path)
{
    // Relative paths are resolved against the current folder, and "." and ".." are folded away, so
    // later comparisons are plain text comparisons of normalised paths.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isWithin(const QString& path, const QString& folder)
{
    const QString p = cleanPath(path);
    const QString f = cleanPath(folder);
    // The slash keeps a sibling with a longer name out: "/opt/vellora2" is not within
    // "/opt/vellora". The root already ends in a slash.
    return p == f || p.startsWith(f == "/" ? f : f + u'/');
}

bool isStrictlyWithin(const QString& path, const QString& folder)
{
    // The folder itself is excluded, so neither the destination nor a shortcut folder counts as an
    // entry inside it.
    return isWithin(path, folder) && cleanPath(path) != cleanPath(folder);
}

// A settings file left without sections was the installer's own: it goes.
void saveOrRemove(const TIniFile& ini)
{
    if (ini.ReadSections().isEmpty())
        QFile::remove(ini.fileName());
    else
        ini.UpdateFile();
}

} // namespace

// FDest is cleaned once here, so that it matches the cleaned paths built from it as FDest + "/" +
// name.
TUninstaller::TUninstaller(const QString& dest) : FDest(cleanPath(dest)) {}

bool TUninstaller::Load()
{
    FManifest.Load(FDest);
    return !FManifest.IsEmpty();
}

QString TUninstaller::UserFolder() const
{
    const QStringList users = FManifest.Entries(TInstallManifest::mkUser);
    // Only the first recorded user folder counts. An empty result means none was recorded, and
    // keeps then has nothing extra to protect.
    return users.isEmpty() ? QString() : cleanPath(users.first());
}

bool TUninstaller::keeps(const QString& path, bool removeUserFolder) const
{
    // Paths outside the destination, and the destination itself, are kept whatever the manifest
    // lists.
    if (!isStrictlyWithin(path, FDest))
        return true;
    // The log and the uninstaller belong to the installation even inside the user folder.
    const QString clean = cleanPath(path);
    if (clean == FDest + "/" + TInstallLog::cLogFileName ||
        clean == FDest + "/" + TInstallation::cUninstallProgram)
        return false;
    const QString user = UserFolder();
    // With destination /opt/vellora and user folder /opt/vellora/user, the file
    // /opt/vellora/user/notes.txt is kept when removeUserFolder is false and removed when it is
    // true.
    return !removeUserFolder && !user.isEmpty() && isWithin(path, user);
}

void TUninstaller::Uninstall(bool removeUserFolder)
{
    FFailures.clear();
    for (const QString& file : FManifest.Entries(TInstallManifest::mkFile)) {
        if (!keeps(file, removeUserFolder))
            removeFile(file);
    }
    removeLinks();
    const QString user = UserFolder();
    // The tree is deleted only when the user folder lies within the destination and is an existing
    // folder. If the deletion fails, the folder is recorded as a failure.
    if (removeUserFolder && !user.isEmpty() && isWithin(user, FDest) && QFileInfo(user).isDir() &&
        !TFileTree::DeleteTree(user))
        FFailures << user;
    try {
        // An error here is recorded as a message and does not stop the run, so the manifest and
        // the folders are still removed.
        removeRegistration(removeUserFolder);
    } catch (const EVelloraError& e) {
        FFailures << e.message();
    }
    // The manifest goes before the folders, so the destination can be empty by the time its own
    // turn comes.
    removeFile(FDest + "/" + TInstallManifest::cFileName);

    // Deepest first, and only when nothing of the user's is left in them; the folders made to
    // hold the destination go too once they are empty.
    QStringList dirs = FManifest.Entries(TInstallManifest::mkDir);
    // A child path is always longer than its parent's, so sorting longest first tries /a/b/c
    // before /a/b.
    std::sort(dirs.begin(), dirs.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& dir : std::as_const(dirs)) {
        // A folder that holds the destination, such as /opt for /opt/vellora, is also tried. rmdir
        // removes only empty folders, and a folder left standing is not counted as a failure.
        const bool madeForDest = isWithin(FDest, dir);
        if (madeForDest || !keeps(dir, removeUserFolder))
            QDir().rmdir(dir);
    }
}

void TUninstaller::removeFile(const QString& path)
{
    // A file that is already gone is not a failure.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        FFailures << path;
}

void TUninstaller::removeLinks()
{
    const QStringList folders = TShortcuts::ShortcutFolders();
    for (const QString& link : FManifest.Entries(TInstallManifest::mkLink)) {
        // A link is removed only when it is a desktop entry lying strictly inside one of the
        // shortcut folders.
        const bool ours = link.endsWith(QStringLiteral(".desktop")) &&
                          std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
                              return isStrictlyWithin(link, folder);
                          });
        if (ours)
            removeFile(link);
    }
    // Both program groups are tried, because the manifest does not say which one was used. rmdir
    // leaves a group that still holds entries. The all-users group is empty when it cannot be
    // written, and is then skipped.
    for (const QString& group :
         {TShortcuts::ProgramsFolder(false), TShortcuts::ProgramsFolder(true)})
        if (!group.isEmpty())
            QDir().rmdir(group);
}

// The record of the user folder stays while the folder does: a new installation finds it again.
void TUninstaller::removeRegistration(bool removeUserFolder)
{
    const QString windowsDir = TIniFiler::GetWindowsDir();
    TIniFile registry(windowsDir + "/" + TInstallation::cRegistryFile);
    const QString command =
        registry.ReadString(TInstallation::cUninstallKey, "UninstallString", QString());
    // The uninstall record is erased only when its command names this destination, so the record
    // of another installation stays.
    if (command == TInstallation::UninstallCommand(FDest)) {
        registry.EraseSection(TInstallation::cUninstallKey);
        saveOrRemove(registry);
    }
    if (!removeUserFolder)
        return;
    TIniFile ini(TIniFiler::GetIniFilePath());
    const QString recorded = ini.ReadString("PATHS", "User", QString());
    // The recorded path is cleaned before it is compared with UserFolder, which is already
    // cleaned. The section goes only when it names this installation's user folder.
    if (!recorded.isEmpty() && cleanPath(recorded) == UserFolder()) {
        ini.EraseSection("PATHS");
        saveOrRemove(ini);
    }
}
