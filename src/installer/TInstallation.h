#pragma once

#include "TFileTree.h"
#include "TInstallLog.h"

#include <QString>

#include <functional>

// The work of an installation, apart from its windows: copies the files, points the user
// profile at the data, records the user folder in "vellora.ini", and once the user is done
// creates the shortcuts and the uninstall entry. A cancelled or failed run leaves the destination
// as it was before it began: what it made goes, its log included, and what it replaced comes
// back.
class TInstallation
{
public:
    // The section of "registry.ini" that holds the uninstall entry.
    static inline const QString cUninstallKey = QStringLiteral("Uninstall/Vellora");
    static inline const QString cRegistryFile = QStringLiteral("registry.ini");
    static inline const QString cUninstallProgram = QStringLiteral("uninstall");

    TInstallation();

    TInstallLog& Log() { return FLog; }
    TFileTree& FileTree() { return FFileTree; }

    // Raises ESrcInvalid when there is no medium beside the installer. Takes back an earlier run
    // into the installation recorded last that was killed before it ended.
    void Initialise(const QString& installerDir);
    // Copies and sets up; beforeCopy runs once the destination is prepared and the log open.
    // Raises EDstInvalid (another destination may do), ESrcInvalid, EAbort or EVelloraError.
    void Install(const QString& destination, bool toHardDrive,
                 const std::function<void()>& beforeCopy = {});
    void UpdateUserProfile();
    void WriteWindowsIni();
    void CheckComCtl();
    // Ends the run: after a completed installation that was not cancelled, creates the
    // shortcuts and the uninstall entry; then closes the log.
    void Finish(bool cancelled, bool addIcon, bool allUsers);
    void RegisterUninstall(const QStringList& links);
    // The command line that removes the installation in dest, safe to run through a shell.
    static QString UninstallCommand(const QString& dest);

    bool Installed() const { return FInstalled; }
    bool ToHardDrive() const { return FToHardDrive; }
    QString UserFolder() const;
    QString DataFolder() const;
    // The folder the shortcuts open: the installed program, or the medium's.
    QString TargetFolder() const;

private:
    void RecoverLastInstallation();

    TInstallLog FLog;
    TFileTree FFileTree;
    bool FToHardDrive = true;
    bool FInstalled = false;
};
