#include "KeyFixture.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vellora-key hands the commands that need pictures, rich text or archives to vellora-key-media,
// so that the answers of the key alone load none of their libraries.
namespace {

using KeyMedia = KeyFixture;

// The libraries the dynamic linker loaded for a run, as its own report on the error stream
// names them.
TKeyRun RunReportingLibraries(const QStringList& args, const QString& dataDir,
                              const QString& userDir)
{
    return RunKeyBare(QStringList{"--data", dataDir, "--user", userDir} + args, {"LD_DEBUG=libs"});
}

// Sanitized objects keep calls that the optimiser drops, and with them the libraries behind them:
// what an answer loads is a property of the program as it is shipped.
#ifdef __SANITIZE_ADDRESS__
constexpr bool cShipped = false;
#else
constexpr bool cShipped = true;
#endif

TEST_F(KeyMedia, TheKeysAnswersLoadNoneOfTheMediaLibraries)
{
    const struct
    {
        QStringList args;
        bool media;
    } cases[] = {
        {{"features"}, false},
        {{"match", "--cross-section=L1"}, false},
        {{"diagnose", "Species 1"}, false},
        {{"key", "--format=html"}, false},
        {{"differences", "Species 1", "Species 2"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TKeyRun run = RunReportingLibraries(c.args, DataDir(), UserDir());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.out.isEmpty());
        // The report is there to be read: every run loads Qt.
        ASSERT_TRUE(run.err.contains("libQt6Core.so")) << run.err.left(400).toStdString();
        if (cShipped) {
            EXPECT_EQ(run.err.contains("libzip.so"), c.media);
        }
        EXPECT_EQ(run.err.contains("vellora-key-media"), c.media);
    }
}

// A vellora-key without vellora-key-media beside it (or in ../libexec) answers all but the
// commands it hands over, which fail naming the missing program.
TEST_F(KeyMedia, WithoutTheMediaProgramOnlyItsCommandsFail)
{
    QTemporaryDir alone;
    ASSERT_TRUE(alone.isValid());
    const QString program = alone.filePath("bin/vellora-key");
    ASSERT_TRUE(QDir().mkpath(alone.filePath("bin")));
    ASSERT_TRUE(QDir().mkpath(alone.filePath("libexec")));
    ASSERT_TRUE(QFile::copy(KeyProgram(), program));
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"match"}, 0},
        {{"help", "describe"}, 0},
        {{"describe", "--help"}, 0},
        {{"describe", "Species 1"}, 1},
        {{"export-package", alone.filePath("out.vpk")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess process;
        process.start(program, QStringList{"--data", DataDir(), "--user", UserDir()} + c.args);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
        if (c.exitCode != 0)
            EXPECT_TRUE(err.startsWith("vellora-key: vellora-key-media is missing"))
                << err.toStdString();
        else
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(alone.filePath("out.vpk")));
}

} // namespace
