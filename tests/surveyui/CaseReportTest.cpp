#include "ExternalTools.h"
#include "SurveyFixture.h"
#include "platform/TRtfReader.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"
#include "surveyui/TCaseReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

namespace {
// Text of a width no line holds, made of words so that it breaks between them, with every
// hostile character in it.
QString longText()
{
    QString text;
    while (text.size() < 10'000)
        text += SurveyFixture::Hostile() + QStringLiteral(" word%1 ").arg(text.size());
    return text.left(10'000);
}

// The text with every space, tab and line break taken out, as a reader that lays it out again
// may put its own, and the marks of writing direction, which a page shows by the order of its
// letters: pdftotext gives right-to-left words in their written order wrapped in embeddings.
QString unspaced(QString text)
{
    return text.remove(
        QRegularExpression(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
}

class CaseReportTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        TSurveySample alpha = Sample(QStringLiteral("Alpha ") + Hostile());
        alpha.FNotes = longText();
        FAlpha = samples.Add(alpha);
        FBravo = samples.Add(Sample(QStringLiteral("Bravo tube")));
        THairRecord set = Hair(FAlpha, {2, 3});
        set.FConclusion.FRemark = Hostile();
        set.FConclusion.FExaminer = QStringLiteral("R\u00E9my <Examiner> & {\\b Co}");
        set.FImages = {{QStringLiteral("/home/u/images/hair 1.jpg"),
                        QStringLiteral("diameter 62 microns, calibrated at 400x")}};
        FSetHair = hairs.Record(set);
        hairs.Record(Hair(FAlpha, {}));
        hairs.Record(Hair(FBravo, {1}));
        THairConclusion now = hairs.Get(FSetHair).FConclusion;
        now.FQualifier = THairConclusion::cqProbable;
        hairs.EditConclusion(FSetHair, now, QStringLiteral("B. Reviewer"));
    }

    // Reference data that names each criterion and species in its own words, so that the report
    // is seen to use what it is given.
    static TCaseWords Words()
    {
        TCaseWords words;
        words.FCriteria = [](const THairCriteria& criteria) {
            QStringList lines;
            for (auto it = criteria.FValues.cbegin(); it != criteria.FValues.cend(); ++it)
                lines << QStringLiteral("Feature F%1 is state S%2")
                             .arg(int(it.key()))
                             .arg(it.value());
            return lines;
        };
        words.FSpecies = [](int id) { return Taxon(id).FScientific; };
        return words;
    }

    QString Report(qint64 sample)
    {
        const std::unique_ptr<TSurveyFile> file = Open();
        QTextDocument document;
        TCaseReport(*file, Words()).Build(document, sample);
        return document.toPlainText();
    }

    qint64 FAlpha = 0;
    qint64 FBravo = 0;
    qint64 FSetHair = 0;
};
} // namespace

// A sample's report holds each hair's evidence in words: the criteria and species in play as
// the reference data names them, the conclusion with its qualifier, the image with its
// measurements, the history, who and when, the fingerprint and the limitations.
TEST_F(CaseReportTest, ASamplesReportGivesEachHairsEvidenceInWords)
{
    const QString text = Report(FAlpha);
    const QStringList expected = {
        QStringLiteral("Case report: sample Alpha "),
        QStringLiteral("Hair 1"),
        QStringLiteral("Hair 2"),
        QStringLiteral("Conclusion: one of %1 | %2 (probable)")
            .arg(Taxon(2).FScientific, Taxon(3).FScientific),
        QStringLiteral("Conclusion: not identified: broken shaft (certain)"),
        QStringLiteral("Feature F%1 is state S2").arg(int(dfXct)),
        QStringLiteral("Feature F%1 is state S60").arg(int(dfDiameter)),
        QStringLiteral("Species left in play (4): %1; %2; %3; %4")
            .arg(Taxon(1).FScientific, Taxon(2).FScientific, Taxon(3).FScientific,
                 Taxon(4).FScientific),
        QStringLiteral("Matching: exact"),
        QStringLiteral("Reference data: /opt/vellora/Data, fingerprint sha256:00"),
        QStringLiteral("Recorded image: /home/u/images/hair 1.jpg: diameter 62 microns, "
                       "calibrated at 400x"),
        QStringLiteral("by B. Reviewer: was one of %1 | %2 (certain)")
            .arg(Taxon(2).FScientific, Taxon(3).FScientific),
        QStringLiteral("Examiners: A. Examiner"),
        TCaseReport::Limitations(),
    };
    for (const QString& part : expected)
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bravo tube")));
    EXPECT_EQ(text.count(QStringLiteral("Hair ")), 2);
}

// The survey's report holds every sample and every hair; without the reference data's words it
// still names each criterion and species by what is kept.
TEST_F(CaseReportTest, TheSurveysReportHoldsEverySampleEvenWithoutTheReferenceData)
{
    const QString whole = Report(0);
    EXPECT_TRUE(whole.startsWith(QStringLiteral("Case report: Dingo diet, Snowy Mountains")));
    EXPECT_TRUE(whole.contains(QStringLiteral("Sample Alpha ")));
    EXPECT_TRUE(whole.contains(QStringLiteral("Sample Bravo tube")));
    EXPECT_EQ(whole.count(QStringLiteral("Hair ")), 3);
    EXPECT_EQ(whole.count(QStringLiteral("Limitations.")), 1);

    const std::unique_ptr<TSurveyFile> file = Open();
    QTextDocument document;
    TCaseReport(*file, {}).Build(document, FBravo);
    const QString bare = document.toPlainText();
    EXPECT_TRUE(bare.contains(QStringLiteral("feature %1: 3").arg(int(dfMedulla))));
    EXPECT_TRUE(bare.contains(QStringLiteral("Species left in play (4): species 1; species 2; "
                                             "species 3; species 4")));
}

// Quotes, markup, RTF control words, right-to-left marks and 10,000 characters come back
// unchanged from the rich text, read by our reader and by unrtf, and from the PDF by pdftotext.
TEST_F(CaseReportTest, HostileTextComesBackUnchangedFromRichTextAndPdf)
{
    const std::unique_ptr<TSurveyFile> file = Open();
    QTextDocument document;
    TCaseReport(*file, Words()).Build(document, FAlpha);
    const QString shown = document.toPlainText();
    const QString examiner = QStringLiteral("R\u00E9my <Examiner> & {\\b Co}");
    // The document holds a typed line break as a paragraph's end.
    const auto asShown = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    for (const QString& text : {Hostile(), longText(), examiner})
        ASSERT_TRUE(shown.contains(asShown(text))) << text.left(80).toStdString();

    const QString rtf = FTemp.filePath(QStringLiteral("case.rtf"));
    TCaseReport::SaveRtf(document, rtf);
    QFile in(rtf);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QTextDocument back;
    TRtfReader::Read(in.readAll(), back);
    EXPECT_EQ(back.toPlainText(), shown);
    const QString unrtf = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
    for (const QString& text :
         {QStringLiteral("\"Quoted\", comma,"), QStringLiteral("<b>&amp; {\\rtf1\\par\\'e9}"),
          QStringLiteral("<Examiner> & {\\b Co}")})
        EXPECT_TRUE(unrtf.contains(text)) << text.toStdString();

    const QString pdf = FTemp.filePath(QStringLiteral("case.pdf"));
    TCaseReport::SavePdf(document, pdf, QFont());
    // Laid out as printed, so that text running over pages stays in order, without the
    // pages' footers.
    const QString printed = unspaced(
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .remove(QRegularExpression(QStringLiteral("^\\s*Page \\d+\\s*$"),
                                       QRegularExpression::MultilineOption)));
    for (const QString& text : {Hostile(), longText(), examiner})
        EXPECT_TRUE(printed.contains(unspaced(text))) << text.left(80).toStdString();
}
