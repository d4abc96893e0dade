/*
 * Tests of copying the medium's program tree into the destination through the fixture's
 * TInstallation and its TFileTree. Most tests call Prepare on the destination and then CopyAll,
 * then check the copied bytes, the file dates and the lines the run wrote to the log. Others check
 * that Prepare refuses a destination before anything is made, that the progress handler and cancel
 * check stop the walk between or inside entries, and that a kill, a size limit or a full disk
 * leaves an older file whole. Commit and RollBack are called after CopyAll to finish the run or
 * take it back.
 */
#include "FileSizeLimit.h"
#include "InstallFixture.h"
#include "PrivateMounts.h"
#include "TestFiles.h"
#include "installer/EAbort.h"
#include "installer/EDstInvalid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The date format of the copy, overwrite and keep log lines: day, month, year, hours and minutes,
// so seconds play no part in the compared text.
const QString cDatePattern = QStringLiteral("dd/MM/yyyy hh:mm");

class FileTreeTest : public InstallFixture
{
protected:
    // Prepare must come before CopyAll walks the tree; no Commit follows, so a test that needs the
    // run finished calls Commit itself.
    void copyToHardDrive()
    {
        TFileTree& tree = FInstallation->FileTree();
        tree.Prepare(dest(), true);
        tree.CopyAll();
    }
};

// Each medium file is copied with its bytes and its date, and logs exactly one line ending in the
// copy's path, four spaces, "copy" and the medium date.
TEST_F(FileTreeTest, CopiesTheTreeWithDatesAndLogsEachFile)
{
    // The medium's readme is made owner-read-only here, so the last check shows the copy is made
    // writable by its owner anyway.
    QFile::setPermissions(sourceRoot() + "/readme.txt", QFileDevice::ReadOwner);
    copyToHardDrive();
    const QString date = mediumDate().toString(cDatePattern);
    for (const QString& file : InstallFixture::cMediumFiles) {
        const QString copy = dest() + "/" + file;
        // The comctl32 library is on the medium but never copied.
        if (file.contains("comctl32")) {
            EXPECT_FALSE(QFileInfo::exists(copy));
            continue;
        }
        EXPECT_EQ(readFile(copy), readFile(sourceRoot() + "/" + file)) << file.toStdString();
        EXPECT_EQ(QFileInfo(copy).lastModified(), mediumDate()) << file.toStdString();
        EXPECT_EQ(logLinesEndingIn(copy + "    copy " + date).size(), 1) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dest() + "/readme.txt").permissions() & QFileDevice::WriteOwner);
    // TotalSize counts the same bytes TreeSize finds on the medium.
    EXPECT_EQ(FInstallation->FileTree().TotalSize(), TFileTree::TreeSize(sourceRoot()));
    EXPECT_EQ(logLinesEndingIn("Made dir " + dest() + "/Data/Hierarchy").size(), 1);
}

// A file already at the destination is kept when it is as new as the medium's or newer, and
// replaced when it is older.
TEST_F(FileTreeTest, KeepsNewerFilesAndOverwritesOlderOnes)
{
    // A file put at the destination before the copy, the date it is given and whether the copy
    // should replace it.
    struct Case
    {
        const char* file;
        QDateTime destDate;
        bool replaced;
    };
    // A day newer and exactly the medium's date are kept, so equal dates count as new enough; an
    // hour older and a year older are replaced.
    const Case cases[] = {{"readme.txt", mediumDate().addDays(1), false},
                          {"manual.pdf", mediumDate(), false},
                          {"vellora.hlp", mediumDate().addSecs(-3600), true},
                          {"Data/Hierarchy/species.dat", mediumDate().addYears(-1), true}};
    for (const Case& c : cases)
        writeDated(dest() + "/" + c.file, "the user's copy", c.destDate);

    copyToHardDrive();

    const QString srcDate = mediumDate().toString(cDatePattern);
    for (const Case& c : cases) {
        const QString copy = dest() + "/" + c.file;
        const QString oldDate = c.destDate.toString(cDatePattern);
        SCOPED_TRACE(c.file);
        if (c.replaced) {
            EXPECT_EQ(readFile(copy), readFile(sourceRoot() + "/" + c.file));
            EXPECT_EQ(QFileInfo(copy).lastModified(), mediumDate());
            EXPECT_EQ(
                logLinesEndingIn(copy + "    overwrite " + oldDate + " with " + srcDate).size(), 1);
        } else {
            EXPECT_EQ(readFile(copy), "the user's copy");
            EXPECT_EQ(logLinesEndingIn(copy + "    keep " + oldDate + " skip " + srcDate).size(),
                      1);
        }
    }
}

// An older file would be overwritten, but being read-only it makes CopyAll throw; the file keeps
// its bytes and one log line names it.
TEST_F(FileTreeTest, ReadOnlyOlderFileStopsTheCopy)
{
    const QString locked = dest() + "/manual.pdf";
    writeDated(locked, "old manual", mediumDate().addDays(-10));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    try {
        copyToHardDrive();
        FAIL() << "the copy went on over a read-only file";
    } catch (const EVelloraError& e) {
        EXPECT_EQ(e.message(),
                  "TFileTree.CopyFileOver.  Cannot overwrite read only file " + locked + ".");
    }
    EXPECT_EQ(readFile(locked), "old manual");
    // The walk stops at the error, so entries that come after the locked file are not copied.
    EXPECT_EQ(logLinesEndingIn("Cannot overwrite read only file " + locked + ".").size(), 1);
    // Entries after it in the walk were not copied.
    EXPECT_FALSE(QFileInfo::exists(dest() + "/readme.txt"));
}

// Tutorial pages the medium no longer has go; once the run ends nothing of them is left.
TEST_F(FileTreeTest, OldTutorialPagesAreCleared)
{
    // Three leftovers of an older release: a page, a folder of pages, and a folder with the name
    // of a page the medium still has.
    const QString learn = dest() + "/Data/Learn";
    writeFile(learn + "/Retired page.htm", "gone");
    writeFile(learn + "/Old topic/page.htm", "gone");
    // A page that was a folder of pages in the older release.
    writeFile(learn + "/Vellora.htm/page.htm", "gone");

    copyToHardDrive();
    // The check is made after Commit, when the run's record is gone as well.
    FInstallation->FileTree().Commit();

    EXPECT_EQ(QDir(learn).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Vellora.htm"});
    EXPECT_EQ(readFile(learn + "/Vellora.htm"), readFile(sourceRoot() + "/Data/Learn/Vellora.htm"));
    EXPECT_EQ(logLinesEndingIn("Clearing files from " + learn).size(), 1);
    // The destination's top level then holds just the medium's names, so no hidden backup folder
    // of the run is left.
    EXPECT_EQ(QDir(dest()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QDir(sourceRoot()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(FileTreeTest, TooLittleFreeSpaceIsRefusedBeforeAnythingIsMade)
{
    // A sparse file makes the medium larger than the free space without using it.
    const qint64 free = QStorageInfo(temp()).bytesAvailable();
    // The file is only resized, never written, so the medium counts as larger than the free space
    // without filling the disk.
    QFile huge(sourceRoot() + "/Data/huge.dat");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One MiB (1 << 20, that is 1048576 bytes) more than the free space.
    ASSERT_TRUE(huge.resize(free + (1 << 20)));
    huge.close();
    const qint64 total = TFileTree::TreeSize(sourceRoot());

    try {
        FInstallation->FileTree().Prepare(dest(), true);
        FAIL() << "a destination without room was accepted";
    } catch (const EDstInvalid& e) {
        // The size is given in millions of bytes with two decimals: a total of 1500000 bytes reads
        // "1.50".
        EXPECT_EQ(e.message().toStdString(),
                  ("Not enough room in directory " + dest() + ".\r\n" + "Installation requires " +
                   QString::number(total / 1e6, 'f', 2) +
                   " megabytes.\r\nPlease select another destination.")
                      .toStdString());
    }
    // The refusal comes before the destination folder is made.
    EXPECT_FALSE(QFileInfo::exists(dest()));
}

// A folder that cannot be made is named with the reason.
TEST_F(FileTreeTest, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // A plain file named Data stands where the medium has a folder, so the folder cannot be made.
    writeFile(dest() + "/Data", "a file where the medium has a folder");
    try {
        copyToHardDrive();
        FAIL() << "the copy went on without its folder";
    } catch (const EVelloraError& e) {
        EXPECT_EQ(e.message().toStdString(), ("Unable to create directory " + dest() + "/Data\r\n" +
                                              "A file of that name is in the way")
                                                 .toStdString());
    }
}

TEST_F(FileTreeTest, DestinationInsideTheSourceIsRefused)
{
    EXPECT_THROW(FInstallation->FileTree().Prepare(sourceRoot() + "/Data/again", true),
                 EDstInvalid);
}

// The handler counts entries as they are handled; the cancel check answers yes once two are
// handled, so CopyAll throws EAbort and the count stays at 2, which shows the check is asked
// before the next entry is handled.
TEST_F(FileTreeTest, CancelStopsAtTheNextEntry)
{
    int handled = 0;
    TFileTree& tree = FInstallation->FileTree();
    tree.SetProgressHandler([&](qint64) { ++handled; });
    tree.SetCancelCheck([&] { return handled >= 2; });
    tree.Prepare(dest(), true);
    EXPECT_THROW(tree.CopyAll(), EAbort);
    EXPECT_EQ(handled, 2);
}

// A long file is cancelled in the middle: it is abandoned, not left cut off.
TEST_F(FileTreeTest, CancelInsideALongFileAbandonsIt)
{
    // The medium holds only one file of 3 MiB (3 << 20 bytes), and the cancel check answers yes on
    // its second call.
    QDir(sourceRoot()).removeRecursively();
    writeFile(sourceRoot() + "/big.dat", QByteArray(3 << 20, 'x'));
    int asked = 0;
    TFileTree& tree = FInstallation->FileTree();
    tree.SetCancelCheck([&] { return ++asked >= 2; });
    tree.Prepare(dest(), true);
    EXPECT_THROW(tree.CopyAll(), EAbort);
    // Only the run's record is left until the run is taken back.
    EXPECT_EQ(QDir(dest()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".vellsetup-backup"});
    // RollBack removes the run's record too, leaving the destination empty.
    tree.RollBack();
    EXPECT_TRUE(
        QDir(dest()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The installer killed in the middle of replacing a file leaves the old file whole.
TEST_F(FileTreeTest, KillDuringACopyLeavesTheOldFile)
{
    // The installer runs in a forked child that kills itself on the second cancel check, so the
    // file copy stops with no cleanup of its own; the parent only checks that the child died by a
    // signal and that the older file's bytes are untouched.
    QDir(sourceRoot()).removeRecursively();
    writeDated(sourceRoot() + "/big.dat", QByteArray(3 << 20, 'n'), mediumDate());
    writeDated(dest() + "/big.dat", "old", mediumDate().addDays(-1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int asked = 0;
        TFileTree& tree = FInstallation->FileTree();
        tree.SetCancelCheck([&] {
            if (++asked >= 2)
                raise(SIGKILL);
            return false;
        });
        tree.Prepare(dest(), true);
        tree.CopyAll();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(dest() + "/big.dat"), "old");
}

// A disk that fills up in the middle of a file leaves no cut-off file under the real name and
// an older copy as it was.
TEST_F(FileTreeTest, FullDiskLeavesNoPartialFile)
{
    // 256 KiB to copy under a limit of 64 KiB, so the write must fail partway.
    const QByteArray big(256 * 1024, 'x');
    writeDated(sourceRoot() + "/Data/Hierarchy/species.dat", big, mediumDate());
    writeDated(dest() + "/Data/Hierarchy/species.dat", "older", mediumDate().addDays(-1));

    bool failed = false;
    {
        // The limit holds only inside this block, so the checks after it run without it.
        const FileSizeLimit limit(64 * 1024);
        try {
            copyToHardDrive();
        } catch (const EVelloraError& e) {
            failed = e.message().contains("Copy failed");
        }
    }

    EXPECT_TRUE(failed);
    EXPECT_EQ(readFile(dest() + "/Data/Hierarchy/species.dat"), "older");
    const QStringList leftovers =
        QDir(dest() + "/Data/Hierarchy").entryList(QDir::Files | QDir::Hidden);
    // No hidden or temporary file is left beside the real one.
    EXPECT_EQ(leftovers, QStringList{"species.dat"});
}

// A disk that fills up during the copy: the message gives the reason, and what the installation
// made on that disk, its log included, is gone.
TEST_F(FileTreeTest, AFullDiskIsNamedAndLeavesNothingBehind)
{
    // A small disk of its own is mounted here, and the third argument to Install fills it during
    // the run.
    const QString disk = temp() + "/disk";
    QDir().mkpath(disk);
    writeDated(sourceRoot() + "/Data/Hierarchy/species.dat", QByteArray(64 * 1024, 's'),
               mediumDate());
    // InPrivateMounts returns the lambda's outcome; "skip" means the small disk could not be
    // mounted, and the test is skipped rather than failed.
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountSmallDisk(disk, 256))
            return "skip";
        try {
            FInstallation->Install(disk + "/Vellora", true, [&] { FillDisk(disk); });
        } catch (const EVelloraError& e) {
            if (!e.message().contains("No space left on device"))
                return "the message gives no reason: " + e.message().toUtf8();
            const QStringList left =
                QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            // Only the filler file is left, so whatever the installation made there, its log
            // included, is gone.
            return left == QStringList{"filler"} ? "ok"
                                                 : "left behind: " + left.join(", ").toUtf8();
        }
        return "the installation succeeded on a full disk";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(outcome.toStdString(), "ok");
}

} // namespace
