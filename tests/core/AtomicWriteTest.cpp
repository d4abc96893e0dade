#include "core/AtomicWrite.h"
#include "FileSizeLimit.h"
#include "PrivateMounts.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QByteArray cOld = "[S]\nA=1\n";

// What a failed save must leave: the old bytes, no temporary file beside them, and a message
// that names the operation, the file and the system's reason.
QByteArray checkFailedSave(const QString& dir, const QByteArray& bytes, const char* reason)
{
    const QString path = dir + "/userprofile.ini";
    try {
        WriteFileAtomic(path, bytes, "TIniFile.UpdateFile");
        return "the save reported success";
    } catch (const EVelloraError& e) {
        for (const QString& part : {QString("TIniFile.UpdateFile"), path, QString(reason)})
            if (!e.message().contains(part))
                return ("message lacks " + part + ": " + e.message()).toUtf8();
    }
    if (readFile(path) != cOld)
        return "old file changed to: " + readFile(path).left(40);
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    left.removeOne("filler");
    if (left != QStringList{"userprofile.ini"})
        return "files left: " + left.join(' ').toUtf8();
    return "ok";
}
} // namespace

// A size limit fails the write the way a full disk does; small files stay in the write buffer
// until the end, so both sizes must be caught.
TEST(AtomicWrite, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    for (const qsizetype size : {qsizetype(100), qsizetype(64 * 1024)}) {
        QTemporaryDir dir;
        writeFile(dir.filePath("userprofile.ini"), cOld);
        QByteArray outcome;
        {
            FileSizeLimit limit(16);
            outcome = checkFailedSave(dir.path(), QByteArray(size, 'x'), "File too large");
        }
        EXPECT_EQ(outcome.toStdString(), "ok") << size;
    }
}

TEST(AtomicWrite, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountSmallDisk(dir.path(), 64))
            return "skip";
        writeFile(dir.filePath("userprofile.ini"), cOld);
        FillDisk(dir.path());
        return checkFailedSave(dir.path(), "[S]\nA=2\nB=3\n", "No space left on device");
    });
    if (outcome == "skip")
        GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(outcome.toStdString(), "ok");
}

// A program killed at any moment of a save leaves the old file or the new one, never a mix.
TEST(AtomicWrite, AKillDuringASaveLeavesTheOldOrTheNewFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("userprofile.ini");
    const QByteArray before(256 * 1024, 'o');
    const QByteArray after(300 * 1024, 'n');
    for (int round = 0; round < 20; ++round) {
        writeFile(path, before);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                WriteFileAtomic(path, after, "test");
                WriteFileAtomic(path, before, "test");
            }
        }
        ::usleep(useconds_t(500 + round * 400));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = readFile(path);
        EXPECT_TRUE(now == before || now == after) << "round " << round << ": " << now.size();
    }
}

TEST(AtomicWrite, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ids");
    writeFile(path, cOld);
    WriteFileAtomic(path, "3\r\n17\r\n", "TIntList.WriteToFile");
    EXPECT_EQ(readFile(path), QByteArray("3\r\n17\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ids"});
}
