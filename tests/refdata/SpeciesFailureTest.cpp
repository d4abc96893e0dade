// A save or a delete is one unit: killed at any moment, stopped by a full disk or refused by a
// read-only folder, it leaves every table either as it was or wholly changed.
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "data/TGroupFiles.h"
#include "refdata/TSpeciesRemover.h"
#include "refdata/TSpeciesWriter.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>
#include <iostream>
#include <sys/stat.h>

namespace {
const QStringList cChangedFolders{QStringLiteral("Data/Hierarchy"), QStringLiteral("Data/HairData"),
                                  QStringLiteral("User/UserData"), QStringLiteral("User/SpecList")};

// A picture that does not compress: noise, so that the tables grow by its whole size.
QByteArray NoisePicture(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    return jpegBytes(image);
}

class SpeciesFailureTest : public RefDataFixture
{
protected:
    // A new species with eight large pictures on every page: a save that takes a while.
    static TSpeciesRecord BigRecord()
    {
        TSpeciesRecord record = NewRecord();
        quint32 seed = 0;
        for (TDiagFeature page : TSpeciesRecord::PicturePages()) {
            record.PicturesOf(page).clear();
            for (int i = 0; i < TSpeciesRecord::cMaxPictures; ++i)
                record.PicturesOf(page) << TRecordPicture{NoisePicture(160, ++seed), QString()};
        }
        return record;
    }

    void Keep(const QString& copy) const
    {
        for (const QString& folder : cChangedFolders)
            CopyTree(FTemp.filePath(folder), copy + QLatin1Char('/') + folder);
    }
    void Restore(const QString& copy) const
    {
        for (const QString& folder : cChangedFolders) {
            ASSERT_TRUE(QDir(FTemp.filePath(folder)).removeRecursively());
            CopyTree(copy + QLatin1Char('/') + folder, FTemp.filePath(folder));
        }
    }
    static void CopyTree(const QString& from, const QString& to)
    {
        ASSERT_TRUE(QDir().mkpath(to));
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
    }
    // The files a failed transaction could leave beside the tables (journals, super-journals).
    QStringList Leftovers() const
    {
        QStringList files;
        for (const QString& folder : cChangedFolders)
            for (const QString& name :
                 QDir(FTemp.filePath(folder)).entryList({QStringLiteral("*-*")}, QDir::Files))
                files << folder + QLatin1Char('/') + name;
        return files;
    }

    TSpeciesWriter Writer() const { return {FServices->FDefnServer, FServices->FIniFiler}; }
    TSpeciesRemover Remover() const { return {FServices->FDefnServer, FServices->FIniFiler}; }
};
} // namespace

TEST_F(SpeciesFailureTest, AKillDuringASaveLeavesEveryTableAsItWasOrWhollySaved)
{
    const TSpeciesRecord big = BigRecord();
    const QString kept = FTemp.filePath(QStringLiteral("kept"));
    FServices->CloseDataSets();
    Keep(kept);
    const QByteArray before = FServices->Contents();
    const auto save = [&] {
        TSpeciesRecord record = big;
        Writer().Save(record);
    };
    const auto restore = [&] { Restore(kept); };
    const qint64 wholeUs = TimeWholeRunInChild(restore, save);
    ASSERT_GE(wholeUs, 0);
    const QByteArray after = FServices->Contents();
    ASSERT_NE(after, before);

    int unchanged = 0;
    int saved = 0;
    KillAtRandomMoments(
        12, 38, wholeUs, restore, save,
        [&](qint64 delay) {
            const QByteArray now = FServices->Contents();
            EXPECT_TRUE(now == before || now == after)
                << "killed after " << delay << " of " << wholeUs << " microseconds";
            unchanged += now == before;
            saved += now == after;
        },
        0.7);
    EXPECT_GT(unchanged, 0);
    std::cout << "whole save " << wholeUs / 1000 << " ms; " << unchanged
              << " kills left the tables as they were, " << saved << " came after the end\n";
}

TEST_F(SpeciesFailureTest, AFullDiskDuringASaveLeavesEveryTableAsItWas)
{
    FServices->CloseDataSets();
    const QByteArray before = FServices->Contents();
    const QString pictures = DataDir() + QStringLiteral("/HairData/MedullaImage.dat");
    TSpeciesRecord record = BigRecord();
    const TSpeciesRecord asGiven = record;
    {
        // Room for the species row and the first page of pictures, not for the second.
        FileSizeLimit full(QFileInfo(pictures).size() + 64 * 1024);
        EXPECT_THROW(Writer().Save(record), EVelloraError);
    }
    EXPECT_EQ(record, asGiven);
    EXPECT_EQ(FServices->Contents(), before);
    EXPECT_EQ(Leftovers(), QStringList());
    // With room again the same record saves whole.
    EXPECT_GT(Writer().Save(record), 0);
    EXPECT_NE(FServices->Contents(), before);
}

// The delete of the species with the highest id, whose id the next new species takes: killed at
// any moment, the species keeps its tables and its line in the user's group (note and all), or
// loses both, once the next start of the program, delete or new species has finished what the
// kill cut off; the new species never finds itself in that group.
TEST_F(SpeciesFailureTest, AKilledDeleteTakesTheSpeciesAndItsGroupLinesOrNeither)
{
    FServices->CloseDataSets();
    TSpeciesRecord made = NewRecord();
    const int id = Writer().Save(made);
    const QString mineFile = GroupFile(QStringLiteral("Mine"));
    const QByteArray mine = "1\r\n" + QByteArray::number(id) + " my field note\r\n1.5e3\r\n";
    const QByteArray mineWithout = "1\r\n1.5e3\r\n";
    writeFile(mineFile, mine);
    const QString kept = FTemp.filePath(QStringLiteral("kept"));
    Keep(kept);
    const QByteArray before = FServices->Contents();
    const QByteArray defaultBefore = readFile(GroupFile(cDefault));
    const auto restore = [&] { Restore(kept); };
    const auto remove = [&] { Remover().Delete(id); };
    const qint64 wholeUs = TimeWholeRunInChild(restore, remove);
    ASSERT_GE(wholeUs, 0);
    const QByteArray after = FServices->Contents();
    ASSERT_NE(after, before);
    const QByteArray defaultAfter = readFile(GroupFile(cDefault));
    ASSERT_EQ(readFile(mineFile), mineWithout);

    // The next species joins the family the first one made.
    TSpeciesRecord sibling = NewRecord();
    sibling.SubClass = made.SubClass;
    sibling.Order = made.Order;
    sibling.Family = made.Family;
    sibling.Latin = QStringLiteral("Testus secundus");
    sibling.Common = QStringLiteral("Second test beast");
    int trial = 0;
    int stayed = 0;
    int deleted = 0;
    int finishedLater = 0;
    KillAtRandomMoments(
        64, 53, wholeUs, restore, remove,
        [&](qint64 delay) {
            const std::string when = "killed after " + std::to_string(delay) + " of " +
                                     std::to_string(wholeUs) + " microseconds";
            finishedLater += FServices->Contents() == after && readFile(mineFile) == mine;
            // Every other time the program starts before the next species is made.
            if (++trial % 2) {
                Remover().FinishInterrupted();
                const QByteArray now = FServices->Contents();
                EXPECT_TRUE(now == before || now == after) << when;
                EXPECT_EQ(readFile(mineFile), now == before ? mine : mineWithout) << when;
                EXPECT_EQ(readFile(GroupFile(cDefault)),
                          now == before ? defaultBefore : defaultAfter)
                    << when;
            }
            TSpeciesRecord next = sibling;
            const int nextId = Writer().Save(next);
            const bool reused = nextId == id;
            EXPECT_TRUE(reused || nextId == id + 1) << when;
            EXPECT_EQ(readFile(mineFile), reused ? mineWithout : mine) << when;
            stayed += !reused;
            deleted += reused;
        });
    EXPECT_GT(stayed, 0);
    EXPECT_GT(deleted, 0);
    std::cout << "whole delete " << wholeUs / 1000 << " ms; " << stayed
              << " kills left the species and its group line, " << deleted
              << " left neither, of which " << finishedLater
              << " had the line taken out by the next run\n";
}

// The store goes by the permissions even for the superuser, so a folder without write
// permission stands for a read-only one here.
TEST_F(SpeciesFailureTest, AReadOnlyDataFolderRefusesSaveAndDeleteAndKeepsEverything)
{
    const int numbat = SampleId(QStringLiteral("Myrmecobius fasciatus"));
    FServices->CloseDataSets();
    const QByteArray before = FServices->Contents();
    const QByteArray groups = TreeDigest(UserDir() + QStringLiteral("/SpecList"));
    const QString hairData = DataDir() + QStringLiteral("/HairData");
    ASSERT_EQ(::chmod(QFile::encodeName(hairData).constData(), 0555), 0);
    TSpeciesRecord record = NewRecord();
    try {
        Writer().Save(record);
        ADD_FAILURE() << "saved";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("cannot be written")))
            << error.message().toStdString();
    }
    EXPECT_EQ(record.Id, 0);
    EXPECT_THROW(TSpeciesRemover(FServices->FDefnServer, FServices->FIniFiler).Delete(numbat),
                 EVelloraError);
    ASSERT_EQ(::chmod(QFile::encodeName(hairData).constData(), 0755), 0);
    EXPECT_EQ(FServices->Contents(), before);
    EXPECT_EQ(TreeDigest(UserDir() + QStringLiteral("/SpecList")), groups);
    EXPECT_EQ(Leftovers(), QStringList());
}
