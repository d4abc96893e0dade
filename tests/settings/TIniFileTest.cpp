#include "settings/TIniFile.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndAcceptsCrlf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path,
              "; a comment\r\n[PATHS]\r\nData = /srv/vellora/Data\r\n\r\n[Desktop]\r\nW=640\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("paths", "DATA", "x"), "/srv/vellora/Data");
    EXPECT_EQ(ini.ReadInteger("DESKTOP", "w", 0), 640);
    EXPECT_EQ(ini.ReadString("PATHS", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"PATHS", "Desktop"}));
}

TEST(IniFile, ValuesThatAreNotNumbersReadAsTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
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
        EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.asBool) << c.key;
    }
}

TEST(IniFile, RoundTripKeepsOrderUtf8AndWritingTwiceGivesIdenticalFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("user profile.ini");
    {
        TIniFile ini(path);
        ini.WriteString("PATHS", "User", "/home/zoë/Vellora/Usér");
        ini.WriteString("PATHS", "Style", " 0  2 ");
        ini.WriteInteger("STARTUP", "Mode", 2);
        ini.WriteBool("LEARN", "FindTopic", true);
        ini.UpdateFile();
    }
    const QByteArray first = readFile(path);
    EXPECT_EQ(first,
              QString("[PATHS]\nUser=/home/zoë/Vellora/Usér\nStyle= 0  2 \n[STARTUP]\nMode=2\n"
                      "[LEARN]\nFindTopic=1\n")
                  .toUtf8());
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("PATHS", "User", ""), "/home/zoë/Vellora/Usér");
    EXPECT_EQ(again.ReadInteger("STARTUP", "Mode", 0), 2);
    again.UpdateFile();
    EXPECT_EQ(readFile(path), first);
}

TEST(IniFile, ErasedSectionIsWrittenAgainWithoutItsOldKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path, "[Desktop]\nTabpos=1\nW=500\n[SEARCH]\nXct=3\n");
    TIniFile ini(path);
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
    ini.WriteString("PATHS", "Export", "/tmp/x\n[STARTUP]\nMode=3");
    ini.UpdateFile();
    TIniFile back(path);
    EXPECT_FALSE(back.SectionExists("STARTUP"));
    EXPECT_EQ(back.ReadSections(), QStringList{"PATHS"});
}

TEST(IniFile, WriteIntoAMissingFolderRaisesNamingTheFile)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("gone/a.ini"));
    ini.WriteInteger("S", "A", 2);
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains(dir.filePath("gone/a.ini")));
    }
}

TEST(IniFile, WriteThatRunsOutOfSpaceLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path, "[S]\nA=1\n");
    TIniFile ini(path);
    ini.WriteString("S", "Big", QString(64 * 1024, 'x'));

    // A file-size limit makes the write fail the way a full disk does, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(ini.UpdateFile(), EVelloraError);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(readFile(path), QByteArray("[S]\nA=1\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}
