/*
 * Drives one installation through TFileTree and TInstallLog. Initialise finds the medium and takes
 * back any killed run recorded under the ini's User path. Install prepares the destination, sets
 * the old log aside, opens a new log, copies, finishes the data upgrade and writes the profile and
 * the ini, all inside one try. Any failure there discards the log and rolls the file tree back
 * before the exception is raised again. Only when every step passes is the tree committed and
 * FInstalled set, and Finish needs that before it makes shortcuts and the uninstall record.
 */
#include "TInstallation.h"

#include "EAbort.h"
#include "EDstInvalid.h"
#include "SetupCommon.h"
#include "TDataUpgrade.h"
#include "TInstallJournal.h"
#include "TInstallManifest.h"
#include "TShortcuts.h"
#include "core/Vocabulary.h"
#include "settings/TIniFile.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>

TInstallation::TInstallation() : FFileTree(FLog) {}

void TInstallation::Initialise(const QString& installerDir)
{
    FFileTree.Init(installerDir);
    RecoverLastInstallation();
}

// The installation recorded last is put right before anything else, wherever the user then
// chooses to install: the user folder, and the folder of the program around it.
void TInstallation::RecoverLastInstallation()
{
    const QString user =
        TIniFile(TIniFiler::GetIniFilePath())
            .ReadString(QStringLiteral("PATHS"), QStringLiteral("User"), QString());
    if (user.isEmpty() || !QDir::isAbsolutePath(user))
        return;
    // Both the user folder and its parent are searched, because a hard-drive install keeps User
    // below its destination: /opt/app/User leads to /opt/app/User and /opt/app.
    for (const QString& folder : {user, QFileInfo(QDir::cleanPath(user)).absolutePath()})
        for (const QString& line : TInstallJournal::Recover(folder))
            FLog.Log(line);
}

void TInstallation::Install(const QString& destination, bool toHardDrive,
                            const std::function<void()>& beforeCopy)
{
    FToHardDrive = toHardDrive;
    FInstalled = false;
    // Prepare runs before the try, so an exception from it reaches the caller without RollBack.
    FFileTree.Prepare(destination, toHardDrive);
    try {
        // The data is looked at while the log of the installation that was there is in place.
        TDataUpgrade data(FFileTree, FLog);
        // The data is prepared only for a hard-drive install, from the destination's Data folder
        // and the medium's.
        if (toHardDrive)
            data.Prepare(DataFolder(), FFileTree.SourceRoot() + "/Data");
        // That log comes back if this installation does not finish.
        const QString oldLog = FFileTree.Dest() + "/" + TInstallLog::cLogFileName;
        if (QFileInfo::exists(oldLog))
            FFileTree.SetAside(oldLog);
        // The new log is recorded as new whether or not an old one existed. Undo goes last-first,
        // so a rollback removes the new log and then renames the set-aside old one back.
        FFileTree.RecordNewFile(oldLog);
        // Opening the log writes the lines gathered so far, recovery lines included, into it.
        FLog.OpenLog(FFileTree.Dest());
        if (beforeCopy)
            beforeCopy();
        FFileTree.CopyAll();
        data.Finish();
        UpdateUserProfile();
        WriteWindowsIni();
        CheckComCtl();
    } catch (...) {
        // Logged before DiscardLog, so this line is kept only in memory, in Lines().
        FLog.Log("The files and folders copied by this installation have been removed.");
        FLog.DiscardLog();
        FFileTree.RollBack();
        throw;
    }
    // Commit lies outside the try: once every step has passed, nothing is taken back.
    FFileTree.Commit();
    FInstalled = true;
}

QString TInstallation::UserFolder() const
{
    // From the medium, the destination is the user folder itself; on the hard drive, User lies
    // beneath it.
    return FToHardDrive ? FFileTree.Dest() + "/User" : FFileTree.Dest();
}

QString TInstallation::DataFolder() const
{
    return (FToHardDrive ? FFileTree.Dest() : FFileTree.SourceRoot()) + "/Data";
}

QString TInstallation::TargetFolder() const
{
    return FToHardDrive ? FFileTree.Dest() : FFileTree.SourceRoot();
}

void TInstallation::UpdateUserProfile()
{
    const QString profile = UserFolder() + "/" + cUserProfile;
    if (!QFileInfo::exists(profile)) {
        FLog.Log("Unable to find the user profile file \r\n" + profile);
        return;
    }
    FLog.Log(QString());
    // The profile is kept before it is rewritten, so a rollback brings back the old one.
    FFileTree.KeepOld(profile);
    try {
        Setup::SetProfileDataPath(UserFolder(), DataFolder());
    } catch (const EVelloraError& e) {
        FLog.Log("Could not modify user configuration file: " + e.message());
        // Raised again so that Install's catch rolls the run back.
        throw EVelloraError("Could not modify user configuration file\r\n" + e.message());
    }
}

void TInstallation::WriteWindowsIni()
{
    const QString windowsDir = FFileTree.WindowsDir();
    if (windowsDir.isEmpty())
        return;
    QDir().mkpath(windowsDir);
    TIniFile ini(TIniFiler::GetIniFilePath());
    // The whole PATHS section is erased, so only the new User entry remains in it.
    ini.EraseSection(QStringLiteral("PATHS"));
    ini.WriteString(QStringLiteral("PATHS"), QStringLiteral("User"), UserFolder());
    ini.UpdateFile();
    FLog.Log(QString());
    FLog.Log("Created vellora.ini file in " + windowsDir + "\r\n" + "User = " + UserFolder());
}

// The old system library check concerned one family of systems only; nothing on this platform
// needs it.
void TInstallation::CheckComCtl() {}

void TInstallation::Finish(bool cancelled, bool addIcon, bool allUsers)
{
    // A cancel after a successful Install still skips the shortcuts and the uninstall entry, and
    // closes the log with the failure ending.
    const bool complete = FInstalled && !cancelled;
    if (complete && FFileTree.WindowsWriteable()) {
        TShortcuts shortcuts(FLog);
        const QStringList links = shortcuts.CreateShortcuts(TargetFolder(), addIcon, allUsers);
        try {
            RegisterUninstall(links);
        } catch (const EVelloraError& e) {
            // A failure to register is logged but not raised; the shortcuts already made stay.
            FLog.Log("Unable to register the uninstaller: " + e.message());
        }
    }
    FLog.CloseLog(complete);
}

// The record of what was made joins that of an earlier installation in the same place, so the
// uninstaller also finds what only the earlier one made.
void TInstallation::RegisterUninstall(const QStringList& links)
{
    const QString dest = FFileTree.Dest();
    const QString program = dest + "/" + cUninstallProgram;
    // Without the uninstall program in place, neither the record nor the registry entry is
    // written.
    if (!Setup::CopyFileAtomic(FFileTree.SourceRoot() + "/" + cUninstallProgram, program)) {
        FLog.Log("Unable to copy the uninstall program to " + program);
        return;
    }
    TInstallManifest manifest;
    // Loading first merges this run's entries into the earlier record, and Add drops the pairs
    // already there.
    manifest.Load(dest);
    manifest.Add(TInstallManifest::mkUser, UserFolder());
    manifest.Add(TInstallManifest::mkDir, FFileTree.MadeDirs());
    manifest.Add(TInstallManifest::mkFile, FFileTree.WrittenFiles());
    // The log and the uninstall program are listed by name, so the uninstaller removes them too.
    manifest.Add(TInstallManifest::mkFile, {FLog.FileName(), program});
    manifest.Add(TInstallManifest::mkLink, links);
    manifest.Save(dest);

    TIniFile registry(FFileTree.WindowsDir() + "/" + cRegistryFile);
    // Erasing the section drops any value an earlier entry left.
    registry.EraseSection(cUninstallKey);
    registry.WriteString(cUninstallKey, "DisplayName", "Vellora");
    registry.WriteString(cUninstallKey, "Publisher", "Kestrane Pty Ltd");
    registry.WriteString(cUninstallKey, "URLInfoAbout", "https://www.kestrane.com.au/vellora");
    registry.WriteString(cUninstallKey, "UninstallString", UninstallCommand(dest));
    registry.UpdateFile();
}

QString TInstallation::UninstallCommand(const QString& dest)
{
    // Each part is quoted on its own: the program path, then the destination as its one argument.
    return Setup::ShellQuote(dest + "/" + cUninstallProgram) + " " + Setup::ShellQuote(dest);
}
