#include "ChildProcess.h"
#include "InstallFixture.h"
#include "TestFiles.h"
#include "installer/TInstallJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>
#include <map>
#include <sys/wait.h>

namespace {

// Re-installations killed at many points, and what the next run makes of what they left.
class InstallJournalTest : public InstallFixture
{
protected:
    // A release on the medium: the fixture's files and tutorial pages, some of which the next
    // release drops (they are set aside) and some of which it adds.
    void writeRelease(bool next)
    {
        QDir(sourceRoot() + "/Data/Learn").removeRecursively();
        const QDateTime date = next ? mediumDate().addDays(30) : mediumDate();
        const QByteArray tag = next ? " of the next release" : " from the medium";
        for (const QString& file : cMediumFiles)
            writeDated(sourceRoot() + "/" + file, file.toUtf8() + tag, date);
        writeDated(sourceRoot() + "/User/userprofile.ini", "[PATHS]\nData=\n", date);
        for (int page = next ? 4 : 0; page < (next ? 24 : 20); ++page) {
            const QString name = QString("/Data/Learn/Topic %1/page.htm").arg(page);
            writeDated(sourceRoot() + name, name.toUtf8() + tag + QByteArray(200000, 'p'), date);
        }
    }

    std::map<QString, QByteArray> state() const { return treeState(dest()); }
    QStringList backups() const { return InstallFixture::backups(dest()); }

    // The older release installed whole, then the newer one on the medium.
    void installOldRelease()
    {
        QDir(dest()).removeRecursively();
        writeRelease(false);
        installAgain(dest(), true);
        writeRelease(true);
    }

    void reinstall()
    {
        FInstallation = std::make_unique<TInstallation>();
        FInstallation->Initialise(installerDir());
        FInstallation->Install(dest(), true);
    }
};

// A re-installation killed anywhere (after any file, or at a moment in the middle of one) is
// taken back by the next start of the installer before it does anything else: the installation
// is then exactly the older one, file for file, or, when the kill came after the run ended,
// exactly the newer one; never a mix, and no backup folder is left.
TEST_F(InstallJournalTest, TheNextRunTakesBackAKilledReinstallationWhole)
{
    installOldRelease();
    const auto oldState = state();
    reinstall();
    const auto newState = state();
    ASSERT_NE(oldState, newState);
    ASSERT_TRUE(backups().isEmpty()) << backups().join(", ").toStdString();

    int asOld = 0;
    int asNew = 0;
    int kills = 0;
    const auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        // The next start of the installer, before any page is shown.
        FInstallation = std::make_unique<TInstallation>();
        FInstallation->Initialise(installerDir());
        const auto now = state();
        EXPECT_TRUE(now == oldState || now == newState);
        EXPECT_TRUE(backups().isEmpty()) << backups().join(", ").toStdString();
        asOld += now == oldState;
        asNew += now == newState;
    };
    // After the first files, in the middle, and after the last one, before the pages the newer
    // release dropped are set aside.
    for (const int killAt : {1, 2, 3, 5, 8, 12, 16, 20, 24, 27, 29, 31}) {
        installOldRelease();
        const int status = RunInChild([&] {
            int handled = 0;
            FInstallation->FileTree().SetProgressHandler([&](qint64) {
                if (++handled == killAt)
                    raise(SIGKILL);
            });
            FInstallation->Install(dest(), true);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        ++kills;
        check("killed after file " + std::to_string(killAt));
    }
    const qint64 wholeUs = TimeWholeRunInChild([&] { installOldRelease(); }, [&] { reinstall(); });
    ASSERT_GT(wholeUs, 0);
    KillAtRandomMoments(
        24, 47, wholeUs, [&] { installOldRelease(); }, [&] { reinstall(); },
        [&](qint64 delay) {
            ++kills;
            check("killed after " + std::to_string(delay) + " us");
        });
    EXPECT_GE(kills, 36);
    EXPECT_GE(asOld, 12);
    std::cout << kills << " kills: " << asOld << " left the older installation, " << asNew
              << " the newer one\n";
}

// A run that ends leaves no backup folder, and removes those that killed runs of an older
// installer left without a record; a folder of the user's that only looks alike stays.
TEST_F(InstallJournalTest, ACompletedRunLeavesNoBackupBehind)
{
    installOldRelease();
    for (const char* leftover : {".vellsetup-backup", ".vellsetup-backup-2"})
        writeFile(dest() + "/" + leftover + "/vellora", "a program of an interrupted run");
    writeFile(dest() + "/.vellsetup-backup-mine/notes.txt", "mine");
    installAgain(dest(), true);
    EXPECT_EQ(backups(), QStringList{".vellsetup-backup-mine"});
    EXPECT_EQ(readFile(dest() + "/vellora"), "vellora of the next release");
}

// A second installer started while a run into the same folder is going leaves that run's
// record alone.
TEST_F(InstallJournalTest, ARunThatIsGoingIsNotTakenBack)
{
    installOldRelease();
    TInstallJournal running;
    running.Begin(dest());
    running.RecordNewFile(dest() + "/vellora");
    const QStringList lines = TInstallJournal::Recover(dest());
    EXPECT_TRUE(QFileInfo::exists(dest() + "/vellora"));
    EXPECT_EQ(backups(), QStringList{".vellsetup-backup"});
    EXPECT_EQ(lines.size(), 1);
    running.Commit();
    EXPECT_TRUE(backups().isEmpty());
}

} // namespace
