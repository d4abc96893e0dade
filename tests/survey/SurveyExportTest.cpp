/*
 * Tests the three CSV exports of a survey file by having Python's csv module read each one back in
 * strict mode and comparing the fields with what the file holds. The fixture fills one hostile
 * sample, with long, awkward texts and five hairs, and one plain sample with one hair. ReadBack
 * saves an export, runs the Python reader on it and returns its JSON, which carries the header,
 * each row keyed by column and the set of row widths. The Darwin Core test also checks the header
 * against the standard's published term list.
 */
#include "ExternalTools.h"
#include "SurveyFixture.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {
// Python's csv module reading a file as an analyst would: the header and each row by name.
const char* const cReader = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
print(json.dumps({'header': rows[0], 'rows': [dict(zip(rows[0], r)) for r in rows[1:]],
                  'widths': sorted(set(len(r) for r in rows))}))
)";

// SetUp builds the survey each test exports; ReadBack and Field read the export back.
class SurveyExportTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        FFile = Create();
        TSurveySamples samples(*FFile);
        TSurveyHairs hairs(*FFile);
        // The hostile text goes into every free-text field of the sample, and the notes also get
        // 10000 extra characters.
        TSurveySample hostile = Sample(Hostile());
        hostile.FNotes = Hostile() + QString(10000, QLatin1Char('n'));
        hostile.FCollector = Hostile();
        hostile.FPlaceName = Hostile();
        FHostile = samples.Add(hostile);
        FPlain = samples.Add(Sample(QStringLiteral("plain")));
        // Five hairs for the hostile sample: two for species 1, two for the set of 2 and 3 given
        // in both orders, and one not identified.
        for (const QList<int>& species : {QList<int>{1}, {2, 3}, {1}, {}, {3, 2}}) {
            THairRecord hair = Hair(FHostile, species);
            // Each remark is followed by 10000 copies of a non-Latin character, so long fields
            // outside ASCII must survive the export.
            hair.FConclusion.FRemark = Hostile() + QString(10000, QChar(0x05D0));
            hair.FConclusion.FExaminer = Hostile();
            hairs.Record(hair);
        }
        hairs.Record(Hair(FPlain, {4}));
    }

    // What Python's csv module reads from the export.
    QJsonObject ReadBack(TSurveyExport::TFormat format)
    {
        const QString path = FTemp.filePath(QStringLiteral("export.csv"));
        TSurveyExport::Save(*FFile, format, path);
        // The reader script is passed with -c, and the export's path becomes its first argument.
        const QString out = RunTool(QStringLiteral("python3"),
                                    {QStringLiteral("-c"), QLatin1String(cReader), path});
        const QJsonObject read = QJsonDocument::fromJson(out.toUtf8()).object();
        // The row widths are collected as a set, so a single entry means every row, header
        // included, has the same number of fields.
        EXPECT_EQ(read[QStringLiteral("widths")].toArray().size(), 1) << "rows of unequal width";
        return read;
    }

    // A column missing from the row reads as an empty string, so the comparison fails rather than
    // crashing.
    static QString Field(const QJsonValue& row, const char* column)
    {
        return row[QLatin1String(column)].toString();
    }

    std::unique_ptr<TSurveyFile> FFile;
    qint64 FHostile = 0;
    qint64 FPlain = 0;
};
} // namespace

TEST_F(SurveyExportTest, HairsComeBackFromPythonsCsvExactlyAsKept)
{
    const QJsonObject read = ReadBack(TSurveyExport::efHairs);
    const QJsonArray rows = read[QStringLiteral("rows")].toArray();
    // The rows must match this list of hairs one for one and in the same order.
    const QList<THairRecord> hairs = TSurveyHairs(*FFile).Of(0);
    ASSERT_EQ(rows.size(), hairs.size());
    const QString hostileLabel = TSurveySamples(*FFile).Get(FHostile).FLabel;
    for (qsizetype i = 0; i < hairs.size(); ++i) {
        const THairRecord& hair = hairs[i];
        const QJsonValue row = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(row, "sample"),
                  hair.FSample == FHostile ? hostileLabel : QStringLiteral("plain"));
        EXPECT_EQ(Field(row, "hair"), QString::number(hair.FNumber));
        EXPECT_EQ(Field(row, "remark"), hair.FConclusion.FRemark);
        EXPECT_EQ(Field(row, "examiner"), hair.FConclusion.FExaminer);
        EXPECT_EQ(Field(row, "reason"), hair.FConclusion.FReason);
        EXPECT_EQ(Field(row, "conclusion"), THairConclusion::KindName(hair.FConclusion.FKind));
        QStringList names;
        for (const TSurveyTaxon& taxon : hair.FConclusion.FSpecies)
            names << taxon.FScientific;
        // Several species share one cell, joined with " | ".
        EXPECT_EQ(Field(row, "scientificName"), names.join(QStringLiteral(" | ")));
        // The criteria travel as JSON text in one cell and must parse back to criteria equal to
        // those stored.
        EXPECT_EQ(THairCriteria::FromJson(
                      QJsonDocument::fromJson(Field(row, "criteria").toUtf8()).object()),
                  hair.FCriteria);
    }
}

TEST_F(SurveyExportTest, SamplesComeBackFromPythonsCsvExactlyAsKept)
{
    const QJsonArray rows = ReadBack(TSurveyExport::efSamples)[QStringLiteral("rows")].toArray();
    const QList<TSurveySample> samples = TSurveySamples(*FFile).All();
    ASSERT_EQ(rows.size(), samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(rows[i], "label"), samples[i].FLabel);
        EXPECT_EQ(Field(rows[i], "notes"), samples[i].FNotes);
        EXPECT_EQ(Field(rows[i], "collector"), samples[i].FCollector);
        EXPECT_EQ(Field(rows[i], "place"), samples[i].FPlaceName);
        // The latitude is dereferenced, so every fixture sample must have one.
        EXPECT_EQ(Field(rows[i], "latitude").toDouble(), *samples[i].FLatitude);
        EXPECT_EQ(Field(rows[i], "hairs"), QString::number(samples[i].FHairCount));
        EXPECT_EQ(Field(rows[i], "status"), TSurveySample::StatusName(samples[i].Status()));
    }
}

TEST_F(SurveyExportTest, DarwinCoreHasOneOccurrencePerSpeciesPerSampleUnderTheStandardsTerms)
{
    const QJsonObject read = ReadBack(TSurveyExport::efDarwinCore);
    // The header row of Darwin Core's own occurrence core file, as TDWG publishes it.
    const QStringList terms =
        QString::fromUtf8(
            readFile(QStringLiteral(VELLORA_SOURCE_DIR "/tests/survey/dwc-occurrence-terms.csv")))
            .trimmed()
            .split(QLatin1Char(','));
    // More than 100 terms shows the term file was read and split.
    ASSERT_GT(terms.size(), 100);
    QStringList header;
    for (const QJsonValue& term : read[QStringLiteral("header")].toArray()) {
        header << term.toString();
        EXPECT_TRUE(terms.contains(term.toString())) << term.toString().toStdString();
    }
    // The header must hold only standard terms, in the order DarwinCoreTerms gives.
    EXPECT_EQ(header, TSurveyExport::DarwinCoreTerms());

    // The hostile sample holds the wombat (twice) and the set of kangaroo and possum (twice,
    // given in either order); the plain sample the rat. Not identified hairs are no occurrence.
    const QJsonArray rows = read[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    QSet<QString> ids;
    QStringList names;
    for (const QJsonValue& row : rows) {
        ids.insert(Field(row, "occurrenceID"));
        names << Field(row, "scientificName");
        EXPECT_EQ(Field(row, "basisOfRecord"), QStringLiteral("MaterialSample"));
        EXPECT_EQ(Field(row, "eventDate"), QStringLiteral("2026-03-14"));
        EXPECT_EQ(Field(row, "decimalLatitude").toDouble(), -36.4321);
        EXPECT_EQ(Field(row, "decimalLongitude").toDouble(), 148.2625);
        EXPECT_EQ(Field(row, "dateIdentified"), QStringLiteral("2026-04-01T10:30:00Z"));
    }
    // Every occurrence needs its own occurrenceID.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Vombatus ursinus"),
                                  QStringLiteral("Macropus giganteus | Trichosurus vulpecula"),
                                  QStringLiteral("Rattus rattus")}));
    EXPECT_EQ(Field(rows[0], "recordedBy"), Hostile());
    EXPECT_EQ(Field(rows[0], "stateProvince"), Hostile());
    EXPECT_EQ(Field(rows[0], "identifiedBy"), Hostile());
    EXPECT_TRUE(Field(rows[1], "identificationRemarks").contains(QLatin1String("cannot tell")));
    // The wombat row counts its two hairs out of the hostile sample's five.
    EXPECT_TRUE(Field(rows[0], "identificationRemarks").startsWith(QLatin1String("2 of 5 hairs")));
}
