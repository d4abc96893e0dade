/*
 * Runs vellora-key's diagnose and key commands on the sample data directory, and uses the
 * four-species fixture for the command lines it must refuse. Each diagnosis is checked by giving
 * its features back to match as criteria. Each key is written in every format, read back, and
 * compared with the species count from sample services started for the test. A refused command
 * line must exit with 2, print nothing on standard output and name the problem on standard error.
 */
#include "KeyFixture.h"
#include "SampleServices.h"
#include "TestFolders.h"

#include "TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// vellora-key diagnose and key: their answers checked against the program's own match, the
// files they write read back, and the command lines they refuse.
namespace {

// The sample data built with the project, which every KeyGenSample test reads.
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

class KeyGenSample : public ::testing::Test
{
protected:
    // If the sample services cannot start, each test of the suite fails in setup and does not run.
    void SetUp() override { ASSERT_TRUE(FSample.Start(mdSearch)); }

    TKeyRun Run(const QStringList& args)
    {
        // The user directory is a folder under the test home, beside the sample data.
        return RunKey(cDataDir, testHome() + QStringLiteral("/SampleUser"), args);
    }

    TSampleServices FSample;
};

// The features a diagnosis names, given as the search criteria, keep the species in play and
// rule out every other species but those it cannot be told from. A species found in several
// places is looked for in the first of them, which rules out the others as well as any would.
TEST_F(KeyGenSample, ADiagnosisGivenAsCriteriaLeavesOnlyTheSpeciesAndItsLikes)
{
    for (const char* species : {"Thylacinus cynocephalus", "Vombatus ursinus", "Felis catus",
                                "Antechinus flavipes", "Rattus rattus"}) {
        SCOPED_TRACE(species);
        const TKeyRun diagnosis = Run({"--json", "diagnose", QString::fromLatin1(species)});
        ASSERT_EQ(diagnosis.exitCode, 0) << diagnosis.err.toStdString();
        const QJsonObject answer = diagnosis.Json();
        EXPECT_TRUE(answer["fewest"].toBool());
        // Each feature of the diagnosis becomes an option set to its first state, so match is run
        // with the diagnosis as its only criteria.
        QStringList match{"--json", "match"};
        for (const QJsonValue feature : answer["features"].toArray())
            match << QStringLiteral("--%1=%2").arg(feature["feature"].toString(),
                                                   feature["states"][0].toString());
        // The allowed result is the species itself plus every species the diagnosis calls
        // inseparable from it.
        QSet<int> expected{answer["species"]["id"].toInt()};
        for (const QJsonValue other : answer["inseparable"].toArray())
            expected.insert(other["id"].toInt());
        const TKeyRun matched = Run(match);
        ASSERT_EQ(matched.exitCode, 0) << matched.err.toStdString();
        QSet<int> inPlay;
        for (const QJsonValue s : matched.Json()["species"].toArray())
            inPlay.insert(s["id"].toInt());
        const int id = answer["species"]["id"].toInt();
        EXPECT_TRUE(inPlay.contains(id));
        // QSet::contains with a set checks for a subset: match may leave fewer species than
        // allowed, but none outside the diagnosis and its inseparable species.
        EXPECT_TRUE(expected.contains(inPlay)) << inPlay.size() << " in play";
    }
}

TEST_F(KeyGenSample, KeyWritesEachFormToItsFileAndAnswersWhatItWrote)
{
    for (const char* format : {"html", "json", "text"}) {
        SCOPED_TRACE(format);
        const QString file = testHome() + QStringLiteral("/key.") + QLatin1String(format);
        const TKeyRun run =
            Run({"--json", "key", "--fuzzy", QStringLiteral("--format=") + format, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject answer = run.Json();
        EXPECT_EQ(answer["species"].toInt(), FSample.AllSpecies().size());
        EXPECT_GT(answer["couplets"].toInt(), 10);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(bytes.contains("Thylacinus cynocephalus"));
        // The key must say which matching was used; --fuzzy was given here.
        EXPECT_TRUE(bytes.contains(QStringLiteral("fuzzy matching").toUtf8()));
        if (QLatin1String(format) == QLatin1String("html")) {
            // Reading the whole HTML with an XML reader checks that it is well-formed; the couplet
            // links point to ids of the form "c2".
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
            EXPECT_TRUE(bytes.contains("<a href=\"#c2\">go to 2</a>"));
        }
    }
}

// Without a file the key is the answer: JSON with --json, the text otherwise.
TEST_F(KeyGenSample, KeyWithoutAFileIsTheAnswer)
{
    // The requested cross-section appears in the title, and exact matching is used because --fuzzy
    // is not given.
    const TKeyRun json = Run({"--json", "key", "--cross-section=Oval"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject key = json.Json();
    EXPECT_EQ(key["matching"].toString(), QStringLiteral("exact"));
    const QJsonValue first = key["couplets"].toArray().first();
    EXPECT_EQ(first["number"].toInt(), 1);
    // Features are named by their options, as every answer names them.
    const QStringList options{"cross-section", "medulla",  "scale-pattern", "scale-separation",
                              "scale-edges",   "hair-tip", "profile",       "state"};
    EXPECT_TRUE(options.contains(first["feature"].toString()))
        << first["feature"].toString().toStdString();
    EXPECT_TRUE(key["title"].toString().contains(QStringLiteral("Oval")));
    // With neither --json nor a file, the text key goes to standard output, and its couplets are
    // numbered like "1a".
    const TKeyRun text = Run({"key"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith("Key to the "));
    EXPECT_TRUE(text.out.contains("\n1a  "));
}

using KeyGenUsage = KeyFixture;

TEST_F(KeyGenUsage, BadCommandLinesNameTheProblemAndExitWithTwo)
{
    // Each message is matched by a fragment, so the rest of the wording may change. A species or
    // state that leaves nothing in play is a usage error, not a failure of the data.
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"key", "--format=pdf"}, "unknown format \"pdf\""},
        {{"--json", "key", "--format=html"}, "--json and --format=html"},
        {{"diagnose", "Species 1", "--format=text"}, "--format does not apply to diagnose"},
        {{"diagnose"}, "too few arguments for diagnose"},
        {{"diagnose", "Species 1", "--cross-section=L2"}, "Species 1 (Common 1) is not in play"},
        {{"key", "--cross-section=L9"}, "no species of group Default is in play"},
        {{"key", ""}, "key needs the name of the file to write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TKeyRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
    // A key file inside the data directory is refused with status 2.
    const TKeyRun inData = Run({"key", DataDir() + QStringLiteral("/key.txt")});
    EXPECT_EQ(inData.exitCode, 2);
    EXPECT_TRUE(inData.err.contains("which is never written to")) << inData.err.toStdString();
}

} // namespace
