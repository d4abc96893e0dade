/*
 * Drives the installer end to end inside the fixture's temporary folders, checking what each run
 * leaves on disk: files, desktop entries, the log and the recorded settings. A test usually calls
 * Install on FInstallation and then Finish, whose first flag tells it whether the run was
 * cancelled; Install's second argument picks a full hard-drive installation over copying only the
 * user folder. An uninstaller is built on a folder and must Load its record before Uninstall. The
 * helpers read the recorded uninstall command and user folder back, so tests can compare them
 * before and after a run. Tests that need a clean start replace FInstallation with a new,
 * initialised one.
 */
#include "InstallFixture.h"
#include "TestFiles.h"
#include "installer/EAbort.h"
#include "installer/TInstallManifest.h"
#include "installer/TShortcuts.h"
#include "installer/TUninstaller.h"
#include "settings/TIniFile.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InstallationTest : public InstallFixture
{
protected:
    static QString desktopEntry() { return TShortcuts::DesktopFolder() + "/Vellora.desktop"; }
    static QString groupFolder() { return TShortcuts::ProgramsFolder(false); }
    // Reads an empty string when no uninstall command is recorded, which the uninstall tests take
    // as proof that the entry was removed.
    static QString registryCommand()
    {
        return TIniFile(TIniFiler::GetWindowsDir() + "/registry.ini")
            .ReadString(TInstallation::cUninstallKey, "UninstallString", QString());
    }
    // The user folder recorded in the shared settings file; it reads empty once the uninstaller
    // has removed the user folder.
    static QString recordedUser()
    {
        return TIniFile(TIniFiler::GetIniFilePath()).ReadString("PATHS", "User", QString());
    }
    QStringList logFileLines() const
    {
        return QString::fromUtf8(readFile(dest() + "/install.log")).split('\n');
    }
};

TEST_F(InstallationTest, HardDriveInstallationSetsUpEverything)
{
    FInstallation->Install(dest(), true);
    FInstallation->Finish(false, true, true);

    EXPECT_EQ(recordedUser(), dest() + "/User");
    EXPECT_EQ(TIniFile(dest() + "/User/userprofile.ini").ReadString("PATHS", "Data", QString()),
              dest() + "/Data");
    // Both the uninstaller and the folder are single-quoted, so a shell hands each over as one
    // argument; the shell test below tries a name full of special characters.
    EXPECT_EQ(registryCommand().toStdString(),
              ("'" + dest() + "/uninstall' '" + dest() + "'").toStdString());
    // Both programs must be executable by their owner, or neither the desktop entry nor the
    // uninstall command could start them.
    for (const char* program : {"/vellora", "/uninstall"})
        EXPECT_TRUE(QFileInfo(dest() + program).permissions() & QFileDevice::ExeOwner) << program;
    const QString entry = QString::fromUtf8(readFile(desktopEntry()));
    EXPECT_TRUE(entry.contains("\nExec=\"" + dest() + "/vellora\"\n")) << entry.toStdString();
    // The shared menu folder of the fixture is writable, so all users get the program group.
    const QString shared = TShortcuts::ProgramsFolder(true);
    // The shared menu folder must lie under the fixture's temporary folder, so the test never
    // writes into the real system menu.
    EXPECT_TRUE(shared.startsWith(temp()));
    EXPECT_EQ(QDir(shared).entryList(QDir::Files, QDir::Name),
              (QStringList{"Read Me.desktop", "Vellora Help.desktop", "Vellora Manual.desktop",
                           "Vellora.desktop"}));
    // Every entry passes the desktop's own check and opens, with its icon, a file that was
    // installed.
    QStringList entries{desktopEntry()};
    for (const QString& name : QDir(shared).entryList(QDir::Files))
        entries << shared + "/" + name;
    for (const QString& entry : std::as_const(entries)) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_EQ(desktopFileProblems(entry).toStdString(), "");
        const QString text = QString::fromUtf8(readFile(entry));
        // Documents are opened through xdg-open and programs run directly; either way, group 2 is
        // the quoted path. For example, Exec=xdg-open "/x/readme.txt" captures /x/readme.txt.
        const auto exec = QRegularExpression("\nExec=(xdg-open )?\"([^\"]*)\"\n").match(text);
        ASSERT_TRUE(exec.hasMatch()) << text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(exec.captured(2))) << exec.captured(2).toStdString();
        const auto icon = QRegularExpression("\nIcon=([^\n]*)\n").match(text);
        EXPECT_TRUE(icon.hasMatch() && QFileInfo::exists(icon.captured(1))) << text.toStdString();
    }
    const QStringList log = logFileLines();
    // The first line of the log is its header; later lines are matched whole.
    EXPECT_TRUE(log.first().startsWith("Vellora 1.00 install log "));
    EXPECT_TRUE(log.contains("Finished successfully"));
    EXPECT_FALSE(log.contains("WARNING! Vellora 1.00 installation has failed or aborted"));
}

TEST_F(InstallationTest, RunFromMediumCopiesOnlyTheUserFolder)
{
    // Run from the medium: only the user folder is copied, and both the profile's Data path and
    // the desktop entry point back at the medium's own files.
    const QString userDest = dest() + "/Vellora/User";
    FInstallation->Install(userDest, false);
    FInstallation->Finish(false, true, false);

    EXPECT_TRUE(QFileInfo::exists(userDest + "/UserData/Twain.dat"));
    EXPECT_FALSE(QFileInfo::exists(userDest + "/vellora"));
    EXPECT_EQ(TIniFile(userDest + "/userprofile.ini").ReadString("PATHS", "Data", QString()),
              sourceRoot() + "/Data");
    EXPECT_EQ(recordedUser(), userDest);
    EXPECT_TRUE(QString::fromUtf8(readFile(desktopEntry()))
                    .contains("\nExec=\"" + sourceRoot() + "/vellora\"\n"));
}

// A cancelled or failed installation leaves everything as it was before it began: a new
// folder and its log go, and a re-installation that stops half way leaves the installation
// that was there whole, its tutorial pages and log included.
TEST_F(InstallationTest, CancelledOrFailedInstallationLeavesEverythingAsItWas)
{
    // Dated a day older than the medium's copy, so the installer sets out to replace it, and made
    // read-only below so that the replacement fails.
    const QString locked = dest() + "/readme.txt";
    struct Case
    {
        const char* what;
        bool reinstall;
        bool cancel;
    };
    const Case cases[] = {{"new, cancelled", false, true},
                          {"new, failed", false, false},
                          {"re-installed, cancelled", true, true},
                          {"re-installed, failed", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no installation folder and no settings folder, so one case's
        // leftovers cannot hide another's.
        QDir(dest()).removeRecursively();
        QDir(TIniFiler::GetWindowsDir()).removeRecursively();
        if (c.reinstall) {
            installAgain(dest(), true);
            // A page the new release does not ship, which a rolled-back re-installation must also
            // keep.
            writeFile(dest() + "/Data/Learn/Retired page.htm", "an older release's page");
            // Makes the medium differ from what is installed, so the re-installation has files to
            // replace before it stops.
            updateMedium();
        }
        if (!c.cancel) {
            writeDated(locked, "old", mediumDate().addDays(-1));
            QFile::setPermissions(locked, QFileDevice::ReadOwner);
        }
        // A snapshot of the whole folder, which must match exactly once the run has been rolled
        // back.
        const std::string before = snapshot(dest());
        const QString commandBefore = registryCommand();
        const QString userBefore = recordedUser();
        const bool entryBefore = QFileInfo::exists(desktopEntry());

        // A fresh installer for each case, so neither a log nor handlers from the previous case
        // carry over.
        FInstallation = std::make_unique<TInstallation>();
        FInstallation->Initialise(installerDir());
        int handled = 0;
        // Counts files as the copy reports them; in the cancelled cases the cancel check fires
        // once four have been handled, so the copy stops part way through.
        FInstallation->FileTree().SetProgressHandler([&](qint64) { ++handled; });
        if (c.cancel)
            FInstallation->FileTree().SetCancelCheck([&] { return handled >= 4; });
        // Both a cancel and the locked file end in an exception from Install; Finish is still
        // called and must undo everything.
        EXPECT_THROW(FInstallation->Install(dest(), true), EVelloraError);
        FInstallation->Finish(c.cancel, true, true);

        // Shows the copy had really begun before it stopped, so the rollback had work to undo.
        EXPECT_GE(handled, 4);
        EXPECT_EQ(snapshot(dest()), before);
        // The folder remains if it existed before, or if the locked file was written into it; only
        // a new installation that is cancelled leaves no folder.
        EXPECT_EQ(QFileInfo::exists(dest()), c.reinstall || !c.cancel);
        EXPECT_EQ(QFileInfo::exists(desktopEntry()), entryBefore);
        EXPECT_EQ(registryCommand().toStdString(), commandBefore.toStdString());
        EXPECT_EQ(recordedUser().toStdString(), userBefore.toStdString());
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A re-installation killed after any file leaves an installation that still starts: every file
// whole, the old release's or the new one's, and the user's profile untouched.
TEST_F(InstallationTest, AKilledReinstallationLeavesEveryFileWhole)
{
    // In the tutorial pages, in the user folder, and among the last program files.
    for (const int killAt : {1, 2, 4, 8}) {
        SCOPED_TRACE(killAt);
        QDir(dest()).removeRecursively();
        // Puts back the first release's contents on the medium, since the previous round's
        // updateMedium changed them.
        for (const QString& file : cMediumFiles)
            writeDated(sourceRoot() + "/" + file, file.toUtf8() + " from the medium", mediumDate());
        installAgain(dest(), true);
        // A profile the user has changed, dated like the medium's files, which the re-installation
        // must leave alone.
        writeDated(dest() + "/User/userprofile.ini", "[PATHS]\nData=mine\n", mediumDate());
        updateMedium();
        // The installation runs in a child process so that SIGKILL cuts it off without ending the
        // test; the parent then checks what the killed child left behind.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int handled = 0;
            FInstallation->FileTree().SetProgressHandler([&](qint64) {
                if (++handled == killAt)
                    raise(SIGKILL);
            });
            FInstallation->Install(dest(), true);
            // _exit skips the child's destructors and exit handlers; reaching it means the kill
            // never came, and the WIFSIGNALED check reports that.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (const QString& file : cMediumFiles) {
            // User files and the system-library file are not compared here; the profile is checked
            // on its own below.
            if (file.startsWith("User/") || file.contains("comctl32"))
                continue;
            const QByteArray bytes = readFile(dest() + "/" + file);
            // Each file must be wholly one release's copy or the other's, never a partly written
            // mix.
            EXPECT_TRUE(bytes == file.toUtf8() + " from the medium" ||
                        bytes == file.toUtf8() + " of the next release")
                << file.toStdString() << ": " << bytes.toStdString();
        }
        EXPECT_EQ(readFile(dest() + "/User/userprofile.ini").toStdString(), "[PATHS]\nData=mine\n");
    }
}

// An upgrade or repair replaces the program and its reference data, and never a file of the
// user folder, however old it is: the profile, the groups, the notes and images stay the user's.
TEST_F(InstallationTest, ReinstallingNeverReplacesAFileOfTheUserFolder)
{
    for (const bool toHardDrive : {true, false}) {
        SCOPED_TRACE(toHardDrive ? "on hard drive" : "user folder only");
        QDir(dest()).removeRecursively();
        // In user-folder-only mode the target is the User folder itself, so in both modes the
        // user's files sit at dest()/User.
        const QString target = toHardDrive ? dest() : dest() + "/User";
        const QString user = dest() + "/User";
        installAgain(target, toHardDrive);
        const QString data =
            TIniFile(user + "/userprofile.ini").ReadString("PATHS", "Data", QString());
        // The profile keeps the Data line the installer wrote and adds thirty window sections, so
        // any rewrite or merge by the installer would show.
        QByteArray profile = "[PATHS]\nData=" + data.toUtf8() + "\n";
        for (int i = 0; i < 30; ++i)
            profile +=
                "[Window" + QByteArray::number(i) + "]\nLeft=" + QByteArray::number(i) + "\n";
        // These are dated like the medium, not newer than the next release, so only their being in
        // the user folder keeps them from being replaced.
        writeDated(user + "/userprofile.ini", profile, mediumDate());
        writeDated(user + "/UserData/Twain.dat", "the user's recorded images", mediumDate());
        writeDated(user + "/SpecList/Bats.lst", "1\n2\n", mediumDate());
        updateMedium();

        installAgain(target, toHardDrive);

        EXPECT_EQ(readFile(user + "/userprofile.ini").toStdString(), profile.toStdString());
        EXPECT_EQ(readFile(user + "/UserData/Twain.dat").toStdString(),
                  "the user's recorded images");
        EXPECT_EQ(readFile(user + "/SpecList/Bats.lst").toStdString(), "1\n2\n");
        if (toHardDrive) {
            EXPECT_EQ(readFile(dest() + "/vellora").toStdString(), "vellora of the next release");
            EXPECT_EQ(readFile(dest() + "/Data/Learn/Vellora.htm").toStdString(),
                      "Data/Learn/Vellora.htm of the next release");
        }
    }
}
// The recorded command line, run through a shell, gives the uninstaller exactly the folder it was
// installed in, whatever characters the folder's name holds, and runs nothing else.
TEST_F(InstallationTest, TheUninstallCommandPassesThroughAShellUnchanged)
{
    // The name holds a single quote, both forms of command substitution, double quotes, a
    // backslash, a variable and a desktop field code. Any one left unescaped would change the
    // arguments or create temp()/made.
    const QString folder = temp() + "/it's $(touch made) `touch made` \"q\" \\ $HOME %u";
    FInstallation->Install(folder, true);
    FInstallation->Finish(false, false, false);

    QProcess shell;
    shell.setWorkingDirectory(temp());
    // The command is appended unquoted, so the shell splits it as it would when run; printf then
    // puts each resulting argument on its own line.
    shell.start("sh", {"-c", "printf '%s\\n' " + registryCommand()});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).toStdString(),
              (folder + "/uninstall\n" + folder + "\n").toStdString());
    EXPECT_FALSE(QFileInfo::exists(temp() + "/made"));

    TUninstaller uninstaller(folder);
    ASSERT_TRUE(uninstaller.Load());
    // Also shows that the uninstaller finds its record in a folder with such a name, and it cleans
    // up after the test.
    uninstaller.Uninstall(true);
    EXPECT_TRUE(registryCommand().isEmpty());
}

TEST_F(InstallationTest, CancelBeforeInstallingWritesNoLog)
{
    // Only a log line exists and Install never ran; cancelling now must not create the
    // installation folder just to hold the log.
    FInstallation->Log().Log("Welcome page shown");
    FInstallation->Finish(true, true, true);
    EXPECT_FALSE(QFileInfo::exists(dest()));
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
}

// The uninstaller removes what the installation made and leaves the user's folder, and any
// file of the user's beside the program, unless asked to remove the user folder too.
TEST_F(InstallationTest, UninstallRemovesExactlyWhatWasInstalled)
{
    for (const bool removeUser : {false, true}) {
        SCOPED_TRACE(removeUser ? "removing the user folder" : "keeping the user folder");
        FInstallation = std::make_unique<TInstallation>();
        FInstallation->Initialise(installerDir());
        FInstallation->Install(dest(), true);
        FInstallation->Finish(false, true, false);
        // Files the user added after the installation, named in no record, which the uninstaller
        // must leave where they are.
        writeFile(dest() + "/my notes.txt", "mine");
        writeFile(dest() + "/User/UserData/my image.jpg", "mine");

        TUninstaller uninstaller(dest());
        ASSERT_TRUE(uninstaller.Load());
        EXPECT_EQ(uninstaller.UserFolder(), dest() + "/User");
        uninstaller.Uninstall(removeUser);

        EXPECT_TRUE(uninstaller.Failures().isEmpty())
            << uninstaller.Failures().join(", ").toStdString();
        // Keeping the user folder leaves User and the user's note; removing it leaves only the
        // note.
        EXPECT_EQ(QDir(dest()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  removeUser ? QStringList{"my notes.txt"} : QStringList({"User", "my notes.txt"}));
        EXPECT_EQ(QFileInfo::exists(dest() + "/User/UserData/my image.jpg"), !removeUser);
        EXPECT_EQ(QFileInfo::exists(dest() + "/User/userprofile.ini"), !removeUser);
        EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
        EXPECT_FALSE(QFileInfo::exists(groupFolder()));
        EXPECT_TRUE(registryCommand().isEmpty());
        EXPECT_EQ(recordedUser().isEmpty(), removeUser);
        // Clears the note and the kept user folder, so the next round installs into an empty
        // place.
        QDir(dest()).removeRecursively();
    }
}

TEST_F(InstallationTest, UninstallingAUserFolderInstallationLeavesNoTrace)
{
    const QString userDest = dest() + "/Vellora/User";
    FInstallation->Install(userDest, false);
    FInstallation->Finish(false, true, false);
    TUninstaller uninstaller(userDest);
    ASSERT_TRUE(uninstaller.Load());
    uninstaller.Uninstall(true);
    EXPECT_TRUE(uninstaller.Failures().isEmpty());
    // dest() itself must be gone, so the folders the installation created above the user folder
    // are removed too.
    EXPECT_FALSE(QFileInfo::exists(dest()));
    EXPECT_FALSE(QFileInfo::exists(TIniFiler::GetIniFilePath()));
    EXPECT_FALSE(QFileInfo::exists(TIniFiler::GetWindowsDir() + "/registry.ini"));
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
}

// A record that names files outside the installation (a damaged or crafted record) removes
// none of them.
TEST_F(InstallationTest, UninstallNeverRemovesAnythingOutsideTheInstallation)
{
    const QString outside = temp() + "/precious.txt";
    const QString outsideLink = temp() + "/elsewhere.desktop";
    writeFile(outside, "keep");
    writeFile(outsideLink, "keep");
    writeFile(dest() + "/vellora", "program");
    TInstallManifest manifest;
    // A hand-built record: a file outside, a path that climbs out with .., the installation folder
    // itself, a link outside, and temp() as the user folder. Only dest()/vellora lies inside.
    manifest.Add(TInstallManifest::mkFile,
                 {outside, dest() + "/../precious.txt", dest() + "/vellora", dest()});
    manifest.Add(TInstallManifest::mkLink, outsideLink);
    manifest.Add(TInstallManifest::mkUser, temp());
    manifest.Save(dest());

    TUninstaller uninstaller(dest());
    ASSERT_TRUE(uninstaller.Load());
    // Passing true asks for the user folder to go as well, which here is temp(), the widest target
    // the record names.
    uninstaller.Uninstall(true);

    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_EQ(readFile(outsideLink), "keep");
    // The one genuine entry is removed, which shows the outside paths were refused one by one
    // rather than the whole uninstall being skipped.
    EXPECT_FALSE(QFileInfo::exists(dest() + "/vellora"));
}

} // namespace
