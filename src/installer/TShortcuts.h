#pragma once

#include <QString>
#include <QStringList>

class TInstallLog;

// The desktop shortcut and the program group, as desktop entry files: "Vellora.desktop" on the
// user's desktop, and the program, help, manual and read-me entries in the menu folder
// "applications/Vellora" of the user's data folder, or of the system's when the program is
// installed for all users and that folder can be written.
class TShortcuts
{
public:
    explicit TShortcuts(TInstallLog& log);

    // Creates the shortcuts to the program in targetFolder; answers the files made.
    QStringList CreateShortcuts(const QString& targetFolder, bool addIcon, bool allUsers);
    // Writes folder + name as an entry that opens target with the icon beside it: a program is
    // started, a document opened. False when the file cannot be written.
    bool CreateLink(const QString& folder, const QString& target, const QString& name);
    static QString DesktopFolder();
    // The program group for one user, or for all users (empty when that cannot be written).
    static QString ProgramsFolder(bool allUsers);
    // The program group can be made for every user of this computer.
    static bool CanServeAllUsers() { return !ProgramsFolder(true).isEmpty(); }
    // The folders a shortcut of ours may lie in.
    static QStringList ShortcutFolders();

    // The text of a desktop entry for target.
    static QByteArray EntryText(const QString& target, const QString& name);

private:
    QString programsFolder(bool allUsers);
    void link(const QString& folder, const QString& target, const QString& name, QStringList& made);

    TInstallLog& FLog;
};
