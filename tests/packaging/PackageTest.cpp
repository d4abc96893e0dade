/*
 * Builds the program's Debian package once with CPack, unpacks it with dpkg-deb into a test root,
 * and checks what it installs and how it runs from there. SetUpTestSuite fills the static deb and
 * root that every test reads, so each test first asserts the one it needs; a failed build or
 * unpack leaves them empty. Paths inside the package are given relative to /usr and resolved
 * through installed(). Outside tools (desktop-file-validate, appstreamcli, lintian, dpkg-deb,
 * dpkg-parsechangelog) all run through run(), which merges their output streams and turns an
 * abnormal exit into -1.
 */
#include "TestFiles.h"
#include "TestFolders.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

namespace {
// The application id names the desktop entry, the metainfo file and every icon, so the tests build
// those file names from it.
const QString cAppId = QStringLiteral("org.vellora.Vellora");

// Result of one outside program: exitCode is -1 unless it exited normally, and output holds stdout
// and stderr together.
struct TRun
{
    int exitCode = -1;
    QString output;
};

// An empty workDir leaves the child in the test's own working directory. The wait is 240000 ms,
// four minutes, long enough for CPack; a process still running then is killed, and its crash exit
// makes exitCode -1.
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
    // An ASSERT here only returns from this function, so a failure stops before deb or root is
    // set.
    static void SetUpTestSuite()
    {
        const QString packages = testHome() + "/packages";
        QDir().mkpath(packages);
        const TRun built =
            run(VELLORA_CPACK, {"--config", VELLORA_CPACK_CONFIG, "-G", "DEB", "-B", packages});
        ASSERT_EQ(built.exitCode, 0) << built.output.toStdString();
        // Exactly one matching package must be in the folder; a second one there also fails this
        // check.
        const QStringList debs = QDir(packages).entryList({"vellora_*.deb"}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << built.output.toStdString();
        deb = packages + "/" + debs.first();
        root = testHome() + "/root";
        // dpkg-deb -x only extracts the file tree under root, without installing the package or
        // running its maintainer scripts.
        const TRun unpacked = run("dpkg-deb", {"-x", deb, root});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output.toStdString();
    }

    // Maps a path as installed under /usr into the unpacked tree, e.g. "bin/vellora-key" becomes
    // root + "/usr/bin/vellora-key".
    static QString installed(const QString& path) { return root + "/usr/" + path; }

    static inline QString deb;
    static inline QString root;
};

TEST_F(PackageTest, InstallsProgramDataHelpAndDesktopFiles)
{
    ASSERT_FALSE(root.isEmpty());
    const QStringList files{"bin/vellora",
                            "bin/vellora-key",
                            "libexec/vellora-key-media",
                            "share/man/man1/vellora-key.1.gz",
                            "share/man/man1/vellora.1.gz",
                            "share/doc/vellora/copyright",
                            "share/doc/vellora/changelog.Debian.gz",
                            "share/vellora/vellora.hlp",
                            "share/vellora/tutorial.hlp",
                            "share/vellora/readme.txt",
                            "share/vellora/manual.pdf",
                            "share/vellora/Data/Learn/Learn.dat",
                            "share/vellora/User/Import/sample.vpk",
                            "share/applications/" + cAppId + ".desktop",
                            "share/metainfo/" + cAppId + ".metainfo.xml",
                            "share/icons/hicolor/scalable/apps/" + cAppId + ".svg"};
    // isFile is false both for a missing path and for a folder, so each listed path must be a
    // regular file.
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(installed("bin/vellora")).isExecutable());
    EXPECT_TRUE(QFileInfo(installed("bin/vellora-key")).isExecutable());
    EXPECT_TRUE(QFileInfo(installed("libexec/vellora-key-media")).isExecutable());
    // QDir::isEmpty is also true for a folder that does not exist, so this needs the folder
    // present with at least one entry.
    EXPECT_FALSE(QDir(installed("share/vellora/Data/HairData")).isEmpty());
}

TEST_F(PackageTest, IconsAreRenderedAtTheirHicolorSize)
{
    ASSERT_FALSE(root.isEmpty());
    // A missing PNG loads as a null image of size 0x0, so it fails here with its size named in the
    // message.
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
    // An exit code of 0 is not enough: any hint the validator prints also fails the test.
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    // The one pedantic note left is the capital in the application id, which desktop files,
    // icons and users' menus already know it by.
    const TRun metainfo =
        run("appstreamcli", {"validate", "--pedantic", "--no-net",
                             installed("share/metainfo/" + cAppId + ".metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output.toStdString();
    // With --pedantic, appstreamcli marks pedantic notes with "P: "; any other line except the
    // success summary fails.
    for (const QString& line : metainfo.output.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("P: ") || line.contains("Validation was successful"))
            << line.toStdString();
}

// What lintian says at its most particular; errors and warnings are faults, notes are not.
TEST_F(PackageTest, LintianFindsNoErrorOrWarning)
{
    ASSERT_FALSE(deb.isEmpty());
    // Without lintian on the PATH the test is skipped, not failed.
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
    const TRun lintian = run("lintian", {"--pedantic", "--no-tag-display-limit", deb});
    // The full report is printed so that notes, which do not fail the test, can still be read in
    // the log.
    std::cout << lintian.output.toStdString();
    for (const QString& line : lintian.output.split('\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(line.startsWith("E: ") || line.startsWith("W: ")) << line.toStdString();
}

// The copyright file is machine-readable and names a licence for every group of files, with
// that licence's text; the changelog's entry is this package's version.
TEST_F(PackageTest, CopyrightAndChangelogAreDebians)
{
    ASSERT_FALSE(root.isEmpty());
    const QString copyright = QString::fromUtf8(readFile(installed("share/doc/vellora/copyright")));
    EXPECT_TRUE(copyright.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QStringList named;
    QStringList texts;
    // Paragraphs are separated by blank lines. The licence name is the rest of the first line
    // after the first "License: "; for "Files: *\nCopyright: ...\nLicense: GPL-3+" it is "GPL-3+".
    // Files paragraphs name licences, and stand-alone License paragraphs with indented
    // continuation lines carry the texts.
    for (const QString& paragraph : copyright.split("\n\n", Qt::SkipEmptyParts)) {
        const QString license = paragraph.section("License: ", 1).section('\n', 0, 0);
        if (paragraph.startsWith("Files: "))
            named << license;
        else if (paragraph.startsWith("License: ") && paragraph.contains("\n "))
            texts << license;
    }
    // At least two groups of files must name a licence, and each named licence needs a paragraph
    // with its text.
    EXPECT_GE(named.size(), 2) << copyright.toStdString();
    for (const QString& license : named)
        EXPECT_TRUE(texts.contains(license)) << license.toStdString();

    // The Version field of the package's control data must equal the version of the changelog's
    // top entry.
    const QString version = run("dpkg-deb", {"-f", deb, "Version"}).output.trimmed();
    const TRun changelog =
        run("dpkg-parsechangelog",
            {"-l", installed("share/doc/vellora/changelog.Debian.gz"), "-S", "Version"});
    EXPECT_EQ(changelog.exitCode, 0) << changelog.output.toStdString();
    EXPECT_EQ(changelog.output.trimmed(), version);
}

TEST_F(PackageTest, DependsOnTheLibrariesItLinksAndThePluginsItLoads)
{
    ASSERT_FALSE(deb.isEmpty());
    // Depends is a comma-separated list; section(' ', 0, 0) keeps only the package name, dropping
    // a bracketed version constraint. In an entry with alternatives joined by "|" only the first
    // name is kept.
    const QString depends = run("dpkg-deb", {"-f", deb, "Depends"}).output;
    QStringList names;
    for (const QString& dependency : depends.split(',', Qt::SkipEmptyParts))
        names << dependency.trimmed().section(' ', 0, 0);
    for (const char* package : {"libqt6widgets6", "libqt6svg6", "libsqlite3-0", "qt6-qpa-plugins",
                                "qt6-image-formats-plugins"})
        EXPECT_EQ(names.count(package), 1) << package << " in " << depends.toStdString();
    // A set of the names is smaller than the list when any name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << "a package named twice in " << depends.toStdString();
}

// The unpacked vellora-key finds the installed data beside it, as the program does, and reads
// it without a display, for a user who has never started the program; so does the program it
// hands the commands of pictures and notes to.
TEST_F(PackageTest, UnpackedKeyToolAnswersBeforeTheProgramsFirstStart)
{
    ASSERT_FALSE(root.isEmpty());
    // A home that does not exist yet stands for a user who has never started the program.
    const QString home = testHome() + "/newuser";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables removed, no display is reachable, so the tool must answer without one.
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "VELLORAUSER"})
        env.remove(variable);
    // Both XDG folders point into the fresh home, so the last check can see whether anything was
    // created there.
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    const struct
    {
        QStringList args;
        const char* answer;
    } cases[] = {
        {{"features"}, "--cross-section  Cross-section"},
        {{"match", "--cross-section=Oval"}, "Cross-section: Oval"},
        // Handed to the program installed in libexec, which finds the same data.
        {{"describe", "Koala"}, "Phascolarctos cinereus (Koala)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess key;
        key.setProcessEnvironment(env);
        key.start(installed("bin/vellora-key"), c.args);
        ASSERT_TRUE(key.waitForFinished(60000));
        const QString err = QString::fromUtf8(key.readAllStandardError());
        EXPECT_EQ(key.exitCode(), 0) << err.toStdString();
        const QString out = QString::fromUtf8(key.readAllStandardOutput());
        EXPECT_TRUE(out.contains(c.answer)) << out.toStdString();
        // More than four lines of output means a full answer, not only the line matched above.
        EXPECT_GT(out.count('\n'), 4) << out.toStdString();
    }
    // Answering must not create the user's data folder.
    EXPECT_FALSE(QFileInfo::exists(home + "/data")) << "no user folder is made";
}

// The unpacked program starts on its installed files and is still up, waiting at its
// introduction window over the main window, well after it began to listen for later copies.
TEST_F(PackageTest, UnpackedProgramStarts)
{
    ASSERT_FALSE(root.isEmpty());
    const QString home = testHome() + "/home";
    const QString user = home + "/User";
    // The user folder passed to the program gets these three subfolders before it starts.
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(user + "/" + sub);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display; the logging rule turns on
    // the info messages that announce "listening".
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "vellora.instance.info=true");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(installed("bin/vellora"), {user});
    ASSERT_TRUE(program.waitForStarted(30000));

    QByteArray log;
    // Output is polled in 100 ms steps for up to 60000 ms and gathered until it contains
    // "listening".
    for (int waited = 0; waited < 60000 && !log.contains("listening"); waited += 100) {
        program.waitForReadyRead(100);
        log += program.readAll();
    }
    EXPECT_TRUE(log.contains("listening")) << log.toStdString();
    // Three more seconds pass, then the program must still be running; a crash after it began
    // listening fails here with its whole output.
    QTest::qWait(3000);
    EXPECT_EQ(program.state(), QProcess::Running) << (log + program.readAll()).toStdString();
    program.kill();
    program.waitForFinished(5000);
}
} // namespace
