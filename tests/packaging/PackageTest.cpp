#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString cAppId = QStringLiteral("org.vellora.Vellora");

struct TRun
{
    int exitCode = -1;
    QString output;
};

TRun run(const QString& program, const QStringList& args, const QString& workDir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workDir);
    process.start(program, args);
    if (!process.waitForFinished(240000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The package is built and unpacked once for all tests; building it is the slow part.
class PackageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString packages = testHome() + "/packages";
        QDir().mkpath(packages);
        const TRun built =
            run(VELLORA_CPACK, {"--config", VELLORA_CPACK_CONFIG, "-G", "DEB", "-B", packages});
        ASSERT_EQ(built.exitCode, 0) << built.output.toStdString();
        const QStringList debs = QDir(packages).entryList({"vellora_*.deb"}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << built.output.toStdString();
        deb = packages + "/" + debs.first();
        root = testHome() + "/root";
        const TRun unpacked = run("dpkg-deb", {"-x", deb, root});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output.toStdString();
    }

    static QString installed(const QString& path) { return root + "/usr/" + path; }

    static inline QString deb;
    static inline QString root;
};

TEST_F(PackageTest, InstallsProgramDataHelpAndDesktopFiles)
{
    ASSERT_FALSE(root.isEmpty());
    const QStringList files{"bin/vellora",
                            "bin/vellora-key",
                            "share/man/man1/vellora-key.1.gz",
                            "share/vellora/vellora.hlp",
                            "share/vellora/tutorial.hlp",
                            "share/vellora/readme.txt",
                            "share/vellora/manual.pdf",
                            "share/vellora/Data/Learn/Learn.dat",
                            "share/vellora/User/Import/sample.vpk",
                            "share/applications/" + cAppId + ".desktop",
                            "share/metainfo/" + cAppId + ".metainfo.xml",
                            "share/icons/hicolor/scalable/apps/" + cAppId + ".svg"};
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(installed("bin/vellora")).isExecutable());
    EXPECT_TRUE(QFileInfo(installed("bin/vellora-key")).isExecutable());
    EXPECT_FALSE(QDir(installed("share/vellora/Data/HairData")).isEmpty());
}

TEST_F(PackageTest, IconsAreRenderedAtTheirHicolorSize)
{
    ASSERT_FALSE(root.isEmpty());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QString("share/icons/hicolor/%1x%1/apps/").arg(size);
        const QImage icon(installed(dir + cAppId + ".png"));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

TEST_F(PackageTest, DesktopEntryAndMetainfoValidate)
{
    ASSERT_FALSE(root.isEmpty());
    const TRun desktop =
        run("desktop-file-validate", {installed("share/applications/" + cAppId + ".desktop")});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output.toStdString();
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    const TRun metainfo =
        run("appstreamcli",
            {"validate", "--no-net", installed("share/metainfo/" + cAppId + ".metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output.toStdString();
}

TEST_F(PackageTest, DependsOnTheLibrariesItLinksAndThePluginsItLoads)
{
    ASSERT_FALSE(deb.isEmpty());
    const QString depends = run("dpkg-deb", {"-f", deb, "Depends"}).output;
    for (const char* package : {"libqt6widgets6", "libqt6svg6", "libsqlite3-0", "qt6-qpa-plugins",
                                "qt6-image-formats-plugins"})
        EXPECT_TRUE(depends.contains(package))
            << package << " missing from " << depends.toStdString();
}

// The unpacked vellora-key finds the installed data beside it, as the program does, and reads
// it without a display.
TEST_F(PackageTest, UnpackedKeyToolAnswersFromTheInstalledData)
{
    ASSERT_FALSE(root.isEmpty());
    const QString user = testHome() + "/keyuser";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(user + "/" + sub);
    QProcess key;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    key.setProcessEnvironment(env);
    key.start(installed("bin/vellora-key"), {"--user", user, "match", "--cross-section=Oval"});
    ASSERT_TRUE(key.waitForFinished(60000));
    const QString err = QString::fromUtf8(key.readAllStandardError());
    EXPECT_EQ(key.exitCode(), 0) << err.toStdString();
    const QString out = QString::fromUtf8(key.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Cross-section: Oval")) << out.toStdString();
    EXPECT_GT(out.count('\n'), 4) << out.toStdString();
}

// The unpacked program starts on its installed files and is still up, waiting at its
// introduction window over the main window, well after it began to listen for later copies.
TEST_F(PackageTest, UnpackedProgramStarts)
{
    ASSERT_FALSE(root.isEmpty());
    const QString home = testHome() + "/home";
    const QString user = home + "/User";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(user + "/" + sub);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "vellora.instance.info=true");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(installed("bin/vellora"), {user});
    ASSERT_TRUE(program.waitForStarted(30000));

    QByteArray log;
    for (int waited = 0; waited < 60000 && !log.contains("listening"); waited += 100) {
        program.waitForReadyRead(100);
        log += program.readAll();
    }
    EXPECT_TRUE(log.contains("listening")) << log.toStdString();
    QTest::qWait(3000);
    EXPECT_EQ(program.state(), QProcess::Running) << (log + program.readAll()).toStdString();
    program.kill();
    program.waitForFinished(5000);
}
} // namespace
