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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

class InstallationTest : public InstallFixture
{
protected:
    static QString desktopEntry() { return TShortcuts::DesktopFolder() + "/Vellora.desktop"; }
    static QString groupFolder() { return TShortcuts::ProgramsFolder(false); }
    static QString registryCommand()
    {
        return TIniFile(TIniFiler::GetWindowsDir() + "/registry.ini")
            .ReadString(TInstallation::cUninstallKey, "UninstallString", QString());
    }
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
    EXPECT_EQ(registryCommand(), "\"" + dest() + "/uninstall\" \"" + dest() + "\"");
    for (const char* program : {"/vellora", "/uninstall"})
        EXPECT_TRUE(QFileInfo(dest() + program).permissions() & QFileDevice::ExeOwner) << program;
    const QString entry = QString::fromUtf8(readFile(desktopEntry()));
    EXPECT_TRUE(entry.contains("\nExec=\"" + dest() + "/vellora\"\n")) << entry.toStdString();
    // The shared menu folder of the fixture is writable, so all users get the program group.
    const QString shared = TShortcuts::ProgramsFolder(true);
    EXPECT_TRUE(shared.startsWith(temp()));
    EXPECT_EQ(QDir(shared).entryList(QDir::Files, QDir::Name),
              (QStringList{"Read Me.desktop", "Vellora Help.desktop", "Vellora Manual.desktop",
                           "Vellora.desktop"}));
    // Every entry opens a file that was installed.
    for (const QString& name : QDir(shared).entryList(QDir::Files)) {
        const QStringList lines = QString::fromUtf8(readFile(shared + "/" + name)).split('\n');
        const QStringList url = lines.filter(QRegularExpression("^URL=file://"));
        const QString target =
            url.isEmpty() ? dest() + "/vellora" : QUrl(url.first().mid(4)).toLocalFile();
        EXPECT_TRUE(QFileInfo::exists(target))
            << name.toStdString() << " opens " << target.toStdString();
    }
    const QStringList log = logFileLines();
    EXPECT_TRUE(log.first().startsWith("Vellora 1.00 install log "));
    EXPECT_TRUE(log.contains("Finished successfully"));
    EXPECT_FALSE(log.contains("WARNING! Vellora 1.00 installation has failed or aborted"));
}

TEST_F(InstallationTest, RunFromMediumCopiesOnlyTheUserFolder)
{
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

// A cancelled or failed installation leaves no program that looks installed: no shortcuts, no
// uninstall entry, no record of the user folder, the files it copied taken back, and a log
// that says so.
TEST_F(InstallationTest, CancelledOrFailedInstallationLeavesNothingThatLooksInstalled)
{
    const QString locked = dest() + "/readme.txt";
    struct Case
    {
        const char* what;
        bool cancel;
    };
    for (const Case c : {Case{"cancelled", true}, Case{"failed", false}}) {
        SCOPED_TRACE(c.what);
        FInstallation = std::make_unique<TInstallation>();
        FInstallation->Initialise(installerDir());
        QDir(dest()).removeRecursively();
        int handled = 0;
        FInstallation->FileTree().SetProgressHandler([&](qint64) { ++handled; });
        if (c.cancel) {
            FInstallation->FileTree().SetCancelCheck([&] { return handled >= 3; });
        } else {
            writeDated(locked, "old", mediumDate().addDays(-1));
            QFile::setPermissions(locked, QFileDevice::ReadOwner);
        }
        EXPECT_THROW(FInstallation->Install(dest(), true), EVelloraError);
        FInstallation->Finish(c.cancel, true, true);

        EXPECT_GE(handled, 3);
        EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
        EXPECT_FALSE(QFileInfo::exists(groupFolder()));
        EXPECT_TRUE(registryCommand().isEmpty());
        EXPECT_TRUE(recordedUser().isEmpty());
        QStringList left = QDir(dest()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        left.removeAll("readme.txt");
        EXPECT_EQ(left, QStringList{"install.log"});
        EXPECT_EQ(logFileLines()
                      .filter("WARNING! Vellora 1.00 installation has failed or aborted")
                      .size(),
                  1);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(InstallationTest, CancelBeforeInstallingWritesNoLog)
{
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
        writeFile(dest() + "/my notes.txt", "mine");
        writeFile(dest() + "/User/UserData/my image.jpg", "mine");

        TUninstaller uninstaller(dest());
        ASSERT_TRUE(uninstaller.Load());
        EXPECT_EQ(uninstaller.UserFolder(), dest() + "/User");
        uninstaller.Uninstall(removeUser);

        EXPECT_TRUE(uninstaller.Failures().isEmpty())
            << uninstaller.Failures().join(", ").toStdString();
        EXPECT_EQ(QDir(dest()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  removeUser ? QStringList{"my notes.txt"} : QStringList({"User", "my notes.txt"}));
        EXPECT_EQ(QFileInfo::exists(dest() + "/User/UserData/my image.jpg"), !removeUser);
        EXPECT_EQ(QFileInfo::exists(dest() + "/User/userprofile.ini"), !removeUser);
        EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
        EXPECT_FALSE(QFileInfo::exists(groupFolder()));
        EXPECT_TRUE(registryCommand().isEmpty());
        EXPECT_EQ(recordedUser().isEmpty(), removeUser);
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
    manifest.Add(TInstallManifest::mkFile,
                 {outside, dest() + "/../precious.txt", dest() + "/vellora", dest()});
    manifest.Add(TInstallManifest::mkLink, outsideLink);
    manifest.Add(TInstallManifest::mkUser, temp());
    manifest.Save(dest());

    TUninstaller uninstaller(dest());
    ASSERT_TRUE(uninstaller.Load());
    uninstaller.Uninstall(true);

    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_EQ(readFile(outsideLink), "keep");
    EXPECT_FALSE(QFileInfo::exists(dest() + "/vellora"));
}

} // namespace
