/*
 * Tests writing survey records, reading them back and checking them. Every field of a hair and a
 * sample must come back from the file unchanged, and hairs are numbered within their sample. An
 * edited conclusion keeps a history, and deleting a sample takes its hairs and their history with
 * it. Labels must be unique, and the checks of samples, texts, conclusions and criteria keep or
 * refuse each listed case. SurveyRecordsTest gives each test a fresh survey with sample "S1"; the
 * plain TEST cases check values alone, with no file.
 */
#include "SurveyFixture.h"
#include "core/EVelloraError.h"
#include "settings/TIniFiler.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"
#include "survey/TSurveyText.h"

namespace {
class SurveyRecordsTest : public SurveyFixture
{
protected:
    // FFile stays open for the whole test; Samples() and Hairs() build a new accessor over it on
    // each call.
    void SetUp() override
    {
        FFile = Create();
        FSample = Samples().Add(Sample(QStringLiteral("S1")));
    }
    TSurveySamples Samples() { return TSurveySamples(*FFile); }
    TSurveyHairs Hairs() { return TSurveyHairs(*FFile); }

    std::unique_ptr<TSurveyFile> FFile;
    qint64 FSample = 0;
};

// True only for EVelloraError; any other exception passes through and fails the test.
bool refused(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EVelloraError&) {
        return true;
    }
    return false;
}
} // namespace

TEST_F(SurveyRecordsTest, AHairIsReadBackExactlyAsItWasRecorded)
{
    // Every criteria field is set away from Hair's defaults, and species are given as {3, 1}, out
    // of id order.
    THairRecord hair = Hair(FSample, {3, 1});
    hair.FCriteria.FValues = {{dfXct, 4},       {dfMedulla, 2}, {dfScPattern, 5}, {dfScDistance, 1},
                              {dfDiameter, 85}, {dfLength, 32}, {dfHairTip, 3},   {dfProfile, 2}};
    hair.FCriteria.FLocState = lsVic;
    hair.FCriteria.FLocRegion = lsSECoast;
    hair.FCriteria.FStateMap = false;
    hair.FCriteria.FExact = false;
    hair.FCriteria.FMismatches = 2;
    hair.FGroup = Hostile();
    hair.FDataFolder = QStringLiteral("/media/usb/Données \u200F");
    hair.FFingerprint = QStringLiteral("sha256:abc");
    hair.FInPlay = {1, 3, 17, 65535};
    hair.FConclusion.FQualifier = THairConclusion::cqProbable;
    // Hostile text followed by 10000 copies of one non-ASCII character.
    hair.FConclusion.FRemark = Hostile() + QString(10000, QChar(0x05D0));
    hair.FImages = {{QStringLiteral("/user/images/1.jpg"), QStringLiteral("diameter 85 µm")},
                    {Hostile(), QString()}};

    const qint64 id = Hairs().Record(hair);
    // The hair is read through a second opening of the file, not through the TSurveyFile that
    // wrote it.
    const std::unique_ptr<TSurveyFile> reopened = Open();
    FFile.reset();
    const THairRecord read = TSurveyHairs(*reopened).Get(id);
    EXPECT_EQ(read.FSample, FSample);
    // The first hair of a sample is numbered 1.
    EXPECT_EQ(read.FNumber, 1);
    EXPECT_EQ(read.FCriteria, hair.FCriteria);
    EXPECT_EQ(read.FGroup, hair.FGroup);
    EXPECT_EQ(read.FDataFolder, hair.FDataFolder);
    EXPECT_EQ(read.FFingerprint, hair.FFingerprint);
    EXPECT_EQ(read.FInPlay, hair.FInPlay);
    EXPECT_EQ(read.FImages, hair.FImages);
    // A set is kept in id order, whatever order it was given in.
    hair.FConclusion.SortSpecies();
    EXPECT_EQ(read.FConclusion, hair.FConclusion);
    // With {3, 1} sorted, taxon 1 comes first.
    EXPECT_EQ(read.FConclusion.FSpecies.first().FId, 1);
}

TEST_F(SurveyRecordsTest, HairsAreNumberedWithinTheirSample)
{
    const qint64 other = Samples().Add(Sample(QStringLiteral("S2")));
    // Although the records interleave, S1's hairs are numbered 1, 2, 3 and the other sample's
    // separately; Of(0) returns the hairs of every sample, all 5.
    for (const qint64 sample : {FSample, other, FSample, FSample, other})
        Hairs().Record(Hair(sample, {1}));
    QList<int> numbers;
    for (const THairRecord& hair : Hairs().Of(FSample))
        numbers << hair.FNumber;
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
    EXPECT_EQ(Hairs().Of(other).size(), 2);
    EXPECT_EQ(Hairs().Of(0).size(), 5);
    // A sample id that does not exist is refused.
    EXPECT_TRUE(refused([&] { Hairs().Record(Hair(other + 100, {1})); }));
}

TEST_F(SurveyRecordsTest, AnEditedConclusionKeepsTheEarlierOneInTheHairsHistory)
{
    const qint64 id = Hairs().Record(Hair(FSample, {1}));
    const THairConclusion first = Hairs().Get(id).FConclusion;
    // {2, 1} is out of order; second is sorted before comparing, since a conclusion is read back
    // with its species in id order.
    THairConclusion second = Hair(FSample, {2, 1}).FConclusion;
    second.FQualifier = THairConclusion::cqPossible;
    second.FRemark = QStringLiteral("scales too worn to tell");
    Hairs().EditConclusion(id, second, QStringLiteral("B. Reviewer"));
    // The same conclusion again is no change and leaves no entry.
    Hairs().EditConclusion(id, second, QStringLiteral("B. Reviewer"));
    THairConclusion third = Hair(FSample, {}).FConclusion;
    Hairs().EditConclusion(id, third, QStringLiteral("C. Auditor"));

    second.SortSpecies();
    EXPECT_EQ(Hairs().Get(id).FConclusion, third);
    const QList<TConclusionChange> history = Hairs().History(id);
    // Two entries: the repeated identical edit added none.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].FBy, QStringLiteral("B. Reviewer"));
    EXPECT_EQ(history[0].FWas, first);
    EXPECT_EQ(history[0].FNow, second);
    EXPECT_EQ(history[1].FBy, QStringLiteral("C. Auditor"));
    EXPECT_EQ(history[1].FWas, second);
    EXPECT_EQ(history[1].FNow, third);
    EXPECT_LE(history[0].FWhen, history[1].FWhen);
    EXPECT_TRUE(history[0].FWhen.isValid());
    // A conclusion that cannot stand is refused, and the hair keeps its own.
    THairConclusion empty = third;
    // third is not identified, so without a reason it fails its check.
    empty.FReason.clear();
    EXPECT_TRUE(refused([&] { Hairs().EditConclusion(id, empty, QStringLiteral("D")); }));
    // The refused edit added no history entry.
    EXPECT_EQ(Hairs().History(id).size(), 2);
}

// Each sample has one hair with one edit, so removing S1 must take exactly one hair and one
// history entry and leave the other sample's.
TEST_F(SurveyRecordsTest, ADeletedSampleTakesItsHairsAndTheirHistoryAndNothingElse)
{
    const qint64 other = Samples().Add(Sample(QStringLiteral("S2")));
    const qint64 gone = Hairs().Record(Hair(FSample, {1}));
    Hairs().EditConclusion(gone, Hair(FSample, {2}).FConclusion, QStringLiteral("B"));
    const qint64 kept = Hairs().Record(Hair(other, {3}));
    Hairs().EditConclusion(kept, Hair(other, {4}).FConclusion, QStringLiteral("B"));

    Samples().Remove(FSample);
    EXPECT_EQ(Samples().All().size(), 1);
    EXPECT_TRUE(refused([&] { Hairs().Get(gone); }));
    EXPECT_TRUE(Hairs().History(gone).isEmpty());
    EXPECT_EQ(Hairs().Of(0).size(), 1);
    EXPECT_EQ(Hairs().History(kept).size(), 1);
    // S1 is already gone, so removing it again is refused.
    EXPECT_TRUE(refused([&] { Samples().Remove(FSample); }));
}

// Sample details come back with what its hairs make of it. FHairCount counts all three hairs.
// FSpeciesFound gets one entry per identified hair, {2} giving one name and {1, 3} two names
// joined by " | ", while the not-identified hair adds none. -90 and 180 are the edge values of the
// allowed ranges.
TEST_F(SurveyRecordsTest, ASampleIsReadBackWithWhatItsHairsMakeOfIt)
{
    TSurveySample sample = Sample(Hostile());
    sample.FKind = QStringLiteral("hair tube");
    sample.FStateMap = false;
    sample.FPlace = lsSECoast;
    sample.FPlaceName = QStringLiteral("South-east coast");
    sample.FLatitude = -90;
    sample.FLongitude = 180;
    sample.FNotes = Hostile();
    sample.FPlannedHairs = 2;
    sample.FId = Samples().Add(sample);
    Hairs().Record(Hair(sample.FId, {2}));
    Hairs().Record(Hair(sample.FId, {1, 3}));
    Hairs().Record(Hair(sample.FId, {}));

    const TSurveySample read = Samples().Get(sample.FId);
    EXPECT_EQ(read.FLabel, sample.FLabel);
    EXPECT_EQ(read.FKind, sample.FKind);
    EXPECT_EQ(read.FCollected, sample.FCollected);
    EXPECT_EQ(read.FStateMap, false);
    EXPECT_EQ(read.FPlace, lsSECoast);
    EXPECT_EQ(read.FPlaceName, sample.FPlaceName);
    EXPECT_EQ(read.FLatitude, sample.FLatitude);
    EXPECT_EQ(read.FLongitude, sample.FLongitude);
    EXPECT_EQ(read.FNotes, sample.FNotes);
    EXPECT_EQ(read.FHairCount, 3);
    EXPECT_EQ(read.FSpeciesFound, (QStringList{QStringLiteral("Macropus giganteus"),
                                               QStringLiteral("Vombatus ursinus | "
                                                              "Trichosurus vulpecula")}));

    TSurveySample changed = read;
    // Clearing both coordinates together is allowed, as the "no coordinates" case of Check shows.
    changed.FLatitude.reset();
    changed.FLongitude.reset();
    changed.FLabel = QStringLiteral("renamed");
    Samples().Update(changed);
    EXPECT_EQ(Samples().Get(sample.FId).FLatitude, std::nullopt);
    EXPECT_EQ(Samples().FindLabel(QStringLiteral("renamed")), sample.FId);
}

// A label already used is refused both on Add and on a renaming Update, and the refused Update
// leaves the old label in place.
TEST_F(SurveyRecordsTest, ASampleLabelIsTheSurveysOwn)
{
    const qint64 other = Samples().Add(Sample(QStringLiteral("S2")));
    EXPECT_TRUE(refused([&] { Samples().Add(Sample(QStringLiteral("S1"))); }));
    TSurveySample renamed = Samples().Get(other);
    renamed.FLabel = QStringLiteral("S1");
    EXPECT_TRUE(refused([&] { Samples().Update(renamed); }));
    EXPECT_EQ(Samples().Get(other).FLabel, QStringLiteral("S2"));
    EXPECT_EQ(Samples().All().size(), 2);
}

// Check alone, with no file. Latitude -90 and longitude -180 are kept while 90.0001 and -180.5 are
// refused. NaN, one coordinate without the other, a blank label, control characters and a negative
// plan are refused. The comma operator in two lambdas sets both coordinates in one expression.
TEST(SurveySampleTest, OnlyASampleThatCanBeReadBackIsKept)
{
    struct Case
    {
        const char* what;
        std::function<void(TSurveySample&)> change;
        bool kept;
    };
    const Case cases[] = {
        {"as given", [](TSurveySample&) {}, true},
        {"southernmost corner", [](TSurveySample& s) { s.FLatitude = -90, s.FLongitude = -180; },
         true},
        {"no coordinates", [](TSurveySample& s) { s.FLatitude.reset(), s.FLongitude.reset(); },
         true},
        {"latitude past the pole", [](TSurveySample& s) { s.FLatitude = 90.0001; }, false},
        {"longitude past the date line", [](TSurveySample& s) { s.FLongitude = -180.5; }, false},
        {"latitude not a number", [](TSurveySample& s) { s.FLatitude = std::nan(""); }, false},
        {"latitude without longitude", [](TSurveySample& s) { s.FLongitude.reset(); }, false},
        {"empty label", [](TSurveySample& s) { s.FLabel = QStringLiteral("  "); }, false},
        {"bell in the notes", [](TSurveySample& s) { s.FNotes = QStringLiteral("a\x07"); }, false},
        {"escape in the collector",
         [](TSurveySample& s) { s.FCollector = QStringLiteral("\x1b[31m"); }, false},
        {"negative plan", [](TSurveySample& s) { s.FPlannedHairs = -1; }, false},
    };
    for (const Case& c : cases) {
        TSurveySample sample = SurveyFixture::Sample(QStringLiteral("S"));
        c.change(sample);
        EXPECT_EQ(!refused([&] { sample.Check(); }), c.kept) << c.what;
    }
}

// No hairs means not started whatever the plan; fewer than planned means in progress; as many as
// planned or more means done; with a plan of 0 any hair means done.
TEST(SurveySampleTest, TheStatusFollowsFromTheHairsAndThePlan)
{
    struct Case
    {
        int planned;
        int hairs;
        TSurveySample::TStatus status;
    };
    const Case cases[] = {
        {0, 0, TSurveySample::ssNotStarted},  {25, 0, TSurveySample::ssNotStarted},
        {25, 1, TSurveySample::ssInProgress}, {25, 24, TSurveySample::ssInProgress},
        {25, 25, TSurveySample::ssDone},      {25, 26, TSurveySample::ssDone},
        {0, 1, TSurveySample::ssDone},
    };
    for (const Case& c : cases) {
        TSurveySample sample;
        sample.FPlannedHairs = c.planned;
        sample.FHairCount = c.hairs;
        EXPECT_EQ(sample.Status(), c.status) << c.planned << " planned, " << c.hairs << " hairs";
    }
}

// Hostile's tab, carriage return and line feed pass, as do format characters such as U+202E and
// U+200F. The C0 and C1 controls listed below are refused, vertical tab and form feed among them.
TEST(SurveyTextTest, TypedTextIsKeptButOtherControlCharactersAreRefused)
{
    const QString kept[] = {
        SurveyFixture::Hostile(),
        QString(10000, QLatin1Char('w')),
        QStringLiteral("\u202Eevil\u202C \u200F"),
    };
    for (const QString& text : kept)
        EXPECT_FALSE(refused([&] { TSurveyText::Check(QStringLiteral("remark"), text); }));
    const char16_t refusedCharacters[] = {0x0000, 0x0001, 0x0007, 0x000B, 0x000C,
                                          0x001B, 0x007F, 0x0085, 0x009B};
    for (const char16_t c : refusedCharacters) {
        const QString text = QStringLiteral("fine") + QChar(c) + QStringLiteral("text");
        EXPECT_TRUE(refused([&] { TSurveyText::Check(QStringLiteral("remark"), text); }))
            << "U+" << std::hex << int(c);
    }
}

// ckOne needs exactly one species and ckOneOf more than one, so one is refused; ckNotIdentified
// needs no species and a reason that is not blank. Kind and reason are overwritten after Hair
// builds the conclusion.
TEST(HairConclusionTest, AConclusionNamesAsManySpeciesAsItsKindSays)
{
    struct Case
    {
        QList<int> species;
        THairConclusion::TKind kind;
        const char* reason;
        bool kept;
    };
    const Case cases[] = {
        {{1}, THairConclusion::ckOne, "", true},
        {{1, 2}, THairConclusion::ckOne, "", false},
        {{}, THairConclusion::ckOne, "", false},
        {{1, 2}, THairConclusion::ckOneOf, "", true},
        {{1}, THairConclusion::ckOneOf, "", false},
        {{}, THairConclusion::ckNotIdentified, "tip only", true},
        {{}, THairConclusion::ckNotIdentified, " ", false},
        {{1}, THairConclusion::ckNotIdentified, "tip only", false},
    };
    for (const Case& c : cases) {
        THairConclusion conclusion = SurveyFixture::Hair(1, c.species).FConclusion;
        conclusion.FKind = c.kind;
        conclusion.FReason = QString::fromUtf8(c.reason);
        EXPECT_EQ(!refused([&] { conclusion.Check(); }), c.kept)
            << THairConclusion::KindName(c.kind).toStdString() << " of " << c.species.size();
    }
}

// The settings start with values the kept criteria do not set (medulla 4, length 20, a region), so
// ApplyTo must clear them to 0 and lsNone. Afterwards the criteria read back from the settings and
// through JSON must both equal kept.
TEST(HairCriteriaTest, CriteriaRestoredIntoTheSettingsAreTheOnesKeptAndNoOthers)
{
    TIniFiler settings;
    settings.FMedulla = 4;
    settings.FLength = 20;
    settings.SetLocRegion(lsNCoast);
    settings.FExactMatch = 1;

    THairCriteria kept;
    kept.FValues = {{dfXct, 3}, {dfScMargin, 2}, {dfDiameter, 40}, {dfProfile, 1}};
    kept.FLocState = lsQLD;
    kept.FStateMap = true;
    kept.FExact = false;
    kept.FMismatches = 3;
    kept.ApplyTo(settings);

    EXPECT_EQ(settings.FMedulla, 0);
    EXPECT_EQ(settings.FLength, 0);
    EXPECT_EQ(settings.FLocRegion, lsNone);
    // The coded location is what matching reads: it follows the restored state.
    EXPECT_NE(settings.FLocStateCoded, 0);
    EXPECT_EQ(settings.FLocRegionCoded, 0);
    EXPECT_EQ(THairCriteria::From(settings), kept);
    EXPECT_EQ(THairCriteria::FromJson(kept.ToJson()), kept);
}
