#include "CheckFixture.h"
#include "KeyRun.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "collcheck/TCheckKinds.h"
#include "platform/TTable.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// vellora-key check on a data folder with one fault of each kind and on the sample data: the
// answer lists the faults, and the exit status says whether any is an error.
namespace {

class KeyCheckTest : public CheckFixture
{
protected:
    void SetUp() override
    {
        CheckFixture::SetUp();
        // The data directory holds what the program checks for before it reads anything.
        writeFile(DataDir() + QStringLiteral("/Learn/Vellora.htm"), "<html></html>");
    }

    TKeyRun Run(const QStringList& args) { return RunKey(DataDir(), UserDir(), args); }
};

TEST_F(KeyCheckTest, JsonListsEveryFaultAndTheStatusSaysErrorsWereFound)
{
    const TKeyRun run = Run({"--json", "check"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_EQ(json["species"].toInt(), 8);
    EXPECT_EQ(json["errors"].toInt(), 2);
    const QJsonArray findings = json["findings"].toArray();
    const QList<TExpectedFinding> expected = Expected();
    ASSERT_EQ(findings.size(), expected.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const QJsonObject finding = findings[i].toObject();
        SCOPED_TRACE(finding["message"].toString().toStdString());
        EXPECT_EQ(finding["severity"].toString(), TCheckKinds::SeverityName(expected[i].Severity));
        EXPECT_EQ(finding["kind"].toString(), TCheckKinds::Name(expected[i].Kind));
        QList<int> ids;
        for (const QJsonValue& species : finding["species"].toArray())
            ids << species.toObject()["id"].toInt();
        EXPECT_EQ(ids, expected[i].Ids);
        EXPECT_TRUE(finding["message"].toString().contains(QString::fromUtf8(expected[i].Says)));
    }
}

// The text names each species of a finding by both names, under the heading of its kind.
TEST_F(KeyCheckTest, TextNamesTheSpeciesUnderTheirKind)
{
    const TKeyRun run = Run({"check"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QString text = QString::fromUtf8(run.out);
    EXPECT_TRUE(text.startsWith("Checked 8 species: 2 errors, 10 warnings.\n"))
        << text.toStdString();
    const qsizetype heading =
        text.indexOf("\nSpecies not told apart by exact matching: 1 warning\n");
    ASSERT_GE(heading, 0) << text.toStdString();
    EXPECT_EQ(text.indexOf("  Warning: Gamma tertia (Gamma), Delta quarta (Delta): No recorded "
                           "feature tells these 2 species apart when matching is exact.\n"),
              text.indexOf('\n', heading + 1) + 1)
        << text.toStdString();
}

// Once the errors are mended the check succeeds, however many warnings remain.
TEST_F(KeyCheckTest, WarningsAloneLeaveTheStatusZero)
{
    ChangeSpecies([](TTable& table) {
        for (const int id : {1, 2}) {
            ASSERT_TRUE(table.FindKey({id}));
            table.Delete();
        }
    });
    const TKeyRun run = Run({"--json", "check"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.Json()["errors"].toInt(), 0);
    EXPECT_GT(run.Json()["warnings"].toInt(), 0);
}

TEST(KeyCheckSampleTest, TheSampleDataChecksWithoutErrors)
{
    const TKeyRun run = RunKeyBare(
        {"--data", QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data"), "--json", "check"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = run.Json();
    EXPECT_GT(json["species"].toInt(), 100);
    EXPECT_EQ(json["errors"].toInt(), 0);
    EXPECT_GT(json["warnings"].toInt(), 0);
}

} // namespace
