/*
 * Checks that killing a process in the middle of a change leaves the survey either untouched or
 * fully changed, and still readable. SetUp fills a survey with 30 samples of 10 hairs and keeps a
 * copy. KillDuring runs the change once uninterrupted to time it and learn its result, then hands
 * restore and work to KillAtRandomMoments. After each kill, Contents must equal the before or the
 * after state. The export test does the same for a CSV file and also expects the survey itself to
 * be unchanged.
 */
#include "ChildProcess.h"
#include "SurveyFixture.h"
#include "TestFiles.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"

#include <QFile>
#include <iostream>

namespace {
// Kills a second program at random moments while it changes the survey; each kill must leave the
// survey as it was before the change or as it is after it, and readable.
class SurveyKillTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        // 300 hairs in all; the species id cycles as 1 + (s + h) % 4, so sample 2's fourth hair (h
        // = 3) gets 1 + 5 % 4 = 2. FSample and FHair end as the last sample and its tenth hair.
        for (int s = 0; s < 30; ++s) {
            FSample = samples.Add(Sample(QStringLiteral("S%1").arg(s)));
            for (int h = 0; h < 10; ++h)
                FHair = hairs.Record(Hair(FSample, {1 + (s + h) % 4}));
        }
        FKept = FTemp.filePath(QStringLiteral("kept.vsurvey"));
        Keep(FKept);
    }

    // Runs change in killed programs.
    void KillDuring(const std::function<void(TSurveyFile&)>& change, quint32 seed)
    {
        // Puts the kept survey back, undoing whatever an earlier run left.
        const auto restore = [&] { Restore(FKept); };
        // Opens its own TSurveyFile in whichever process runs it; the temporary is destroyed when
        // the change returns.
        const auto work = [&] { change(*Open()); };
        const QString before = Contents();
        const qint64 wholeUs = TimeWholeRunInChild(restore, work);
        EXPECT_GE(wholeUs, 0);
        const QString after = Contents();
        // Without a real change, before and after would be equal and the check below could not
        // tell an interrupted change from a whole one.
        EXPECT_NE(after, before);
        int unchanged = 0;
        int changed = 0;
        KillAtRandomMoments(
            cKills, seed, wholeUs, restore, work,
            [&](qint64 delay) {
                const QString now = Contents();
                // Each kill must leave exactly one of the two states; changed counts are only
                // printed, but at least one kill must land before the change took effect, or no
                // interruption was tested.
                EXPECT_TRUE(now == before || now == after)
                    << "killed after " << delay << " of " << wholeUs
                    << " microseconds: " << now.left(200).toStdString();
                unchanged += now == before;
                changed += now == after;
            },
            0.5);
        EXPECT_GT(unchanged, 0);
        std::cout << "whole change " << wholeUs << " us; " << unchanged
                  << " kills left the survey as it was, " << changed << " as changed\n";
    }

    // Number of killed runs per test, each after its own random delay drawn from seed.
    static constexpr int cKills = 16;
    QString FKept;
    qint64 FSample = 0;
    qint64 FHair = 0;
};
} // namespace

TEST_F(SurveyKillTest, AKillWhileRecordingAHairLeavesTheSurveyWithoutItOrWithItWhole)
{
    // A 60000-character remark and two images make the hair's write large.
    THairRecord hair = Hair(FSample, {1, 2});
    hair.FConclusion.FRemark = QString(60000, QLatin1Char('r'));
    hair.FImages = {{QStringLiteral("a.jpg"), QStringLiteral("diameter 40 µm")},
                    {QStringLiteral("b.jpg"), QString()}};
    KillDuring([&](TSurveyFile& file) { TSurveyHairs(file).Record(hair); }, 11);
}

TEST_F(SurveyKillTest, AKillWhileEditingAConclusionLeavesTheOldOneOrTheNewOneWithItsHistory)
{
    // Replaces the conclusion of FHair, the last hair recorded in SetUp, with a not-identified one
    // whose reason is 60000 characters long; the history entry must appear or be missing together
    // with it.
    THairConclusion now = Hair(FSample, {}).FConclusion;
    now.FReason = QString(60000, QLatin1Char('w'));
    KillDuring(
        [&](TSurveyFile& file) {
            TSurveyHairs(file).EditConclusion(FHair, now, QStringLiteral("B"));
        },
        12);
}

TEST_F(SurveyKillTest, AKillWhileDeletingASampleLeavesItWithAllItsHairsOrGoneWithThem)
{
    // The last sample carries 10 hairs, all of which must go with it or stay.
    KillDuring([&](TSurveyFile& file) { TSurveySamples(file).Remove(FSample); }, 13);
}

// The export only reads the survey, so Contents must not change; the CSV file must be either the
// old text or the full new export, never a part of it.
TEST_F(SurveyKillTest, AKillWhileExportingLeavesTheSurveyAndTheOldExportOrTheWholeNewOne)
{
    const QString path = FTemp.filePath(QStringLiteral("occurrences.csv"));
    const QByteArray old = "an export made before\r\n";
    writeFile(path, old);
    const QByteArray whole = TSurveyExport::Bytes(*Open(), TSurveyExport::efDarwinCore);
    const QString survey = Contents();
    const auto restore = [&] { writeFile(path, old); };
    const auto work = [&] { TSurveyExport::Save(*Open(), TSurveyExport::efDarwinCore, path); };
    const qint64 wholeUs = TimeWholeRunInChild(restore, work);
    ASSERT_GE(wholeUs, 0);
    // The uninterrupted run must write exactly the bytes Bytes returns, since each kill is
    // compared against them.
    ASSERT_EQ(readFile(path), whole);
    int oldOnes = 0;
    KillAtRandomMoments(
        cKills, 14, wholeUs, restore, work,
        [&](qint64 delay) {
            const QByteArray now = readFile(path);
            EXPECT_TRUE(now == old || now == whole) << "killed after " << delay << " us";
            oldOnes += now == old;
            EXPECT_EQ(Contents(), survey);
        },
        0.5);
    EXPECT_GT(oldOnes, 0);
}
