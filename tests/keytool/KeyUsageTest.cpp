#include "KeyFixture.h"
#include "TestFolders.h"

#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QJsonArray>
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
        {{"match", "--state", "--region"}, {"--state and --region"}},
        {{"match", "--region="}, {"--region needs a value"}},
        {{"describe", "Species 1", "--region=Central"},
         {"describe matches on no place", "--region alone"}},
        {{"differences", "Species 1", "Species 2", "--state", "Victoria"},
         {"differences matches on no place", "--state alone"}},
        {{"features", "--state"}, {"--state does not apply to features"}},
        {{"match", "--diameter=wide"}, {"--diameter", "microns", "\"wide\""}},
        {{"match", "--tolerance=10"}, {"--tolerance", "0 to 9"}},
        {{"match", "--medulla"}, {"--medulla needs a value"}},
        {{"match", "--fuzzy=yes"}, {"--fuzzy takes no value"}},
        {{"match", "--fuzzy", "--fuzzy"}, {"--fuzzy is given twice"}},
        {{"match", "Species 1"}, {"too many arguments for match, from \"Species 1\""}},
        {{"match", "--group=Nonesuch"}, {"species group \"Nonesuch\"", "Default"}},
        {{"why"}, {"too few arguments for why", "vellora-key why SPECIES"}},
        {{"why", "Specis 3"}, {"unknown species \"Specis 3\" in group Default", "Species 3"}},
        {{"why", "Species 5"}, {"\"Species 5\""}},
        {{"describe", "Species 1", "Species 2"}, {"too many arguments for describe"}},
        {{"differences", "Species 1"}, {"too few arguments for differences"}},
        {{"differences", "Species 1", "Common 1"}, {"Species 1 (Common 1) is named twice"}},
        {{"differences", "1", "2", "3", "4", "1", "2"}, {"too many arguments", "from \"2\" on"}},
        {{"features", "--medulla=1"}, {"--medulla does not apply to features"}},
        {{"features", "--group=Default"}, {"--group does not apply to features"}},
        {{"-x", "match"}, {"unknown option \"-x\"", "--help"}},
        {{"match", "-v"}, {"unknown option \"-v\"", "--version"}},
        {{"match", "--group="}, {"option --group needs a value (--group=NAME)"}},
        {{"match", "--cross-section", " "}, {"option --cross-section needs a value"}},
        {{"help", "mach"}, {"unknown command \"mach\"", "match"}},
        {{"help", "why", "best"}, {"too many arguments for help, from \"best\""}},
        {{"export-sdd", ""}, {"export-sdd needs the name of the file to write"}},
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
    // A user directory without its species groups, a data directory with nothing in it, and one
    // without the start page of its tutorial.
    for (const char* sub :
         {"partUser/UserData", "partUser/PrivateDir", "emptyData", "noPage/Hierarchy",
          "noPage/HairDefn", "noPage/HairData", "noPage/Learn"})
        ASSERT_TRUE(QDir().mkpath(temp + "/" + sub));
    const QStringList data{"--data", DataDir()};
    const QStringList user{"--user", UserDir()};
    const struct
    {
        const char* name;
        QStringList args;
        QStringList message; // every part must be in the message
    } cases[] = {
        {"user directory named and missing",
         QStringList{"--user", nowhere} + data,
         {"the user directory " + nowhere + " does not exist", "--user DIR"}},
        {"user directory without a sub-directory",
         QStringList{"--user", temp + "/partUser"} + data,
         {"the user directory " + temp + "/partUser has no SpecList", "--user DIR"}},
        {"data directory missing",
         QStringList{"--data", nowhere} + user,
         {"the data directory " + nowhere + " does not exist", "--data DIR"}},
        {"data directory empty",
         QStringList{"--data", temp + "/emptyData"} + user,
         {"the data directory " + temp + "/emptyData has no Hierarchy", "--data DIR"}},
        {"data directory without its start page",
         QStringList{"--data", temp + "/noPage"} + user,
         {"the data directory " + temp + "/noPage has no Learn/Vellora.htm", "--data DIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKeyRun run = RunKeyBare(c.args + QStringList{"features"});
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

// A list too long to be held whole is sent out in pieces: it must arrive whole, every entry in
// order, and a failure part of the way through must still fail the run.
TEST_F(KeyUsage, ALongListArrivesWholeOrFails)
{
    constexpr int cSpecies = 3000;
    QList<TRecord> rows;
    for (int id = 5; id <= cSpecies; ++id)
        rows << Species(id);
    AddSpecies(rows);

    const TKeyRun text = Run({"match"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QList<QByteArray> lines = text.out.split('\n');
    // The heading's three lines, a blank line, the list, "".
    ASSERT_EQ(lines.size(), 4 + cSpecies + 1);
    for (int id = 1; id <= cSpecies; ++id)
        ASSERT_EQ(lines[3 + id], QStringLiteral("Species %1 (Common %1)").arg(id).toUtf8());
    EXPECT_TRUE(lines.last().isEmpty());

    const QJsonArray species = Run({"match", "--json"}).Json().value("species").toArray();
    ASSERT_EQ(species.size(), cSpecies);
    for (int id = 1; id <= cSpecies; ++id)
        ASSERT_EQ(species[id - 1].toObject().value("latin"), QStringLiteral("Species %1").arg(id));

    for (const QStringList& args : {QStringList{"match"}, QStringList{"match", "--json"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        process.setStandardOutputFile("/dev/full");
        process.start(KeyProgram(), QStringList{"--data", DataDir(), "--user", UserDir()} + args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("could not be written"));
    }
}

// Help is asked for as other tools are asked: --help, -h or help, before or after a command;
// a command's own help lists the options it takes and no others. None of it reads data.
TEST_F(KeyUsage, HelpAndVersionNeedNoData)
{
    const QStringList noData{"VELLORAUSER=" + FTemp.path() + "/no such folder"};
    const TKeyRun help = RunKeyBare({"--help"}, noData);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word :
         {"Usage: vellora-key", "match", "differences SPECIES...", "help [COMMAND]",
          "--cross-section=STATE", "--json", "-h, --help", "Exit status", "VELLORAUSER"})
        EXPECT_TRUE(help.out.contains(word)) << word;
    const struct
    {
        QStringList args;
        const char* usage; // the first line
        QStringList listed;
        QStringList unlisted;
    } cases[] = {
        {{"-h"}, "Usage: vellora-key [OPTION]... COMMAND [ARGUMENT]...", {}, {}},
        {{"help"}, "Usage: vellora-key [OPTION]... COMMAND [ARGUMENT]...", {}, {}},
        {{"help", "why"},
         "Usage: vellora-key [OPTION]... why SPECIES",
         {"--cross-section=STATE", "--tolerance=N", "--group=NAME", "--json"},
         {}},
        {{"why", "--help"},
         "Usage: vellora-key [OPTION]... why SPECIES",
         {"--cross-section=STATE"},
         {}},
        {{"features", "-h"},
         "Usage: vellora-key [OPTION]... features",
         {"--data=DIR"},
         {"--group", "--cross-section", "--fuzzy"}},
        {{"--json", "describe", "-h"},
         "Usage: vellora-key [OPTION]... describe SPECIES|image:FEATURE/SAMPLE/NUMBER",
         {"--group=NAME"},
         {"--fuzzy", "--medulla"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TKeyRun run = RunKeyBare(c.args, noData);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.left(run.out.indexOf('\n')), c.usage);
        for (const QString& option : c.listed)
            EXPECT_TRUE(run.out.contains(option.toUtf8())) << option.toStdString();
        for (const QString& option : c.unlisted)
            EXPECT_FALSE(run.out.contains(option.toUtf8())) << option.toStdString();
        if (c.listed.isEmpty() && c.unlisted.isEmpty()) {
            EXPECT_EQ(run.out, help.out);
        }
    }
    const TKeyRun version = RunKeyBare({"--version"}, noData);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vellora-key ")) << version.out.toStdString();
}

// The manual page is made from the help: each example stays a line of its own and the
// environment gets its section.
TEST_F(KeyUsage, TheManualPageKeepsTheHelpsExamplesApart)
{
    const QString page =
        QString::fromUtf8(readFile(VELLORA_BINARY_DIR "/src/keytool/vellora-key.1"))
            .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    EXPECT_TRUE(page.contains("\n.SH ENVIRONMENT\n")) << page.toStdString();
    const QString help = QString::fromUtf8(RunKeyBare({"--help"}).out);
    const QStringList examples = help.section("Examples:\n", 1).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(examples.size(), 3) << help.toStdString();
    for (const QString& example : examples)
        EXPECT_TRUE(page.contains("\n\\f(CW" + example.trimmed() + "\\fR\n"))
            << example.toStdString();
}

// Fuzzy matching ignores the location, as the program does and tells its user; the answer
// says so beside the criterion, in text and in JSON, and a warning goes to the error stream.
TEST_F(KeyUsage, AnIgnoredLocationIsMarkedSo)
{
    const QStringList location{"match", "--fuzzy", "--state=Victoria"};
    const TKeyRun text = Run(location);
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Victoria (ignored by fuzzy matching)\n")) << text.out.data();
    EXPECT_TRUE(text.err.contains("fuzzy matching ignores the location")) << text.err.toStdString();
    const QJsonArray criteria = Run(QStringList{"--json"} + location).Json()["criteria"].toArray();
    ASSERT_EQ(criteria.size(), 1);
    EXPECT_TRUE(criteria[0]["ignored"].toBool());

    const TKeyRun exact = Run({"--json", "match", "--state=Victoria"});
    EXPECT_TRUE(exact.err.isEmpty()) << exact.err.toStdString();
    EXPECT_FALSE(exact.Json()["criteria"][0].toObject().contains("ignored"));

    // A map chosen without a place ignores nothing.
    const TKeyRun mapOnly = Run({"--json", "match", "--fuzzy", "--state"});
    EXPECT_EQ(mapOnly.exitCode, 0) << mapOnly.err.toStdString();
    EXPECT_TRUE(mapOnly.err.isEmpty()) << mapOnly.err.toStdString();
    EXPECT_TRUE(mapOnly.Json()["criteria"].toArray().isEmpty());
}

} // namespace
