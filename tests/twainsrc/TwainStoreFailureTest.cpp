/*
 * Checks that the image store refuses changes and leaves its Twain table byte for byte as it was
 * when writes cannot succeed: read-only folders, a file size limit, a full disk, a truncated file
 * and an oversized measurement write. Each test keeps records through the fixture, then sets up
 * the failure. ExpectUnchanged snapshots the closed file, runs the failing call, requires an
 * EVelloraError whose message holds a given text, and compares the file again. TearDown gives back
 * write permission first so the fixture can clean up.
 */
#include "TwainFixture.h"

#include "../core/ReadOnlyDir.h"
#include "FileSizeLimit.h"
#include "PrivateMounts.h"
#include "TestFiles.h"

#include "core/EVelloraError.h"
#include "twainsrc/TImageRecList.h"

#include <QFile>
#include <sys/stat.h>

namespace {
// Stores each added image's strings joined by spaces, so FillList's output can be compared as
// plain text; Layout does nothing.
class TCountingList : public TwainImageLists::TImageRecList
{
public:
    void clearList() override { FNotes.clear(); }
    int AddImage(const TwainImageLists::TImageRec& rec, TDiagFeature) override
    {
        FNotes << rec.FStrings.join(QLatin1Char(' '));
        // Returns the number of images held after this one is added.
        return int(FNotes.size());
    }
    void Layout() override {}

    QStringList FNotes;
};

class TwainStoreFailureTest : public TwainFixture
{
protected:
    // The tests set the folder to 0555 and the file to 0444; both are reset before the fixture's
    // teardown, which runs afterwards.
    void TearDown() override
    {
        ::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0755);
        ::chmod(QFile::encodeName(TwainFile()).constData(), 0644);
        TwainFixture::TearDown();
    }

    // Expects body to fail with an error whose text holds part, leaving the file as it was.
    void ExpectUnchanged(const std::function<void()>& body, const QString& part)
    {
        FStore->CloseDataSets();
        const QByteArray before = readFile(TwainFile());
        // An empty snapshot would make the final comparison prove nothing.
        ASSERT_FALSE(before.isEmpty());
        try {
            body();
            // Reached when body returns without throwing, including when an ASSERT inside body
            // leaves the lambda early.
            ADD_FAILURE() << "no error raised";
        } catch (const EVelloraError& error) {
            EXPECT_TRUE(error.message().contains(part)) << error.message().toStdString();
        }
        FStore->CloseDataSets();
        EXPECT_EQ(readFile(TwainFile()), before);
    }
};
} // namespace

// The store goes by the permissions (root included): a user folder that cannot be written opens
// the table read-only, and every change is refused with the reason while reading still works.
TEST_F(TwainStoreFailureTest, AReadOnlyUserFolderRefusesEveryChangeAndStillReads)
{
    Keep(1, dfXct, {"kept before"});
    const QList<int> before = Ids();
    ASSERT_EQ(::chmod(QFile::encodeName(TwainFile()).constData(), 0444), 0);
    // With the folder at 0555 the store opens the table read-only, even when the test runs as
    // root.
    ASSERT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
    AddSpecies({Species(7)});
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    FStore->SetAllSamples(false);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"keep", [&] { FStore->InsertRecord(Rec(1), dfXct); }},
        {"notes", [&] { FStore->UpdateRecord({"new"}); }},
        {"identify", [&] { FStore->IdentifyRecord(); }},
        {"move", [&] { FStore->MoveRecord(dfMedulla, 2); }},
        {"delete", [&] { FStore->DeleteRecord(); }},
        {"clear", [&] { FStore->Clear(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ExpectUnchanged(
            [&] {
                // Each change first selects record (1, 1, dfXct); if that selection fails, the
                // ASSERT only leaves the lambda, and the miss is reported as "no error raised".
                ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
                change();
            },
            QStringLiteral("read"));
    }
    // All six refused changes together left the id list unchanged.
    EXPECT_EQ(Ids(), before);
    TJpegImage g;
    bool hasId = true;
    QStringList notes;
    QString text;
    // Reading still works after the refusals and returns the note kept before the folder was
    // locked.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    EXPECT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_EQ(notes, QStringList{"kept before"});
}

// Reading takes nothing from the scratch folder: with the whole user folder read-only, that
// folder included, the images are still shown, stepped through, listed and numbered.
TEST_F(TwainStoreFailureTest, AReadOnlyScratchFolderStillReads)
{
    Keep(1, dfXct, {"first"});
    Keep(1, dfXct, {"second"});
    Keep(2, dfXct, {"third"});
    FStore->CloseDataSets();
    ASSERT_EQ(::chmod(QFile::encodeName(TwainFile()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
    // ReadOnlyDir locks the scratch folder while it is in scope; the test is skipped when the
    // platform cannot do that.
    ReadOnlyDir scratch(UserDir() + QStringLiteral("/PrivateDir"));
    if (!scratch.isReadOnly())
        GTEST_SKIP() << "cannot make a read-only directory here";
    FStore->SetAllSamples(false);
    TJpegImage g;
    bool hasId = true;
    QStringList notes;
    QString text;
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    EXPECT_TRUE(FStore->CurrentRecord(g, hasId, notes, text));
    EXPECT_EQ(notes, QStringList{"first"});
    EXPECT_TRUE(FStore->NextRecord(g, hasId, notes, text));
    EXPECT_EQ(notes, QStringList{"second"});
    QStringList samples;
    EXPECT_EQ(FStore->GetSamples(samples), 0);
    // Samples 1 and 2 are the two used by the three Keep calls above.
    EXPECT_EQ(samples, (QStringList{"1", "2"}));
    EXPECT_EQ(FStore->NextBatch(), 3);
    EXPECT_EQ(FStore->MaxBatch(), 3);
    // Taking all samples lets FillList cover samples 1 and 2, so all three notes come back in the
    // order they were kept.
    FStore->SetAllSamples(true);
    TCountingList list;
    FStore->FillList(list);
    EXPECT_EQ(list.FNotes, (QStringList{"first", "second", "third"}));
}

// A write larger than the file may grow (the process's file size limit) fails part way: the
// error names the table, and the table holds exactly what it held, so nothing kept before is
// lost and the store goes on working.
TEST_F(TwainStoreFailureTest, AWriteThatCannotFinishLeavesTheTableAsItWas)
{
    Keep(1, dfXct);
    Keep(1, dfXct);
    QImage noise(900, 900, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) & 255, (x * y) & 255, (x ^ y) & 255));
    const TwainImageLists::TImageRec big = Rec(1, {"big"}, noise);
    ASSERT_GT(big.FImage.Data().size(), 200000);
    const QList<int> before = Ids();
    struct Case
    {
        const char* what;
        QList<TwainImageLists::TImageRec> images;
    } cases[] = {{"one image", {big}}, {"a small one, then large ones", {Rec(1), big, big}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectUnchanged(
            [&] {
                // The limit is the table's current size plus 64 KiB and lasts until the lambda
                // returns, so it ends after the throw.
                FileSizeLimit limit(QFile(TwainFile()).size() + 64 * 1024);
                FStore->InsertRecords(c.images, dfXct);
            },
            QStringLiteral("Twain.dat"));
        EXPECT_EQ(Ids(), before);
    }
    // A keep after both failures gets Id(1, 3, dfXct), the third for sample 1: the failed inserts
    // used up no number.
    Keep(1, dfXct);
    EXPECT_EQ(Ids().size(), 3);
    EXPECT_EQ(Ids().last(), Id(1, 3, dfXct));
}

// A user folder on a disk with no room left. Skipped where the test may not mount.
TEST_F(TwainStoreFailureTest, AFullDiskRefusesTheKeepAndLosesNothing)
{
    Keep(1, dfXct, {"kept before"});
    FStore->CloseDataSets();
    const QByteArray before = readFile(TwainFile());
    const QString dir = Dir(cUserDataDb);
    // The lambda reports its outcome as text instead of asserting; "skip" means the small disk
    // could not be mounted, and anything other than "ok" is the failure.
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountSmallDisk(dir, 512))
            return "skip";
        // The new disk is mounted over the user folder, so the saved table is written onto it
        // before the disk is filled.
        QFile copy(TwainFile());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(before) != before.size())
            return "the table could not be copied";
        copy.close();
        FillDisk(dir);
        try {
            FStore->InsertRecord(Rec(1, {"new"}), dfXct);
            return "an image was kept on a full disk";
        } catch (const EVelloraError& error) {
            if (!error.message().contains(QStringLiteral("the disk is full")))
                return error.message().toUtf8();
        }
        FStore->CloseDataSets();
        if (readFile(TwainFile()) != before || Ids() != QList<int>{Id(1, 1, dfXct)})
            return "the table changed";
        // Once the filler is removed, the store must keep again, which brings the count to two
        // ids.
        QFile::remove(dir + QStringLiteral("/filler"));
        return FStore->InsertRecord(Rec(1), dfXct) && Ids().size() == 2 ? "ok"
                                                                        : "the store is stuck";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "a memory file system cannot be mounted here";
    EXPECT_EQ(outcome, QByteArray("ok"));
}

TEST_F(TwainStoreFailureTest, ATruncatedTableIsAnErrorNamingItsFile)
{
    // Twenty records with 300-character notes, spread over samples 1 to 3, make the file larger
    // than 8192 bytes, so keeping only the first third cuts into the stored data.
    for (int i = 0; i < 20; ++i)
        Keep(1 + i % 3, dfXct, {QString(300, QLatin1Char('x'))});
    FStore->CloseDataSets();
    QByteArray bytes = readFile(TwainFile());
    ASSERT_GT(bytes.size(), 8192);
    bytes.truncate(bytes.size() / 3);
    writeFile(TwainFile(), bytes);
    FStore->SetAllSamples(true);
    FStore->SetDiagFeature(dfXct);
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"view", [&] { FStore->OpenQuery(); }},
        {"keep", [&] { FStore->InsertRecord(Rec(1), dfXct); }},
        {"numbering", [&] { FStore->MaxBatch(); }},
    };
    for (const auto& [what, use] : uses) {
        SCOPED_TRACE(what);
        // Opening the view, keeping and numbering must each fail with the file's name and leave
        // the truncated bytes as they are.
        ExpectUnchanged(use, QStringLiteral("Twain.dat"));
    }
}

// Measurements that cannot be written (the disk full) leave the image's record as it was.
TEST_F(TwainStoreFailureTest, MeasurementsThatCannotBeWrittenLoseNothing)
{
    Keep(1, dfXct);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    const QList<TMeasurement> first{{mkLength, {0, 0}, {10, 0}, {}, 10, 5}};
    // This one length measurement is the state that must survive the failed write.
    ASSERT_TRUE(FStore->SetCurrentMeasurements(first));
    FStore->CloseDataSets();
    const QByteArray before = readFile(TwainFile());
    // Far more than the table's free pages hold.
    const QList<TMeasurement> many(2000, {mkHairWidth, {0, 0}, {100, 0}, {20, 80}, 60, 30});
    {
        // The limit equals the file's current size, so the file cannot grow; the 2000 measurements
        // need more space than the table has free. The limit ends when this block closes.
        FileSizeLimit fullDisk(before.size());
        ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
        EXPECT_THROW(FStore->SetCurrentMeasurements(many), EVelloraError);
    }
    FStore->CloseDataSets();
    EXPECT_EQ(readFile(TwainFile()), before);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 1, dfXct));
    // The measurements read back still equal the first set.
    EXPECT_EQ(FStore->CurrentMeasurements(), first);
}
