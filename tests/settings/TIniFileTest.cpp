/*
 * Checks TIniFile's handling of INI files: section and key lookup without regard to case, typed
 * reads that fall back to a default, saving through UpdateFile, erasing sections, and keeping
 * unchanged lines byte for byte. Each test writes a file into its own QTemporaryDir with writeFile
 * and opens a TIniFile on it. It then changes the file in memory and compares readFile or toText
 * against exact bytes. UpdateFile either puts the new bytes in place or throws EVelloraError, and
 * ReadError reports a file that exists but could not be read.
 */
#include "settings/TIniFile.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndAcceptsCrlf)
{
    // Each test uses its own temporary folder, which is removed when the test ends, so one test's
    // files never reach another.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // Mixed CRLF ends, a comment line and a blank line. The lookups below ask for other letter
    // cases than the file uses and still match.
    writeFile(path,
              "; a comment\r\n[PATHS]\r\nData = /srv/vellora/Data\r\n\r\n[Desktop]\r\nW=640\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("paths", "DATA", "x"), "/srv/vellora/Data");
    EXPECT_EQ(ini.ReadInteger("DESKTOP", "w", 0), 640);
    EXPECT_EQ(ini.ReadString("PATHS", "Missing", "fallback"), "fallback");
    // Sections come back in file order, spelled as in the file rather than as asked.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"PATHS", "Desktop"}));
}

TEST(IniFile, ValuesThatAreNotNumbersReadAsTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // A value counts as a number only when its whole text parses, so A=12x and the empty B give
    // the default 99. ReadBool follows the same parse: a number other than 0 reads true, 0 reads
    // false, and text that is no number gives the default, true.
    writeFile(path, "[S]\nA=12x\nB=\nC=-7\nD=3\nE=0\nF=yes\n");
    TIniFile ini(path);
    const struct
    {
        const char* key;
        int asInt;
        bool asBool;
    } cases[] = {{"A", 99, true}, {"B", 99, true}, {"C", -7, true},
                 {"D", 3, true},  {"E", 0, false}, {"F", 99, true}};
    for (const auto& c : cases) {
        // Streaming the key names the failing case in the test output.
        EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.asBool) << c.key;
    }
}

TEST(IniFile, RoundTripKeepsOrderUtf8AndWritingTwiceGivesIdenticalFiles)
{
    QTemporaryDir dir;
    // The space in the file name checks that the path is used as given.
    const QString path = dir.filePath("user profile.ini");
    {
        TIniFile ini(path);
        ini.WriteString("PATHS", "User", "/home/zoë/Vellora/Usér");
        // Leading, inner and trailing spaces of the value are expected back unchanged in the file.
        ini.WriteString("PATHS", "Style", " 0  2 ");
        ini.WriteInteger("STARTUP", "Mode", 2);
        ini.WriteBool("LEARN", "FindTopic", true);
        // The block ends the first TIniFile before the bytes are read back.
        ini.UpdateFile();
    }
    const QByteArray first = readFile(path);
    // Sections appear in the order they were first written, and keys in their order within each
    // section. A new file gets bare LF line ends, and true is stored as 1.
    EXPECT_EQ(first,
              QString("[PATHS]\nUser=/home/zoë/Vellora/Usér\nStyle= 0  2 \n[STARTUP]\nMode=2\n"
                      "[LEARN]\nFindTopic=1\n")
                  .toUtf8());
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("PATHS", "User", ""), "/home/zoë/Vellora/Usér");
    EXPECT_EQ(again.ReadInteger("STARTUP", "Mode", 0), 2);
    // Saving a file that was just read, with no change, must give the same bytes, so repeated
    // saves never drift.
    again.UpdateFile();
    EXPECT_EQ(readFile(path), first);
}

TEST(IniFile, ErasedSectionIsWrittenAgainWithoutItsOldKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path, "[Desktop]\nTabpos=1\nW=500\n[SEARCH]\nXct=3\n");
    TIniFile ini(path);
    // EraseSection matches "desktop" without regard to case. Writing Desktop again makes a new
    // section after SEARCH that holds only the new key.
    ini.EraseSection("desktop");
    ini.WriteInteger("Desktop", "W", 640);
    EXPECT_FALSE(ini.ValueExists("Desktop", "Tabpos"));
    EXPECT_EQ(ini.ReadInteger("SEARCH", "Xct", 0), 3);
    EXPECT_EQ(ini.toText(), QByteArray("[SEARCH]\nXct=3\n[Desktop]\nW=640\n"));
}

TEST(IniFile, ALineBreakInAValueCannotInjectAKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    TIniFile ini(path);
    // The value holds line breaks and text shaped like a section header and a key. After a save
    // and a fresh read only PATHS may exist, so the breaks cannot have become lines of the file.
    ini.WriteString("PATHS", "Export", "/tmp/x\n[STARTUP]\nMode=3");
    ini.UpdateFile();
    TIniFile back(path);
    EXPECT_FALSE(back.SectionExists("STARTUP"));
    EXPECT_EQ(back.ReadSections(), QStringList{"PATHS"});
}

TEST(IniFile, WriteIntoAMissingFolderRaisesNamingTheFile)
{
    QTemporaryDir dir;
    // The folder gone is never created, so the failure must come from UpdateFile rather than from
    // construction or WriteInteger.
    TIniFile ini(dir.filePath("gone/a.ini"));
    ini.WriteInteger("S", "A", 2);
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EVelloraError& e) {
        // The message must carry the full path of the file that could not be written.
        EXPECT_TRUE(e.message().contains(dir.filePath("gone/a.ini")));
    }
}

TEST(IniFile, WriteThatRunsOutOfSpaceLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path, "[S]\nA=1\n");
    TIniFile ini(path);
    // 64 KiB of text, far beyond the 4096 given to FileSizeLimit below, so the save runs out of
    // room.
    ini.WriteString("S", "Big", QString(64 * 1024, 'x'));
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(ini.UpdateFile(), EVelloraError);
    }
    // The old content must still be whole, and the folder must hold only a.ini, with no partial
    // file left beside it.
    EXPECT_EQ(readFile(path), QByteArray("[S]\nA=1\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}

// Saving keeps every line the program did not change exactly as it was read.
TEST(IniFile, LinesThatWereNotChangedAreWrittenBackByteForByte)
{
    // Most cases change only key x of section A to 3, and every other byte is expected unchanged.
    const auto setX = [](TIniFile& ini) { ini.WriteString("A", "x", "3"); };
    const struct
    {
        const char* name;
        QByteArray text;
        std::function<void(TIniFile&)> change;
        QByteArray expected;
    } cases[] = {
        {"SectionWithoutName", "[A]\nx=1\n[]\ny=2\n", setX, "[A]\nx=3\n[]\ny=2\n"},
        {"CarriageReturnRuns", "[A]\r\r\nx=1\r\r\r\n; note\r\r\ny=2\r\r\n", setX,
         "[A]\r\r\nx=3\r\n; note\r\r\ny=2\r\r\n"},
        {"TextThatIsNotUtf8",
         "[A]\nData=/home/Donn\xe9"
         "es\nx=1\n",
         setX,
         "[A]\nData=/home/Donn\xe9"
         "es\nx=3\n"},
        {"BlankLinesAndNoLastLineEnd", "\n[A]\n\n  \nx=1", setX, "\n[A]\n\n  \nx=3\n"},
        {"NewLinesFollowTheFilesLineEnd", "[B]\r\ny=1\r\n", setX, "[B]\r\ny=1\r\n[A]\r\nx=3\r\n"},
        {"SameValueWrittenAgain", "[A]\n x = 3 \r\r\n", setX, "[A]\n x = 3 \r\r\n"},
        {"Garbage", QByteArray("\x00\xff\xfe[\x01=\x02\n==\n[\n]]]\r\r", 17), [](TIniFile&) {},
         QByteArray("\x00\xff\xfe[\x01=\x02\n==\n[\n]]]\r\r", 17)},
        // A section written again after erasing takes back the bytes of each line it keeps.
        {"ErasedAndWrittenAgain", "[A]\r\nx=\xe9\r\r\ny=2\r\nz=3\r\n[B]\nw=1\n",
         [](TIniFile& ini) {
             // x is read before the erase and written back with the same value, so the new section
             // takes back that line with its CR CR LF end. y gets a fresh line with the CRLF end
             // of the section header, and z, never written again, is dropped.
             const QString x = ini.ReadString("A", "x", "");
             ini.EraseSection("A");
             ini.WriteString("A", "x", x);
             ini.WriteString("A", "y", "7");
         },
         "[B]\nw=1\n[A]\r\nx=\xe9\r\r\ny=7\r\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        writeFile(path, c.text);
        TIniFile ini(path);
        // Every case, the garbage included, must open without a read error before it is changed
        // and saved.
        EXPECT_TRUE(ini.ReadError().isEmpty()) << c.name;
        c.change(ini);
        ini.UpdateFile();
        EXPECT_EQ(readFile(path).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(IniFile, AFileThatExistsButCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    // A folder at the file's path exists but cannot be read as a file.
    QDir().mkpath(dir.filePath("folder.ini"));
    const TIniFile folder(dir.filePath("folder.ini"));
    EXPECT_FALSE(folder.ReadError().isEmpty());
    EXPECT_TRUE(folder.ReadSections().isEmpty());
    // A file that does not exist is not a read error; it simply has no sections.
    EXPECT_TRUE(TIniFile(dir.filePath("missing.ini")).ReadError().isEmpty());
}
