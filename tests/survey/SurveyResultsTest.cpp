/*
 * Checks TSurveyResults against a tally kept by the test itself. Each test creates a survey file,
 * adds samples through TSurveySamples and records hairs through TSurveyHairs, and only then has
 * TSurveyResults::Of read the file back. ExpectSame compares every count, share and row with the
 * Tally, and checks that rows come in falling order of samples. The other tests cover a one-of set
 * written in two orders, and a survey whose only sample has no hairs.
 */
#include "SurveyFixture.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"

#include <QJsonArray>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

namespace {
class SurveyResultsTest : public SurveyFixture
{
protected:
    // Counts what the hairs recorded were concluded to be, as a person would with a tally sheet:
    // per conclusion (a set of species ids) the samples and the hairs.
    struct Tally
    {
        QMap<QList<int>, QSet<qint64>> samples;
        QMap<QList<int>, int> hairs;
        QSet<qint64> examined;
        int all = 0;
        int unidentified = 0;

        void Add(qint64 sample, QList<int> species)
        {
            // Sorting makes {2, 1} and {1, 2} one key, so a one-of set counts as a single
            // conclusion whatever order its species were given in.
            std::sort(species.begin(), species.end());
            ++all;
            // A sample becomes examined with its first hair, even an unidentified one; a sample
            // with no hairs never gets here and so stays out of every sample share.
            examined.insert(sample);
            // An empty conclusion counts towards all hairs and the unidentified ones but gets no
            // row.
            if (species.isEmpty()) {
                ++unidentified;
                return;
            }
            // A set, so a sample with several hairs of one conclusion is counted once for it.
            samples[species].insert(sample);
            ++hairs[species];
        }
    };

    static QList<int> IdsOf(const TSurveyResults::TRow& row)
    {
        QList<int> ids;
        for (const TSurveyTaxon& taxon : row.FSpecies)
            ids << taxon.FId;
        return ids;
    }

    static void ExpectSame(const TSurveyResults& results, const Tally& tally)
    {
        EXPECT_EQ(results.HairCount(), tally.all);
        EXPECT_EQ(results.SampleCount(), tally.examined.size());
        EXPECT_EQ(results.UnidentifiedHairs(), tally.unidentified);
        // The whole survey and the chosen samples both include sample 0, which always gets at
        // least one hair, so tally.all is never zero here.
        EXPECT_DOUBLE_EQ(results.UnidentifiedShare(), double(tally.unidentified) / tally.all);
        // One row per distinct non-empty conclusion, because unidentified hairs never enter
        // tally.hairs.
        ASSERT_EQ(results.Rows().size(), tally.hairs.size());
        for (const TSurveyResults::TRow& row : results.Rows()) {
            const QList<int> ids = IdsOf(row);
            SCOPED_TRACE(TSurveyResults::Label(row).toStdString());
            EXPECT_EQ(row.FOneOf, ids.size() > 1);
            EXPECT_EQ(row.FSamples, tally.samples.value(ids).size());
            EXPECT_EQ(row.FHairs, tally.hairs.value(ids));
            EXPECT_DOUBLE_EQ(results.SampleShare(row),
                             double(tally.samples.value(ids).size()) / tally.examined.size());
            EXPECT_DOUBLE_EQ(results.HairShare(row), double(tally.hairs.value(ids)) / tally.all);
        }
        // Only the order of sample counts is checked, so rows with equal counts may come in any
        // order.
        for (qsizetype i = 1; i < results.Rows().size(); ++i)
            EXPECT_GE(results.Rows()[i - 1].FSamples, results.Rows()[i].FSamples);
    }
};

// {1} and {2} are listed twice, so they are drawn about twice as often, and {} gives unidentified
// hairs.
const QList<int> cConclusions[] = {{1}, {2}, {3}, {4}, {1, 2}, {2, 3}, {}, {1}, {2}};
} // namespace

TEST_F(SurveyResultsTest, SharesOfSamplesAndHairsAreThoseATallyGives)
{
    const std::unique_ptr<TSurveyFile> file = Create();
    TSurveySamples samples(*file);
    TSurveyHairs hairs(*file);
    // A fixed seed, so every run draws the same hair counts and conclusions.
    QRandomGenerator random(51);
    Tally tally;
    Tally chosenTally;
    QList<qint64> chosen;
    for (int s = 0; s < 12; ++s) {
        const qint64 sample = samples.Add(Sample(QStringLiteral("S%1").arg(s)));
        // Samples 0, 3, 6 and 9 are chosen; 3 is also one of the unexamined ones (3, 7, 11), so
        // the chosen shares must leave it out.
        if (s % 3 == 0)
            chosen << sample;
        // One sample of four stays unexamined: it counts in no share.
        const int count = s % 4 == 3 ? 0 : 1 + int(random.bounded(7));
        for (int h = 0; h < count; ++h) {
            const QList<int> species = cConclusions[random.bounded(int(std::size(cConclusions)))];
            hairs.Record(Hair(sample, species));
            tally.Add(sample, species);
            if (s % 3 == 0)
                chosenTally.Add(sample, species);
        }
    }
    {
        SCOPED_TRACE("the whole survey");
        ExpectSame(TSurveyResults::Of(*file), tally);
    }
    {
        SCOPED_TRACE("the samples chosen");
        // chosenTally holds only the hairs of chosen samples, so the results must use nothing
        // outside that list.
        ExpectSame(TSurveyResults::Of(*file, chosen), chosenTally);
    }
}

TEST_F(SurveyResultsTest, AOneOfSetIsCountedAsASetAndNeverSplitIntoItsSpecies)
{
    const std::unique_ptr<TSurveyFile> file = Create();
    TSurveySamples samples(*file);
    TSurveyHairs hairs(*file);
    const qint64 a = samples.Add(Sample(QStringLiteral("A")));
    const qint64 b = samples.Add(Sample(QStringLiteral("B")));
    // Both hairs of A give the same set in different orders, so they make one row with 2 hairs and
    // 1 sample.
    hairs.Record(Hair(a, {2, 1}));
    hairs.Record(Hair(a, {1, 2}));
    hairs.Record(Hair(b, {1}));
    hairs.Record(Hair(b, {}));

    const TSurveyResults results = TSurveyResults::Of(*file);
    ASSERT_EQ(results.Rows().size(), 2);
    const TSurveyResults::TRow& set = results.Rows()[0];
    EXPECT_EQ(TSurveyResults::Label(set),
              QStringLiteral("one of Vombatus ursinus | Macropus giganteus"));
    EXPECT_EQ(set.FHairs, 2);
    EXPECT_EQ(set.FSamples, 1);
    const TSurveyResults::TRow& wombat = results.Rows()[1];
    EXPECT_EQ(IdsOf(wombat), QList<int>{1});
    EXPECT_EQ(wombat.FHairs, 1);
    // Both samples are examined, so the wombat's one sample gives 1/2; its one hair of four gives
    // 1/4, as does B's unidentified hair.
    EXPECT_DOUBLE_EQ(results.SampleShare(wombat), 0.5);
    EXPECT_DOUBLE_EQ(results.HairShare(wombat), 0.25);
    EXPECT_DOUBLE_EQ(results.UnidentifiedShare(), 0.25);
    const QJsonObject json = results.ToJson();
    EXPECT_EQ(json[QStringLiteral("hairs")].toInt(), 4);
    EXPECT_EQ(json[QStringLiteral("results")][0][QStringLiteral("conclusion")].toString(),
              QStringLiteral("one of"));
    EXPECT_EQ(json[QStringLiteral("results")][0][QStringLiteral("species")].toArray().size(), 2);
    EXPECT_DOUBLE_EQ(
        json[QStringLiteral("results")][1][QStringLiteral("frequencyOfOccurrence")].toDouble(),
        0.5);
}

TEST_F(SurveyResultsTest, ASurveyWithoutHairsHasNoSharesToDivideByZero)
{
    const std::unique_ptr<TSurveyFile> file = Create();
    // The sample has no hairs, so it is unexamined: the sample count is 0 and the unidentified
    // share is reported as 0 rather than 0/0.
    TSurveySamples(*file).Add(Sample(QStringLiteral("A")));
    const TSurveyResults results = TSurveyResults::Of(*file);
    EXPECT_EQ(results.SampleCount(), 0);
    EXPECT_TRUE(results.Rows().isEmpty());
    EXPECT_EQ(results.UnidentifiedShare(), 0.0);
}
