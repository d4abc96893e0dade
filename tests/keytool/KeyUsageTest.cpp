#include "KeyFixture.h"

#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

// Command lines vellora-key cannot answer end with status 2, nothing on the standard output and
// a message that names the problem.
namespace {

using KeyUsage = KeyFixture;

TEST_F(KeyUsage, BadCommandLinesNameTheProblemAndExitWithTwo)
{
    const struct
    {
        QStringList args;
        QStringList message; // every part must be in the message
    } cases[] = {
        {{}, {"no command given", "--help"}},
        {{"mach"}, {"unknown command \"mach\"", "match"}},
        {{"match", "--medula=L1"}, {"unknown option \"--medula\"", "--medulla"}},
        {{"match", "--cross-section=L99"}, {"cross-section state \"L99\"", "L9"}},
        {{"match", "--cross-section=99"}, {"\"99\""}},
        {{"match", "--state=Victria"}, {"state \"Victria\"", "Victoria"}},
        {{"match", "--region=Victoria"}, {"region \"Victoria\""}},
        {{"match", "--state=Victoria", "--region=Central"}, {"--state and --region"}},
        {{"match", "--diameter=wide"}, {"--diameter", "microns", "\"wide\""}},
        {{"match", "--tolerance=10"}, {"--tolerance", "0 to 9"}},
        {{"match", "--medulla"}, {"--medulla needs a value"}},
        {{"match", "--fuzzy=yes"}, {"--fuzzy takes no value"}},
        {{"match", "--fuzzy", "--fuzzy"}, {"--fuzzy is given twice"}},
        {{"match", "Species 1"}, {"too many arguments for match, from \"Species 1\""}},
        {{"match", "--group=Nonesuch"}, {"species group \"Nonesuch\"", "Default"}},
        {{"why"}, {"too few arguments for why", "vellora-key why SPECIES"}},
        {{"why", "Specis 3"}, {"species in group Default \"Specis 3\"", "Species 3"}},
        {{"why", "Species 5"}, {"\"Species 5\""}},
        {{"describe", "Species 1", "Species 2"}, {"too many arguments for describe"}},
        {{"differences", "Species 1"}, {"too few arguments for differences"}},
        {{"differences", "Species 1", "Common 1"}, {"Species 1 (Common 1) is named twice"}},
        {{"differences", "1", "2", "3", "4", "1", "2"}, {"too many arguments", "from \"2\" on"}},
        {{"features", "--medulla=1"}, {"--medulla does not apply to features"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TKeyRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith("vellora-key: ")) << run.err.toStdString();
        for (const QString& part : c.message)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
    }
}

// A state name holding the quote and the comma that a list of names is written with.
TEST_F(KeyUsage, NamesInAListAreQuotedWhole)
{
    AddRecords(cHairDefnDb, "xct", {{{"feature", 30}, {"label", R"(Flat, "ribbon" \ band)"}}});
    const TKeyRun run = Run({"match", "--cross-section=ribbon"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(
        R"(unknown cross-section state "ribbon"; nearest: "Flat, \"ribbon\" \\ band")"))
        << run.err.toStdString();
    const TKeyRun matched = Run({"--json", "match", R"(--cross-section=flat, "ribbon" \ band)"});
    EXPECT_EQ(matched.exitCode, 0) << matched.err.toStdString();
}

// Directories the key cannot read: the message names the directory looked at and the option
// that names another, not the program's dialog, with status 2.
TEST_F(KeyUsage, MissingDirectoriesAreNamedWithTheOptionToGiveAnother)
{
    const QString temp = FTemp.path();
    const QString nowhere = temp + "/no such folder";
    // A user directory without its species groups, a data directory with nothing in it, one
    // without the start page of its tutorial, and one with its folders but none of the tables.
    for (const char* sub :
         {"partUser/UserData", "partUser/PrivateDir", "emptyData", "noPage/Hierarchy",
          "noPage/HairDefn", "noPage/HairData", "noPage/Learn", "noTables/Hierarchy",
          "noTables/HairDefn", "noTables/HairData"})
        ASSERT_TRUE(QDir().mkpath(temp + "/" + sub));
    writeFile(temp + "/noTables/Learn/Vellora.htm", "<html></html>");
    const QStringList data{"--data", DataDir()};
    const QStringList user{"--user", UserDir()};
    const struct
    {
        const char* name;
        QStringList args;
        QStringList environment;
        QStringList message; // every part must be in the message
    } cases[] = {
        {"user directory named and missing",
         QStringList{"--user", nowhere} + data,
         {},
         {"the user directory " + nowhere + " does not exist", "--user DIR"}},
        {"user directory found and missing",
         data,
         {"VELLORAUSER=" + nowhere},
         {"the user directory " + nowhere + " does not exist", "--user DIR"}},
        {"user directory without a sub-directory",
         QStringList{"--user", temp + "/partUser"} + data,
         {},
         {"the user directory " + temp + "/partUser has no SpecList", "--user DIR"}},
        {"data directory missing",
         QStringList{"--data", nowhere} + user,
         {},
         {"the data directory " + nowhere + " does not exist", "--data DIR"}},
        {"data directory empty",
         QStringList{"--data", temp + "/emptyData"} + user,
         {},
         {"the data directory " + temp + "/emptyData has no Hierarchy", "--data DIR"}},
        {"data directory without its start page",
         QStringList{"--data", temp + "/noPage"} + user,
         {},
         {"the data directory " + temp + "/noPage has no Learn/Vellora.htm", "--data DIR"}},
        {"data directory without its tables",
         QStringList{"--data", temp + "/noTables"} + user,
         {},
         {"the data directory " + temp + "/noTables cannot be read", "species", "--data DIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKeyRun run = RunKeyBare(c.args + QStringList{"features"}, c.environment);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith("vellora-key: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Please")) << run.err.toStdString();
        for (const QString& part : c.message)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
    }
}

// An answer that cannot be written is a failure, not a success with nothing to show.
TEST_F(KeyUsage, AnAnswerThatCannotBeWrittenFails)
{
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    process.start(KeyProgram(), {"--data", DataDir(), "--user", UserDir(), "match"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("could not be written"));
}

TEST_F(KeyUsage, HelpAndVersionNeedNoData)
{
    const TKeyRun help = RunKeyBare({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"Usage: vellora-key", "match", "differences SPECIES...",
                             "--cross-section=STATE", "--json", "Exit status"})
        EXPECT_TRUE(help.out.contains(word)) << word;
    const TKeyRun version = RunKeyBare({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vellora-key ")) << version.out.toStdString();
}

} // namespace
