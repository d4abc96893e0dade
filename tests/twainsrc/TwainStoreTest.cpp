/*
 * Tests the store of captured images: how a sample, a diagnostic feature and an image number are
 * packed into one id and checked, how new or moved images are numbered and limited per sample and
 * feature, and how the current image, the one-sample or all-samples view and stepping through it
 * behave. Each fixture test works on the store, its settings and a main form whose errors are
 * recorded, all from the fixture. Several tests add records straight to the Twain table to make
 * states the store would not make itself. Many checks depend on call order: the current id is set
 * by UpdateTwainId or the setters, and GetCount reopens the view and resets a current id that no
 * longer exists.
 */
#include "TwainFixture.h"

#include "core/EVelloraError.h"
#include "measure/TMeasurement.h"
#include "twainsrc/TImageRecList.h"

namespace {
using TwainStoreTest = TwainFixture;

// The strip of a dialog as the store fills it: what it was given, in order.
class TRecordingList : public TwainImageLists::TImageRecList
{
public:
    void clearList() override { FRecs.clear(); }
    // Keeps each record and its feature in the order given and returns the new count, so FRecs and
    // FFeatures stay index-aligned.
    int AddImage(const TwainImageLists::TImageRec& rec, TDiagFeature df) override
    {
        FRecs << rec;
        FFeatures << df;
        return int(FRecs.size());
    }
    // Counted so a test can check how many times one fill lays the strip out.
    void Layout() override { ++FLayouts; }

    QList<TwainImageLists::TImageRec> FRecs;
    QList<TDiagFeature> FFeatures;
    int FLayouts = 0;
};

// The refusal a new image gets when its sample has no number left; it must match the recorded
// error exactly, CRLF included.
const QString cLimitMessage = QStringLiteral(
    "There is a maximum of 255 images for any one sample.\r\nPlease add the images to a new "
    "sample.");
} // namespace

// The packed id is sample * 65536 + feature code * 256 + number, as the dfXct and dfMedulla rows
// show: dfXct packs as 1 (65536 + 256 + 1 for sample 1, image 1) and dfMedulla as 2 (3 * 65536 +
// 512). The dfSc features share the cuticle's code, so they unpack as dfCuticle.
TEST(TwainPacking, PacksSampleFeatureAndNumberAndReadsThemBack)
{
    struct Case
    {
        // packed is the expected id; unpackedDf is the feature read back, which differs from df
        // only for features that pack as another.
        int sample, number, df, packed, unpackedDf;
    } cases[] = {
        {2, 3, dfScMargin, 133891, dfCuticle},
        {2, 3, dfScPattern, 133891, dfCuticle},
        {1, 1, dfXct, 65536 + 256 + 1, dfXct},
        {65535, 255, dfMedulla, int(0xFFFF02FFu), dfMedulla},
        {3, 0, dfMedulla, 3 * 65536 + 512, dfMedulla},
    };
    // Sample 65535 fills the top sixteen bits, so that expected id is written as the int with the
    // bits of 0xFFFF02FF; the last row shows image number 0 is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(TTwainDefnServer::PackBatchNo(c.sample, c.number, c.df), c.packed);
        // Each output starts at -1, so a field UnPackBatchNo left unwritten would show.
        int b = -1, df = -1, n = -1;
        TTwainDefnServer::UnPackBatchNo(c.packed, b, df, n);
        EXPECT_EQ(b, c.sample);
        EXPECT_EQ(df, c.unpackedDf);
        EXPECT_EQ(n, c.number);
    }
}

// Numbers and samples just outside the fields the packing gives them are refused, and the error
// names the part that is out of range; dfNone is refused before any range is checked.
TEST(TwainPacking, RefusesAnUndefinedFeatureAndNumbersOutOfRange)
{
    EXPECT_ERROR(TTwainDefnServer::PackBatchNo(1, 1, dfNone),
                 "TTwainDefnServer.PackBatchNo\r\nCant save image for an undefined feature type.");
    struct Case
    {
        int sample, number;
        const char* part;
    } cases[] = {{1, 256, "image number 256"},
                 {1, -1, "image number -1"},
                 {65536, 1, "sample number 65536"},
                 {-1, 1, "sample number -1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Packing that succeeds is a failure of the case; only the message is checked, for the
        // text in part.
        try {
            TTwainDefnServer::PackBatchNo(c.sample, c.number, dfXct);
            ADD_FAILURE() << "packed";
        } catch (const EVelloraError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.part)))
                << error.message().toStdString();
        }
    }
}

TEST_F(TwainStoreTest, ImagesAreNumberedAfterTheHighestInUseOfTheirSample)
{
    // Numbering is per sample and feature: sample 2 and the medulla each start again at 1.
    Keep(1, dfXct);
    Keep(1, dfXct);
    Keep(1, dfXct);
    Keep(2, dfXct);
    Keep(1, dfMedulla);
    // Ids() is compared in ascending id order, so sample sorts before feature, and feature before
    // number.
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(1, 2, dfXct), Id(1, 3, dfXct),
                                 Id(1, 1, dfMedulla), Id(2, 1, dfXct)}));
    // Deleting image 2 frees its number for no one.
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    // Deleting image 2 leaves 1 and 3, so the next number is 4, one above the highest, not the
    // freed 2.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    EXPECT_TRUE(FStore->DeleteRecord());
    EXPECT_EQ(FStore->NextTwainId(1, dfXct), Id(1, 4, dfXct));
    // A scale feature is stored as the cuticle, so sample 9's next id names dfCuticle.
    EXPECT_EQ(FStore->NextTwainId(9, dfScDistance), Id(9, 1, dfCuticle));
    // Keeping sets the feature but leaves the current image alone.
    FStore->SetTwainId(0);
    Keep(1, dfScPattern);
    // The feature kept is the cuticle, not dfScPattern, as in packing.
    EXPECT_EQ(FStore->DiagFeature(), dfCuticle);
    EXPECT_EQ(FStore->GetTwainId(), 0);
}

// NextBatch is one above the highest sample of the current feature, or 1 when it has none;
// MaxBatch is one above the highest sample of any feature, here 4 + 1 from the medulla images.
TEST_F(TwainStoreTest, NextBatchIsPerFeatureAndMaxBatchOverAllFeatures)
{
    FStore->SetDiagFeature(dfXct);
    EXPECT_EQ(FStore->NextBatch(), 1);
    EXPECT_EQ(FStore->MaxBatch(), 1);
    AddImages({Id(1, 1, dfMedulla), Id(4, 1, dfMedulla), Id(4, 2, dfMedulla)});
    EXPECT_EQ(FStore->NextBatch(), 1);
    EXPECT_EQ(FStore->MaxBatch(), 5);
    FStore->SetDiagFeature(dfMedulla);
    EXPECT_EQ(FStore->NextBatch(), 5);
}

// The limit follows the highest number in use, not the count: a lone image numbered 255 fills the
// sample, since its next number would be 256, which cannot be packed.
TEST_F(TwainStoreTest, ASampleTakesAtMost255ImagesOfAFeature)
{
    struct Case
    {
        const char* what;
        QList<int> numbers; // already in sample 1 of the cross-section
        bool kept;
    } cases[] = {
        {"254 images", {}, true},
        {"255 images", {}, false},
        {"one image numbered 255", {255}, false},
    };
    QList<int> full;
    for (int n = 1; n <= 255; ++n)
        full << n;
    // 254 numbers leave 255 free; all 255 leave none.
    cases[0].numbers = full.mid(0, 254);
    cases[1].numbers = full;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table: the data sets are closed before their file is
        // removed, and the tables are then made again.
        FStore->CloseDataSets();
        QFile::remove(TwainFile());
        FDefnServer->CheckUserDataTables();
        QList<int> ids;
        for (int n : c.numbers)
            ids << Id(1, n, dfXct);
        AddImages(ids);
        // Cleared so only this insertion's error is compared.
        FMainForm.FErrors.clear();
        EXPECT_EQ(FStore->InsertRecord(Rec(1), dfXct), c.kept);
        EXPECT_EQ(Ids().size(), ids.size() + (c.kept ? 1 : 0));
        EXPECT_EQ(FMainForm.FErrors, c.kept ? QStringList() : QStringList{cLimitMessage});
        // Another feature of the same sample and another sample are not affected.
        EXPECT_TRUE(FStore->InsertRecord(Rec(1), dfMedulla));
        // Sample 2 of the cross-section starts empty in every case.
        EXPECT_TRUE(FStore->InsertRecord(Rec(2), dfXct));
    }
}

TEST_F(TwainStoreTest, KeptImageReadsBackWithNotesDateAndDescription)
{
    const QImage picture = Picture(40, 30, 200);
    TwainImageLists::TImageRec rec = Rec(3, {"first line", "", "third"}, picture);
    // CapDate is passed through as text into the description.
    rec.FCapDate = QStringLiteral("1/2/26 10:11:12");
    ASSERT_TRUE(FStore->InsertRecord(rec, dfMedulla));
    ASSERT_TRUE(FStore->UpdateTwainId(3, 1, dfMedulla));
    FStore->SetAllSamples(false);
    TJpegImage g;
    // Set true first, so the false read back shows CurrentRecord wrote it for an unidentified
    // image.
    bool hasId = true;
    QStringList notes;
    QString text;
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    // The JPEG bytes read back equal the bytes given.
    EXPECT_EQ(g.Data(), rec.FImage.Data());
    EXPECT_EQ(g.Image().size(), picture.size());
    EXPECT_FALSE(hasId);
    // An empty note line keeps its place between the others.
    EXPECT_EQ(notes, (QStringList{"first line", "", "third"}));
    EXPECT_EQ(text,
              QStringLiteral("Sample number 3, Image number 1\r\nRecorded on 1/2/26 10:11:12"));

    // UpdateRecord replaces all the notes of the current image.
    EXPECT_TRUE(FStore->UpdateRecord({"changed"}));
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_EQ(notes, QStringList{"changed"});
}

TEST_F(TwainStoreTest, SteppingStopsAtEitherEndOfTheView)
{
    // Three images of sample 1 with notes "note 1" to "note 3", and one of sample 2 that the
    // one-sample view leaves out.
    for (int i = 0; i < 3; ++i)
        Keep(1, dfXct, {QStringLiteral("note %1").arg(i + 1)});
    Keep(2, dfXct);
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    EXPECT_EQ(FStore->GetCount(), 3);
    // Image 1 is the first of the view, so Bof holds and Eof does not.
    EXPECT_TRUE(FStore->Bof());
    EXPECT_FALSE(FStore->Eof());

    TJpegImage g;
    bool hasId = false;
    QStringList notes;
    QString text;
    // Stepping back from the first image fails and stays on it.
    EXPECT_FALSE(FStore->PrevRecord(g, hasId, notes, text));
    EXPECT_EQ(FStore->GetTwainNumber(), 1);
    QList<int> seen;
    // NextRecord returns false once no image follows; the last stays current and Eof is set.
    while (FStore->NextRecord(g, hasId, notes, text))
        seen << FStore->GetTwainNumber();
    EXPECT_EQ(seen, (QList<int>{2, 3}));
    EXPECT_TRUE(FStore->Eof());
    // What is read is the image stepped to, not the one before it.
    EXPECT_EQ(notes, QStringList{"note 3"});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sample number 1, Image number 3")));
    // A further step at the end fails without moving.
    EXPECT_FALSE(FStore->NextRecord(g, hasId, notes, text));
    EXPECT_EQ(FStore->GetTwainNumber(), 3);
    // Stepping back from the end reads image 2 and its notes.
    ASSERT_TRUE(FStore->PrevRecord(g, hasId, notes, text));
    EXPECT_EQ(FStore->GetTwainNumber(), 2);
    EXPECT_EQ(notes, QStringList{"note 2"});
}

TEST_F(TwainStoreTest, SampleAndNumberChangesFollowTheirRules)
{
    Keep(1, dfXct);
    Keep(1, dfXct);
    Keep(2, dfXct);
    FStore->SetAllSamples(false);
    FStore->SetDiagFeature(dfXct);
    // Image 2 of sample 1 is made current for the cross-section.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    FStore->SetTwainSample(1); // the same sample keeps its image
    EXPECT_EQ(FStore->GetTwainId(), Id(1, 2, dfXct));
    FStore->SetTwainSample(2);
    // Another sample makes its first image current, and the view then holds only that sample's
    // single image.
    EXPECT_EQ(FStore->GetTwainId(), Id(2, 1, dfXct));
    EXPECT_EQ(FStore->GetCount(), 1);
    FStore->SetTwainNumber(7); // a number that does not exist is reset when the view opens
    EXPECT_EQ(FStore->GetTwainId(), Id(2, 7, dfXct));
    // GetCount is what opens the view here, so it comes between the two reads of the id.
    EXPECT_EQ(FStore->GetCount(), 1);
    EXPECT_EQ(FStore->GetTwainId(), 0);
    // The current image is per feature, kept in the settings.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    // The medulla has its own current id, still 0.
    FStore->SetDiagFeature(dfMedulla);
    EXPECT_EQ(FStore->GetTwainId(), 0);
    FStore->SetTwainId(1234); // there is no image of the medulla; the next opening resets it
    // SetTwainId writes through to the medulla's setting at once.
    EXPECT_EQ(FIniFiler.FTwainIdMed, 1234);
    EXPECT_EQ(FStore->GetCount(), 0);
    EXPECT_EQ(FIniFiler.FTwainIdMed, 0);
    // The cross-section's setting keeps its id through the medulla's reset.
    EXPECT_EQ(FIniFiler.FTwainIdXct, Id(1, 1, dfXct));
    FStore->SetDiagFeature(dfNone);
    // Under dfNone the id given is not kept and reads back as 0.
    FStore->SetTwainId(99);
    EXPECT_EQ(FStore->GetTwainId(), 0);
}

TEST_F(TwainStoreTest, TheActivePageChoosesTheFeature)
{
    struct Case
    {
        TActivePage page;
        TDiagFeature df;
    } cases[] = {{apXct, dfXct},     {apMed, dfMedulla}, {apCut, dfCuticle},
                 {apLoc, dfCuticle}, {apXct, dfXct},     {apNotes, dfXct}};
    // The cases run in order on one store: location uses the cuticle, and apNotes is checked right
    // after apXct chose the cross-section.
    for (const Case& c : cases) {
        FIniFiler.FActivePage = c.page;
        FStore->SyncDiagFeature();
        EXPECT_EQ(FStore->DiagFeature(), c.df) << c.page;
    }
}

TEST_F(TwainStoreTest, TheAllSamplesViewHoldsEveryImageOfTheFeatureInOrder)
{
    // Added out of id order and with a medulla image, so the view's sorting and filtering show.
    AddImages({Id(2, 1, dfXct), Id(1, 2, dfXct), Id(1, 1, dfMedulla), Id(1, 1, dfXct)});
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(true);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    EXPECT_EQ(FStore->GetCount(), 3);
    TJpegImage g;
    bool hasId = false;
    QStringList notes;
    QString text;
    // Starting from the current id, stepping collects the view in ascending id order across
    // samples.
    QList<int> seen{FStore->GetTwainId()};
    while (FStore->NextRecord(g, hasId, notes, text))
        seen << FStore->GetTwainId();
    EXPECT_EQ(seen, (QList<int>{Id(1, 1, dfXct), Id(1, 2, dfXct), Id(2, 1, dfXct)}));
    // Pre-filled so that emptying it shows.
    QStringList cb{"stale"};
    // In the all-samples view the choosers have nothing to pick: they return -1 and empty the
    // list.
    EXPECT_EQ(FStore->GetSamples(cb), -1);
    EXPECT_TRUE(cb.isEmpty());
    EXPECT_EQ(FStore->GetImgNos(cb), -1);
    EXPECT_TRUE(cb.isEmpty());
    FStore->SetAllSamples(false);
    // Stepping ended on sample 2's image, so the one-sample view is sample 2 with one image.
    EXPECT_EQ(FStore->GetCount(), 1);
}

TEST_F(TwainStoreTest, ChoosersListSamplesAndNumbersAndFallBackToTheFirst)
{
    AddImages({Id(2, 1, dfXct), Id(2, 3, dfXct), Id(5, 4, dfXct), Id(7, 1, dfMedulla)});
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    QStringList cb;
    EXPECT_EQ(FStore->GetSamples(cb), 0); // nothing current: the first image becomes current
    // Only the cross-section's samples are listed; the medulla's sample 7 is left out.
    EXPECT_EQ(cb, (QStringList{"2", "5"}));
    EXPECT_EQ(FStore->GetTwainId(), Id(2, 1, dfXct));
    // The result is the index of the current number in the list of sample 2's numbers.
    EXPECT_EQ(FStore->GetImgNos(cb), 0);
    EXPECT_EQ(cb, (QStringList{"1", "3"}));
    FStore->SetTwainSample(5);
    // Sample 5 is second in the list, index 1.
    EXPECT_EQ(FStore->GetSamples(cb), 1);
    EXPECT_EQ(FStore->GetImgNos(cb), 0); // image 1 of sample 5 is gone: its first is chosen
    EXPECT_EQ(cb, QStringList{"4"});
    EXPECT_EQ(FStore->GetTwainId(), Id(5, 4, dfXct));
    // A sample without images falls back to the first listed sample, index 0.
    FStore->SetTwainSample(9);
    EXPECT_EQ(FStore->GetSamples(cb), 0);
    EXPECT_EQ(FStore->GetTwainSample(), 2);
    FStore->SetDiagFeature(dfCuticle);
    // With no image of the feature the result is -1 and the list is emptied.
    EXPECT_EQ(FStore->GetSamples(cb), -1);
    EXPECT_TRUE(cb.isEmpty());
}

TEST_F(TwainStoreTest, DeletingMakesTheNeighbourCurrent)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(1, 3, dfXct), Id(4, 1, dfMedulla)});
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    struct Case
    {
        int deleted, current;
        bool anyLeft;
    } cases[] = {
        {2, Id(1, 3, dfXct), true}, // a middle one: the next
        {3, Id(1, 1, dfXct), true}, // the last: the previous
        {1, 0, true},               // the only one: none
    };
    // Cases run in order on the same images: sample 1 goes from 1, 2, 3 to 1, 3, then to 1, then
    // to none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        ASSERT_TRUE(FStore->UpdateTwainId(1, c.deleted, dfXct));
        EXPECT_EQ(FStore->DeleteRecord(), c.anyLeft);
        // The next image becomes current, or the previous when the last was deleted, or 0 when the
        // view is left empty.
        EXPECT_EQ(FStore->GetTwainId(), c.current);
        EXPECT_FALSE(Ids().contains(Id(1, c.deleted, dfXct)));
    }
    FStore->SetDiagFeature(dfMedulla);
    ASSERT_TRUE(FStore->UpdateTwainId(4, 1, dfMedulla));
    // While the medulla image was still stored, deleting gave true even with an empty view;
    // deleting this last stored image gives false.
    EXPECT_FALSE(FStore->DeleteRecord());
    EXPECT_TRUE(Ids().isEmpty());
}

TEST_F(TwainStoreTest, MovingPutsTheImageAtTheEndOfItsNewSample)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(3, 1, dfMedulla)});
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    // The moved image takes the next number of its new feature and sample: 2, after the medulla's
    // image 1.
    ASSERT_TRUE(FStore->MoveRecord(dfMedulla, 3));
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(3, 1, dfMedulla), Id(3, 2, dfMedulla)}));
    EXPECT_EQ(FStore->GetTwainId(), Id(1, 2, dfXct)); // until the view is opened again
    // GetCount reopens the one-sample view, which lacks the moved id, so the current id is reset.
    EXPECT_EQ(FStore->GetCount(), 1);
    EXPECT_EQ(FStore->GetTwainId(), 0);
    // To the same feature and sample: renumbered to the end.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    // Image 1 moved into its own sample becomes 2, as its own number was the highest in use.
    ASSERT_TRUE(FStore->MoveRecord(dfXct, 1));
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 2, dfXct), Id(3, 1, dfMedulla), Id(3, 2, dfMedulla)}));
    // The feature stored follows the key, scale features counting as the cuticle.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    ASSERT_TRUE(FStore->MoveRecord(dfScMargin, 6));
    EXPECT_TRUE(Ids().contains(Id(6, 1, dfCuticle)));
    // Sample 8 has no images, so the view is empty.
    FStore->SetTwainSample(8);
    EXPECT_FALSE(FStore->MoveRecord(dfXct, 1)); // nothing to move
}

// A full sample refuses a moved image as it refuses a new one, and the image stays where it was.
TEST_F(TwainStoreTest, MovingIntoAFullSampleIsRefusedWithTheLimit)
{
    // Sample 2's medulla holds numbers 1 to 255, leaving no number free.
    QList<int> ids{Id(1, 1, dfXct)};
    for (int n = 1; n <= 255; ++n)
        ids << Id(2, n, dfMedulla);
    AddImages(ids);
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    FMainForm.FErrors.clear();
    EXPECT_FALSE(FStore->MoveRecord(dfMedulla, 2));
    // A refused move names the full sample and asks for another, unlike the message for new
    // images.
    EXPECT_EQ(FMainForm.FErrors,
              QStringList{"There is a maximum of 255 images for any one sample.\r\nSample 2 is "
                          "full: please move the image to another sample."});
    // No record was changed.
    EXPECT_EQ(Ids(), ids);
    EXPECT_TRUE(FStore->MoveRecord(dfXct, 2)); // the cross-section of sample 2 has room
    EXPECT_TRUE(Ids().contains(Id(2, 1, dfXct)));
}

TEST_F(TwainStoreTest, IdentifyingNeedsASelectedSpeciesAndCanBeTakenBack)
{
    AddSpecies({Species(7)});
    Keep(1, dfXct);
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    TJpegImage g;
    bool hasId = false;
    QStringList notes;
    QString text;
    // Selecting a family, order, subclass or no level with id 7 identifies nothing and returns 0.
    for (TLevelType level : {ltFamily, ltOrder, ltSubClass, ltNone}) {
        FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(level, 7));
        EXPECT_EQ(FStore->IdentifyRecord(), 0) << level;
    }
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 8)); // no such species
    EXPECT_EQ(FStore->IdentifyRecord(), 0);
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_FALSE(hasId);

    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    // Returns 1 once an existing species is selected.
    EXPECT_EQ(FStore->IdentifyRecord(), 1);
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_TRUE(hasId);
    // The description gains the species' Latin and common names and the date of identification.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nIdentified as Species 7 (Common 7) on ")));
    // Reverse takes the identification back, from the flag and from the description.
    FStore->Reverse();
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_FALSE(hasId);
    EXPECT_FALSE(text.contains(QStringLiteral("Identified")));
    // Sample 5 has no images, so there is nothing to identify.
    FStore->SetTwainSample(5);
    EXPECT_EQ(FStore->IdentifyRecord(), 0); // an empty view
}

TEST_F(TwainStoreTest, ClearDeletesTheViewAndClearAllTheFeature)
{
    const QList<int> all{Id(1, 1, dfXct), Id(1, 2, dfXct), Id(1, 1, dfMedulla), Id(2, 1, dfXct)};
    AddImages(all);
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    // Image 2 is made current so Clear acts on sample 1 of the cross-section.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    FStore->Clear();
    // Only sample 1's cross-section images go; the medulla and sample 2 stay.
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfMedulla), Id(2, 1, dfXct)}));
    EXPECT_EQ(FStore->GetTwainId(), 0);

    AddImages({Id(1, 1, dfXct)});
    FStore->SetAllSamples(true);
    // In the all-samples view Clear removes every cross-section image of any sample.
    FStore->Clear();
    EXPECT_EQ(Ids(), QList<int>{Id(1, 1, dfMedulla)});
    FStore->SetDiagFeature(dfMedulla);
    FStore->SetAllSamples(false);
    // ClearAll acts on the whole feature even in the one-sample view.
    FStore->ClearAll();
    EXPECT_TRUE(Ids().isEmpty());
}

TEST_F(TwainStoreTest, FillListGivesEveryImageOfTheViewAndMarksTheCurrent)
{
    AddSpecies({Species(7)});
    Keep(1, dfXct, {"a"});
    Keep(1, dfXct, {"b"});
    Keep(2, dfXct, {"c"});
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    // Image 2 is identified so its list record carries species names and an identification date.
    ASSERT_GT(FStore->IdentifyRecord(), 0);
    TRecordingList list;
    // A stale record the fill must remove.
    list.FRecs << TwainImageLists::TImageRec(); // emptied first
    FStore->FillList(list);
    ASSERT_EQ(list.FRecs.size(), 2);
    // One layout for the whole fill, not one per image.
    EXPECT_EQ(list.FLayouts, 1);
    EXPECT_EQ(list.FFeatures, (QList<TDiagFeature>{dfXct, dfXct}));
    EXPECT_EQ(list.FRecs[0].FStrings, QStringList{"a"});
    EXPECT_EQ(list.FRecs[1].FStrings, QStringList{"b"});
    EXPECT_EQ(list.FRecs[1].FNumber, 2);
    // FBatch holds the sample, FNumber the image number.
    EXPECT_EQ(list.FRecs[1].FBatch, 1);
    EXPECT_EQ(list.FRecs[1].FCapDate, QStringLiteral("kept 1"));
    EXPECT_EQ(list.FRecs[1].FLatin, QStringLiteral("Species 7"));
    EXPECT_EQ(list.FRecs[1].FCommon, QStringLiteral("Common 7"));
    EXPECT_FALSE(list.FRecs[1].FIdDate.isEmpty());
    EXPECT_EQ(list.FRecs[0].FSelected, false);
    // Only the current image is marked selected.
    EXPECT_EQ(list.FRecs[1].FSelected, true);
    EXPECT_EQ(list.FRecs[0].FImage.Image().size(), QSize(8, 6));

    FStore->SetAllSamples(true);
    // The all-samples view adds sample 2's image.
    FStore->FillList(list);
    EXPECT_EQ(list.FRecs.size(), 3);
}

TEST_F(TwainStoreTest, SeveralImagesAreKeptTogetherOrNotAtAll)
{
    QList<int> ids;
    // 252 images leave three numbers, 253 to 255, in sample 1.
    for (int n = 1; n <= 252; ++n)
        ids << Id(1, n, dfXct);
    AddImages(ids);
    const QList<TwainImageLists::TImageRec> five{Rec(1), Rec(1), Rec(2), Rec(1), Rec(1)};
    EXPECT_FALSE(FStore->InsertRecords(five, dfXct)); // sample 1 has room for three
    // The whole batch is refused with a single limit message, and none of it is stored, not even
    // the sample 2 image.
    EXPECT_EQ(FMainForm.FErrors, QStringList{cLimitMessage});
    EXPECT_EQ(Ids(), ids);

    const QList<TwainImageLists::TImageRec> three{Rec(1, {"a"}), Rec(2, {"b"}), Rec(1, {"c"})};
    ASSERT_TRUE(FStore->InsertRecords(three, dfXct));
    // Numbers are given in record order: "a" gets 253, "c" 254, and sample 2 starts at 1.
    EXPECT_EQ(Ids().mid(252), (QList<int>{Id(1, 253, dfXct), Id(1, 254, dfXct), Id(2, 1, dfXct)}));
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 254, dfXct));
    TJpegImage g;
    bool hasId = false;
    QStringList notes;
    QString text;
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_EQ(notes, QStringList{"c"});
}

// An image keeps the calibration it was recorded with and the measurements made on it; both are
// in its description. Measurements that cannot be read are said so, and the image still shows.
TEST_F(TwainStoreTest, CalibrationAndMeasurementsAreKeptWithTheImageAndDescribed)
{
    TwainImageLists::TImageRec rec = Rec(1);
    rec.FCalibration = {"40x objective", 0.5};
    ASSERT_TRUE(FStore->InsertRecord(rec, dfXct));
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    EXPECT_EQ(FStore->CurrentCalibration(), rec.FCalibration);
    // One hair width over 60 px; at 0.5 µm per pixel its value is 30.
    const QList<TMeasurement> measured{{mkHairWidth, {0, 0}, {100, 0}, {20, 80}, 60, 30}};
    ASSERT_TRUE(FStore->SetCurrentMeasurements(measured));
    EXPECT_EQ(FStore->CurrentMeasurements(), measured);
    TJpegImage g;
    bool hasId = false;
    QStringList notes;
    QString text;
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    // The description ends with the calibration line, then one line per measurement, value first
    // and pixels in brackets.
    EXPECT_TRUE(text.endsWith("\r\nCalibration 40x objective: 0.5 \u00b5m per pixel"
                              "\r\nHair width 30.0 \u00b5m (60.0 px)"))
        << text.toStdString();

    // A calibration given later gives the measurements their values at its scale.
    ASSERT_TRUE(FStore->SetCurrentCalibration({"10x objective", 2.0}));
    // 60 px at 2.0 µm per pixel gives 120; the pixel size is unchanged.
    EXPECT_EQ(FStore->CurrentMeasurements().first().Value, 120);
    EXPECT_EQ(FStore->CurrentMeasurements().first().Pixels, 60);

    // A record added straight to the table, with cut-off Measures text that is not valid JSON and
    // no calibration fields.
    AddRecords(cUserDataDb, "Twain",
               {{{"id", Id(2, 1, dfXct)},
                 {"DiagFeature", int(dfXct)},
                 {"Image", TJpegImage::FromImage(Picture(4, 4)).Data()},
                 {"Measures", "[{\"kind\": "}}});
    ASSERT_TRUE(FStore->UpdateTwainId(2, 1, dfXct));
    ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    // The reading error is written into the description, and the record still reads.
    EXPECT_TRUE(text.contains("\r\nNo calibration\r\nTMeasurement.ListFromText: the measurements "
                              "of the image cannot be read"))
        << text.toStdString();
    // Read on its own, the measurements throw.
    EXPECT_THROW(FStore->CurrentMeasurements(), EVelloraError);
}

// Values kept in an image's record are used only when they are finite numbers in their range;
// any other is "cannot be read" with the reason, and the image's description says so.
TEST_F(TwainStoreTest, StoredMeasuringValuesOutOfRangeCannotBeRead)
{
    // Builds a stored one-item list of kind width with the given pixels and value text.
    const auto width = [](const QString& pixels, const QString& value) {
        return QStringLiteral("[{\"kind\": \"width\", \"from\": [0, 0], \"to\": [100, 0], "
                              "\"edges\": [20, 80], \"pixels\": %1, \"value\": %2}]")
            .arg(pixels, value);
    };
    // Scales must lie in 0.001 to 10000 µm per pixel; 1e309 is beyond a double and is only said to
    // be unreadable, while 1e300 reads and is out of range. Widths must be positive and values not
    // negative; 0 is allowed for an uncalibrated width.
    const struct
    {
        const char* what;
        QString scale;
        QString measures;
        const char* reason; // empty: read
    } cases[] = {
        {"valid", "0.5", width("60", "30"), ""},
        {"no calibration, no measurements", "", "", ""},
        {"uncalibrated width", "", width("60", "0"), ""},
        {"negative scale", "-0.5", "", "is outside 0.001 to 10000"},
        {"zero scale", "0", "", "is outside 0.001 to 10000"},
        {"text scale", "ten", "", "\"ten\" cannot be read: it is not a number"},
        {"infinite scale", "inf", "", "\"inf\" cannot be read: it is not a finite number"},
        {"NaN scale", "nan", "", "\"nan\" cannot be read: it is not a finite number"},
        {"overflowing scale", "1e309", "", "\"1e309\" cannot be read"},
        {"huge scale", "1e300", "", "is outside 0.001 to 10000"},
        {"negative width", "0.5", width("-60", "30"), "size in pixels -60 is outside"},
        {"zero width", "0.5", width("0", "0"), "size in pixels 0 is outside"},
        {"text width", "0.5", width("\"wide\"", "30"), "size in pixels is not a number"},
        {"empty width", "0.5", width("\"\"", "30"), "size in pixels is not a number"},
        {"no width", "0.5",
         QStringLiteral("[{\"kind\": \"width\", \"from\": [0, 0], \"to\": [1, 0]}]"),
         "size in pixels is not a number"},
        {"overflowing width", "0.5", width("1e309", "30"), "cannot be read"},
        {"huge width", "0.5", width("1e300", "30"), "size in pixels 1e+300 is outside"},
        {"negative value", "0.5", width("60", "-30"), "value -30 is outside"},
        {"text edge", "0.5", width("60", "30").replace("[20, 80]", "[20, \"x\"]"),
         "edge is not a number"},
        {"huge point", "0.5", width("60", "30").replace("[100, 0]", "[1e12, 0]"),
         "line's end 1e+12 is outside"},
    };
    // One image is kept in sample 1 before the loop; every case adds its record in sample 2.
    ASSERT_TRUE(FStore->InsertRecord(Rec(1), dfXct));
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own image number in sample 2.
        ++number;
        AddRecords(cUserDataDb, "Twain",
                   {{{"id", Id(2, number, dfXct)},
                     {"DiagFeature", int(dfXct)},
                     {"Image", TJpegImage::FromImage(Picture(4, 4)).Data()},
                     {"CalName", c.scale.isEmpty() ? QString() : QStringLiteral("Set-up")},
                     {"UmPerPixel", c.scale},
                     {"Measures", c.measures}}});
        // The view is read again, with the record added behind the store's back.
        FStore->CloseDataSets();
        ASSERT_TRUE(FStore->UpdateTwainId(2, number, dfXct));
        // Holds the message of any error from reading the calibration or measurements.
        QString problem;
        try {
            const TCalibration calibration = FStore->CurrentCalibration();
            const QList<TMeasurement> measurements = FStore->CurrentMeasurements();
            for (const TMeasurement& m : measurements) {
                EXPECT_GT(m.Pixels, 0);
                EXPECT_GE(m.Value, 0);
            }
            // A calibration that was read must be valid, unless none was stored.
            EXPECT_TRUE(calibration.IsValid() || c.scale.isEmpty());
        } catch (const EVelloraError& error) {
            problem = error.message();
        }
        // An empty reason means the values must read without error.
        if (*c.reason == 0) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << problem.toStdString();
        TJpegImage g;
        bool hasId = false;
        QStringList notes;
        QString text;
        ASSERT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
        // The description carries the same message the error had.
        EXPECT_TRUE(text.contains(problem)) << text.toStdString();
    }
}
