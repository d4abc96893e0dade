/*
 * Tests the shared helpers of core/Common.h. These cover trimming, splitting and folding text, the
 * checks on names, control characters and paths, and the drive functions that classify and probe
 * folders. The drive tests use real mounts found through QStorageInfo, read-only folders and an
 * overridden XDG_DATA_HOME. They skip when the machine cannot provide these.
 */
#include "core/Common.h"
#include "ReadOnlyDir.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The root of the first mounted file system of the given type, or empty.
QString mountOfType(const QByteArray& type)
{
    // Volumes are walked in QStorageInfo's order and the first valid match wins, so which root is
    // used depends on the machine.
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid() && storage.fileSystemType() == type)
            return storage.rootPath();
    }
    return QString();
}

class EnvOverride
{
public:
    // Keeps the value read at construction and puts it back in the destructor, so a test's change
    // ends with its scope.
    EnvOverride(const char* name, const QByteArray& value) : FName(name), FOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride() { qputenv(FName, FOld); }

private:
    const char* FName;
    QByteArray FOld;
};

} // namespace

TEST(Text, TrimsOnlySpaces)
{
    const struct
    {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {" \ta ", "\ta"}, {"", ""}, {"   ", ""}, {"x", "x"},
    };
    // Only spaces are cut: "\ta\t" comes back whole, and " \ta " loses just its spaces, giving
    // "\ta".
    for (const auto& c : cases)
        EXPECT_EQ(btrim(c.text), c.trimmed) << c.text;
}

TEST(Text, ParseWalksADelimitedList)
{
    QString text = "/data/one |/data/two|";
    // Each call takes the text before the first '|' and trims it, then removes that part and the
    // bar from text: "/data/one |/data/two|" gives "/data/one" and leaves "/data/two|".
    EXPECT_EQ(Parse(u'|', text), "/data/one");
    EXPECT_EQ(text, "/data/two|");
    EXPECT_EQ(Parse(u'|', text), "/data/two");
    EXPECT_EQ(Parse(u'|', text), "");
    EXPECT_TRUE(text.isEmpty());

    text = "  no bar  ";
    // Without a bar, the whole rest is returned untrimmed and text is emptied.
    EXPECT_EQ(Parse(u'|', text), "  no bar  ");
    EXPECT_TRUE(text.isEmpty());

    text = "| rest";
    EXPECT_EQ(Parse(u'|', text), "");
    // A leading bar gives an empty item; the rest keeps its leading space, since only the taken
    // part is trimmed.
    EXPECT_EQ(text, " rest");
}

TEST(Text, EqualsIgnoresCaseAndSurroundingSpaces)
{
    EXPECT_TRUE(equals("Default", " default "));
    EXPECT_TRUE(equals("", "   "));
    EXPECT_FALSE(equals("Default", "Defaults"));
    EXPECT_FALSE(equals("a b", "ab"));
    // Only spaces count as surrounding; a tab still makes the texts differ.
    EXPECT_FALSE(equals("\tx", "x"));
}

TEST(Text, FoldForFindDropsCaseAndAccentsAndKeepsPositions)
{
    const struct
    {
        QString text;
        QString folded;
    } cases[] = {
        {"Fuzzy MATCH", "fuzzy match"},
        {QString::fromUtf8("Pétrogale Änne ǖ"), "petrogale anne u"},
        {QString::fromUtf8("ÉCOLE"), "ecole"},
        {"", ""},
        {QString::fromUtf8("Straße 42"), QString::fromUtf8("straße 42")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldForFind(c.text), c.folded) << c.text.toStdString();
        // Folding keeps one character per character, so a match in the folded text sits at the
        // same positions in the original; ß therefore stays as it is rather than growing.
        EXPECT_EQ(FoldForFind(c.text).size(), c.text.size());
    }
}

TEST(Names, ForbiddenCharactersMakeANameInvalid)
{
    for (QChar c : cForbiddenNameChars) {
        EXPECT_FALSE(CheckValidFileName(QString("group") + c + "x")) << QString(c).toStdString();
        EXPECT_FALSE(CheckValidFileName(QString(c))) << QString(c).toStdString();
    }
    EXPECT_EQ(cForbiddenNameChars.size(), 9);
    // An empty name passes this check; CheckValidName refuses it on its own.
    EXPECT_TRUE(CheckValidFileName(""));
    EXPECT_TRUE(CheckValidFileName("My group (2).ids"));
    EXPECT_EQ(InvalidNameMessage("a*b"),
              "Please enter a valid file name.\r\nThe name you have chosen is not a valid: a*b\r\n"
              "The characters: \\ / : * ? \" < > | are not allowed.");
}

// Every C0 and C1 control character and DEL is refused in a name, with the field and the place
// named; the characters just outside those ranges pass.
TEST(Names, ControlCharactersAreRefusedAndShownAsEscapes)
{
    for (int c = 0; c <= 0xA0; ++c) {
        // The loop runs to 0xA0 so that the neighbours 0x20 and 0xA0, just outside the ranges, are
        // checked to pass.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const QString name = QStringLiteral("Vombatus") + QChar(c) + QStringLiteral("ursinus");
        const QString problem = ControlCharProblem(QStringLiteral("Latin name"), name);
        EXPECT_EQ(IsControlChar(char16_t(c)), control) << c;
        EXPECT_EQ(problem.isEmpty(), !control) << c;
        EXPECT_EQ(ShowControlChars(name) == name, !control) << c;
    }
    // The place is counted from 1: "Vombatus" has 8 characters, so the escape at index 8 is
    // reported as character 9.
    EXPECT_EQ(ControlCharProblem("Latin name", QStringLiteral("Vombatus\x1b[2Jursinus")),
              "The Latin name \"Vombatus\\u001b[2Jursinus\" holds a control character (\\u001b at "
              "character 9), which no name may hold; remove it.");
    const struct
    {
        QString text;
        bool keepLineFeeds;
        QString shown;
    } cases[] = {
        {QStringLiteral("plain \u00e9t\u00e9 name"), false,
         QStringLiteral("plain \u00e9t\u00e9 name")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\r\nd\x7f\u0085\u009b"), false,
         QStringLiteral("a\\u0000b\\u0009c\\u000d\\u000ad\\u007f\\u0085\\u009b")},
        {QStringLiteral("line one\nline\x1b two\n"), true,
         QStringLiteral("line one\nline\\u001b two\n")},
        {QStringLiteral("\n"), false, QStringLiteral("\\u000a")},
    };
    // Letters such as é pass unchanged. Without keepLineFeeds, CR, LF, DEL and the C1 characters
    // 0x85 and 0x9B are all escaped, and a lone "\n" too. With keepLineFeeds only \n is kept, and
    // other control characters in the same text are still escaped.
    for (const auto& c : cases)
        EXPECT_EQ(ShowControlChars(c.text, c.keepLineFeeds), c.shown) << c.text.toStdString();
}

TEST(Names, CheckValidPathTrimsEachComponent)
{
    const struct
    {
        const char* path;
        bool valid;
        const char* updated;
    } cases[] = {
        {"/ home / my data /Vellora ", true, "/home/my data/Vellora"},
        {"/home/x*y/ z ", false, "/home/x*y/ z "},
        {"/home/a:b", false, "/home/a:b"},
        {"/home/a\\b", false, "/home/a\\b"},
        {"", false, ""},
        {"   ", false, "   "},
        {"/", true, "/"},
        {"/a/b/", true, "/a/b"},
        {"/a//b", true, "/a//b"},
        {" rel / dir", true, "rel/dir"},
    };
    for (const auto& c : cases) {
        QString kept = c.path;
        // Without updating the path is never changed, valid or not; empty and all-space paths, and
        // any component holding a forbidden character, are invalid.
        EXPECT_EQ(CheckValidPath(kept, false), c.valid) << c.path;
        EXPECT_EQ(kept, c.path);
        QString updated = c.path;
        EXPECT_EQ(CheckValidPath(updated, true), c.valid) << c.path;
        // With updating, each component loses its surrounding spaces ("/ home / my data /Vellora "
        // becomes "/home/my data/Vellora"), and a trailing slash is dropped unless the path is
        // "/". A "//" stays, and an invalid path is left as given.
        EXPECT_EQ(updated, c.updated) << c.path;
    }
}

TEST(Drives, IsWriteableLeavesNothingBehind)
{
    QTemporaryDir dir;
    QFile own(dir.filePath("test.ini"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("[mine]\nkeep=1\n");
    own.close();

    EXPECT_TRUE(IsWriteable(dir.path()));
    EXPECT_TRUE(IsWriteable(dir.path() + "/"));
    // The probe must leave the folder's entries, and the existing file's bytes, as they were.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"test.ini"});
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "[mine]\nkeep=1\n");

    EXPECT_FALSE(IsWriteable(dir.filePath("missing")));
    // A file, a missing folder, an empty path and /proc are all refused.
    EXPECT_FALSE(IsWriteable(dir.filePath("test.ini")));
    EXPECT_FALSE(IsWriteable(""));
    EXPECT_FALSE(IsWriteable("/proc"));
}

TEST(Drives, ReadOnlyDirectoryIsNotWriteable)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath("locked");
    const QString inner = sub + "/open";
    ASSERT_TRUE(QDir().mkpath(inner));
    {
        ReadOnlyDir readOnly(sub);
        // Skipped when ReadOnlyDir could not take write access away.
        if (!readOnly.isReadOnly())
            GTEST_SKIP() << "cannot make a read-only directory here";
        EXPECT_FALSE(IsWriteable(sub));
        // A missing path below the locked folder is judged by the locked folder, its deepest
        // existing ancestor.
        EXPECT_FALSE(IsFixedWriteableDrive(sub + "/User/new"));
        // Only the deepest existing folder has to take new entries.
        if (DriveType(inner) == dtFixed) {
            EXPECT_TRUE(IsFixedWriteableDrive(inner + "/User"));
        }
    }
    // After the scope, neither folder may have gained an entry from the probes.
    EXPECT_EQ(entriesOf(sub), QStringList{"open"});
    EXPECT_TRUE(entriesOf(inner).isEmpty());
}

TEST(Drives, FileSystemTypesMapToDriveTypes)
{
    const struct
    {
        const char* type;
        const char* device;
        TDriveType drive;
    } cases[] = {
        {"ext4", "/dev/sda1", dtFixed},       {"xfs", "/dev/mapper/vg-home", dtFixed},
        {"fuseblk", "/dev/sdb1", dtFixed},    {"zfs", "rpool/ROOT/debian", dtFixed},
        {"overlay", "overlay", dtFixed},      {"iso9660", "/dev/sr0", dtCDRom},
        {"udf", "/dev/sr0", dtCDRom},         {"nfs", "server:/export", dtRemote},
        {"nfs4", "server:/export", dtRemote}, {"cifs", "//server/share", dtRemote},
        {"smb3", "//server/share", dtRemote}, {"fuse.sshfs", "me@host:", dtRemote},
        {"tmpfs", "tmpfs", dtUnknown},        {"proc", "proc", dtUnknown},
        {"sysfs", "sysfs", dtUnknown},        {"ramfs", "ramfs", dtUnknown},
    };
    // Local block devices, ZFS datasets and overlays count as fixed, optical file systems as CD,
    // and network and sshfs mounts as remote. Memory and kernel file systems count as unknown.
    for (const auto& c : cases)
        EXPECT_EQ(FileSystemDriveType(c.type, c.device), c.drive) << c.type;
}

TEST(Drives, LocalDriveOfRealMounts)
{
    EXPECT_FALSE(IsLocalDrive(""));
    EXPECT_FALSE(IsLocalDrive("Data/HairData"));
    // A relative path has no drive at all (dtNone), unlike a tmpfs, which is dtUnknown.
    EXPECT_EQ(DriveType("relative/path"), dtNone);
    EXPECT_FALSE(IsFixedWriteableDrive("relative/path"));

    const QString tmpfs = mountOfType("tmpfs");
    if (!tmpfs.isEmpty()) {
        EXPECT_EQ(DriveType(tmpfs), dtUnknown);
        EXPECT_FALSE(IsLocalDrive(tmpfs));
        // A missing folder below a mount is judged by that mount's type.
        EXPECT_FALSE(IsLocalDrive(tmpfs + "/no/such/folder"));
        EXPECT_FALSE(IsFixedWriteableDrive(tmpfs));
    }
    const QString ext4 = mountOfType("ext4");
    if (!ext4.isEmpty()) {
        EXPECT_EQ(DriveType(ext4), dtFixed);
        EXPECT_TRUE(IsLocalDrive(ext4));
        EXPECT_TRUE(IsLocalDrive(QDir(ext4).filePath("no/such/folder")));
        // A root counts on its type; below it the first missing folder ends the walk.
        EXPECT_TRUE(IsFixedWriteableDrive(ext4));
        EXPECT_TRUE(IsFixedWriteableDrive(QDir(ext4).filePath("no-such-folder-vellora/User")));
    }
    // The skip comes after the checks, so a machine with only one of the two types still runs that
    // half, but reports the test as skipped.
    if (tmpfs.isEmpty() || ext4.isEmpty())
        GTEST_SKIP() << "no tmpfs or no ext4 mount to look at";
}

TEST(Drives, FixedWriteableDriveJudgesTheDeepestExistingFolder)
{
    if (DriveType(testHome()) != dtFixed)
        GTEST_SKIP() << "the test folder is not on a fixed disk";
    EXPECT_TRUE(IsFixedWriteableDrive(testHome()));
    EXPECT_TRUE(IsFixedWriteableDrive(testHome() + "/Vellora/User"));
    // Judging a path must not create the folders it names.
    EXPECT_FALSE(QFileInfo::exists(testHome() + "/Vellora"));
}

TEST(Drives, FindWriteableDriveIsTheUsersDataFolder)
{
    // The answer is XDG_DATA_HOME with a trailing slash; the test main pointed it at testHome's
    // data folder.
    EXPECT_EQ(FindWriteableDrive(), testHome() + "/data/");
    {
        EnvOverride fresh("XDG_DATA_HOME", (testHome() + "/fresh/share").toUtf8());
        EXPECT_EQ(FindWriteableDrive(), testHome() + "/fresh/share/");
        // A data folder that does not exist yet is still given, and not created.
        EXPECT_FALSE(QFileInfo::exists(testHome() + "/fresh"));
    }
    QTemporaryDir dir;
    ReadOnlyDir readOnly(dir.path());
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a read-only directory here";
    EnvOverride locked("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    // A data folder whose nearest existing parent is read-only gives an empty answer.
    EXPECT_EQ(FindWriteableDrive(), "");
}
