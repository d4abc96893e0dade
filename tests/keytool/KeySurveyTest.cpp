/*
 * Builds one survey through the library in SetUp, with three samples and five hairs, one of whose
 * conclusions is then edited. Each test runs the survey subcommand of vellora-key on that survey
 * and compares the answer with what TSurveyResults, TSurveyExport or TSurveyHairs give for the
 * same file. Every run goes through Survey, which compares a digest of the survey folder before
 * and after, so each case also checks that the command left the folder unchanged. FEdited carries
 * the edited hair's id from SetUp to the show test.
 */
#include "KeyRun.h"
#include "SurveyFixture.h"
#include "TestFiles.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"

#include <QJsonArray>
#include <QJsonDocument>

// "vellora-key survey" on a survey the library wrote: the same numbers and files as the program,
// and the survey left as it was.
namespace {
class KeySurvey : public SurveyFixture
{
protected:
    void SetUp() override
    {
        // The file handle lives only for SetUp; the tests reopen the survey by Path().
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        // The ids of A and B are kept so hairs can be recorded against them; C gets no hairs at
        // all.
        const qint64 a = samples.Add(Sample(QStringLiteral("A")));
        const qint64 b = samples.Add(Sample(Hostile()));
        samples.Add(Sample(QStringLiteral("C")));
        // Four hairs on A with species lists {1}, {1, 2}, {} and {3}; the empty list is the hair
        // the text results count as not identified.
        for (const QList<int>& species : {QList<int>{1}, {1, 2}, {}, {3}})
            hairs.Record(Hair(a, species));
        // The fifth hair, on B, carries a Hostile() remark, and its id is kept for the show test.
        THairRecord hostile = Hair(b, {1});
        hostile.FConclusion.FRemark = Hostile();
        FEdited = hairs.Record(hostile);
        // Replacing the conclusion with species {4} gives the hair the single edit that show is
        // expected to report.
        hairs.EditConclusion(FEdited, Hair(b, {4}).FConclusion, QStringLiteral("B. Reviewer"));
    }

    // Runs the survey command on the fixture's survey and checks that it changed nothing.
    TKeyRun Survey(const QStringList& args)
    {
        // The digest is taken before the run so that anything the command writes into the survey
        // folder changes it.
        const QByteArray before = TreeDigest(Folder());
        const TKeyRun run = RunKeyBare(QStringList{QStringLiteral("survey")} + args);
        // EXPECT rather than ASSERT, so a changed folder is reported and the run is still returned
        // to the caller.
        EXPECT_EQ(TreeDigest(Folder()), before);
        return run;
    }

    qint64 FEdited = 0;
};
} // namespace

TEST_F(KeySurvey, ResultsAreTheLibrarysOwnNumbers)
{
    const TKeyRun run = Survey({QStringLiteral("results"), Path(), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The JSON must equal the library's own results for the survey, opened only for reading.
    EXPECT_EQ(run.Json()[QStringLiteral("results")].toObject(),
              TSurveyResults::Of(*TSurveyFile::Open(Path(), TSurveyFile::saRead)).ToJson());
    // Five hairs: four on A and one on B.
    EXPECT_EQ(run.Json()[QStringLiteral("results")][QStringLiteral("hairs")].toInt(), 5);

    const TKeyRun text = Survey({QStringLiteral("results"), Path()});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Worked numbers: the {1, 2} hair is 1 of 5 hairs (20.0%), and its sample A is 1 of the 2
    // samples holding hairs (50.0%), since C has none.
    EXPECT_TRUE(text.out.contains(
        "  one of Vombatus ursinus | Macropus giganteus: in 1 samples (50.0%), 1 hairs (20.0%)"))
        << text.out.toStdString();
    // This is the hair recorded with an empty species list, 1 of 5.
    EXPECT_TRUE(text.out.contains("  not identified: 1 hairs (20.0%)")) << text.out.toStdString();
}

TEST_F(KeySurvey, ExportsAreTheFilesTheProgramWrites)
{
    // Opened once, read-only, and shared by every case as the reference for the expected bytes.
    const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(Path(), TSurveyFile::saRead);
    const struct
    {
        QStringList options;
        TSurveyExport::TFormat format;
    } cases[] = {
        {{QStringLiteral("--format=csv")}, TSurveyExport::efHairs},
        {{QStringLiteral("--format=csv"), QStringLiteral("--hairs")}, TSurveyExport::efHairs},
        {{QStringLiteral("--format=csv"), QStringLiteral("--samples")}, TSurveyExport::efSamples},
        {{QStringLiteral("--format=dwc")}, TSurveyExport::efDarwinCore},
    };
    // The first two cases show that csv without --hairs or --samples gives the same bytes as
    // --hairs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const TKeyRun run = Survey(QStringList{QStringLiteral("export"), Path()} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The standard output must be byte for byte the file the library writes in that format.
        EXPECT_EQ(run.out, TSurveyExport::Bytes(*file, c.format));
    }
}

TEST_F(KeySurvey, ListAndShowGiveTheSamplesAndTheHairsWithTheirEdits)
{
    const TKeyRun list = Survey({QStringLiteral("--json"), QStringLiteral("list"), Path()});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonArray samples = list.Json()[QStringLiteral("samples")].toArray();
    // The sample labelled Hostile() is expected first; of the other two, one is in progress and
    // one not started.
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0][QStringLiteral("label")].toString(), Hostile());
    EXPECT_EQ(samples[1][QStringLiteral("status")].toString(), QStringLiteral("in progress"));
    EXPECT_EQ(samples[2][QStringLiteral("status")].toString(), QStringLiteral("not started"));

    const TKeyRun show =
        Survey({QStringLiteral("--json"), QStringLiteral("show"), Path(), Hostile()});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    const QJsonArray hairs =
        show.Json()[QStringLiteral("samples")][0][QStringLiteral("hairList")].toArray();
    ASSERT_EQ(hairs.size(), 1);
    // The one edit made in SetUp by EditConclusion.
    EXPECT_EQ(hairs[0][QStringLiteral("edits")].toInt(), 1);
    // The record read back after the edit is what the JSON conclusion and criteria must round-trip
    // to.
    const THairRecord kept =
        TSurveyHairs(*TSurveyFile::Open(Path(), TSurveyFile::saRead)).Get(FEdited);
    EXPECT_EQ(THairConclusion::FromJson(hairs[0][QStringLiteral("conclusion")].toObject()),
              kept.FConclusion);
    EXPECT_EQ(THairCriteria::FromJson(hairs[0][QStringLiteral("criteria")].toObject()),
              kept.FCriteria);

    // Text keeps each hair on a line of its own, whatever its remark holds.
    const TKeyRun text = Survey({QStringLiteral("show"), Path(), QStringLiteral("A")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Sample A has four hairs, and six line breaks is the expected layout, so any extra break
    // inside a hair's line changes the count.
    EXPECT_EQ(text.out.count('\n'), 6) << text.out.toStdString();
}

TEST_F(KeySurvey, CommandLinesItCannotAnswerSayWhy)
{
    // A file that exists but is 4096 bytes of 'x', for the case that cannot be opened.
    writeFile(FTemp.filePath(QStringLiteral("damaged.vsurvey")), QByteArray(4096, 'x'));
    const struct
    {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("count"), Path()}, 2, "list, show, results or export"},
        {{QStringLiteral("list")}, 2, "too few arguments for survey"},
        {{QStringLiteral("list"), Path(), QStringLiteral("A")}, 2, "takes one FILE"},
        {{QStringLiteral("show"), Path(), QStringLiteral("Z")}, 2, "no sample \"Z\""},
        {{QStringLiteral("export"), Path()}, 2, "--format=csv or --format=dwc"},
        {{QStringLiteral("export"), Path(), QStringLiteral("--format=dwc"),
          QStringLiteral("--hairs")},
         2,
         "leave out --hairs"},
        {{QStringLiteral("export"), Path(), QStringLiteral("--format=csv"),
          QStringLiteral("--hairs"), QStringLiteral("--samples")},
         2,
         "not both"},
        {{QStringLiteral("--json"), QStringLiteral("export"), Path(),
          QStringLiteral("--format=csv")},
         2,
         "leave out --json"},
        {{QStringLiteral("list"), FTemp.filePath(QStringLiteral("none.vsurvey"))},
         1,
         "There is no survey file"},
        {{QStringLiteral("list"), FTemp.filePath(QStringLiteral("damaged.vsurvey"))},
         1,
         "cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Going through Survey means even a refused command must leave the survey folder as it
        // was.
        const TKeyRun run = Survey(c.args);
        EXPECT_EQ(run.exitCode, c.status);
        // A refusal writes nothing to the standard output, only the reason to the standard error.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}
