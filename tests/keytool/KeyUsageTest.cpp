#include "KeyFixture.h"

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

// Directories the program would not accept: the program's own messages, with status 2.
TEST_F(KeyUsage, MissingDataIsReportedWithTheProgramsMessage)
{
    ASSERT_TRUE(QDir(DataDir() + "/HairDefn").removeRecursively());
    const TKeyRun noDefinitions = Run({"features"});
    EXPECT_EQ(noDefinitions.exitCode, 2);
    EXPECT_TRUE(noDefinitions.err.contains("The Vellora Data directory is not valid"))
        << noDefinitions.err.toStdString();
    EXPECT_TRUE(noDefinitions.err.contains(DataDir() + "/HairDefn"))
        << noDefinitions.err.toStdString();

    ASSERT_TRUE(QDir(UserDir() + "/SpecList").removeRecursively());
    const TKeyRun noUser = Run({"features"});
    EXPECT_EQ(noUser.exitCode, 2);
    EXPECT_TRUE(noUser.err.contains(UserDir() + "/SpecList")) << noUser.err.toStdString();
}

TEST_F(KeyUsage, NamedDirectoriesMustExist)
{
    for (const char* option : {"--data", "--user"}) {
        const QString missing = FTemp.path() + "/no such folder";
        const TKeyRun run = RunKeyBare({option, missing, "features"});
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_TRUE(run.err.contains("directory " + missing + " does not exist"))
            << run.err.toStdString();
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
