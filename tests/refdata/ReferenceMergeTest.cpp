// A newer release's reference species brought into a data folder the user has changed: the
// user's own species, changes and deletions stay, the release's new and updated species arrive,
// and a kill at any moment leaves the tables as they were or wholly merged.
#include "ChildProcess.h"
#include "RefDataFixture.h"
#include "core/EVelloraError.h"
#include "refdata/TReferenceMerge.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesRemover.h"
#include "refdata/TSpeciesWriter.h"

#include <QDir>
#include <csignal>
#include <iostream>

namespace {

const QString cUsersLatin = QStringLiteral("Testus novus");
const QString cReleasesLatin = QStringLiteral("Releasia nova");
// Sample species: one the user and the release both change, one only the release changes, one
// the user deletes.
constexpr int cBothChange = 1;
constexpr int cReleaseChanges = 2;
constexpr int cUserDeletes = 3;

class ReferenceMergeTest : public RefDataFixture
{
protected:
    QString ReleaseDir() const { return FTemp.filePath(QStringLiteral("Release/Data")); }

    // The next release: the sample data with one new species, under the id the user's own
    // species took, and two species changed.
    void MakeRelease() const
    {
        ASSERT_TRUE(MakeFolders(ReleaseDir(), FTemp.filePath(QStringLiteral("Release/User"))));
        TDataServices release(ReleaseDir(), FTemp.filePath(QStringLiteral("Release/User")));
        TSpeciesWriter writer(release.FDefnServer, release.FIniFiler);
        TSpeciesRecord fresh = NewRecord();
        fresh.Latin = cReleasesLatin;
        fresh.Common = QStringLiteral("Release beast");
        fresh.Family = TTaxon{0, QStringLiteral("Releasidae"), QStringLiteral("Release beasts")};
        fresh.PicturesOf(dfCuticle).removeLast();
        writer.Save(fresh);
        const TSpeciesReader reader(release.FDefnServer);
        for (const int id : {cBothChange, cReleaseChanges}) {
            TSpeciesRecord changed = reader.Load(id);
            changed.Common += QStringLiteral(" (revised)");
            changed.Notes = QByteArrayLiteral("{\\rtf1 Revised in the next release.\\par}");
            writer.Save(changed);
        }
        release.CloseDataSets();
    }

    // What the user did in the installed folder: a species of their own, a change to a reference
    // species and, when asked, a deletion.
    void ChangeAsTheUser(bool remove)
    {
        TSpeciesWriter writer(FServices->FDefnServer, FServices->FIniFiler);
        FUsers = NewRecord();
        FUsers.Latin = cUsersLatin;
        writer.Save(FUsers);
        FUsersChange = Reader().Load(cBothChange);
        FUsersChange.Common = QStringLiteral("My own platypus");
        FUsersChange.PicturesOf(dfXct).removeFirst();
        writer.Save(FUsersChange);
        if (remove)
            TSpeciesRemover(FServices->FDefnServer, FServices->FIniFiler).Delete(cUserDeletes);
        FServices->CloseDataSets();
    }

    TSpeciesReader Reader() const { return TSpeciesReader(FServices->FDefnServer); }
    int IdOf(const QString& latin) const
    {
        for (int id = 1; id < 300; ++id)
            if (Reader().Exists(id) && Reader().Load(id).Latin == latin)
                return id;
        return 0;
    }
    int SpeciesCount() const
    {
        return int(FServices->Rows(cHierarchyDb, QStringLiteral("species")).size());
    }
    // The record read from another folder, without the ids that the merge may give anew.
    static TSpeciesRecord WithoutIds(TSpeciesRecord record)
    {
        record.Id = 0;
        for (TTaxon* taxon : {&record.SubClass, &record.Order, &record.Family})
            taxon->Id = 0;
        return record;
    }
    TSpeciesRecord ReleaseSpecies(int id) const
    {
        TDataServices release(ReleaseDir(), FTemp.filePath(QStringLiteral("Release/User")));
        return WithoutIds(TSpeciesReader(release.FDefnServer).Load(id));
    }
    static QList<TReferenceMerge::TOutcome> Outcomes(const QList<TReferenceMerge::TLine>& lines,
                                                     int id)
    {
        QList<TReferenceMerge::TOutcome> found;
        for (const TReferenceMerge::TLine& line : lines)
            if (line.Id == id)
                found << line.Outcome;
        return found;
    }

    TSpeciesRecord FUsers;
    TSpeciesRecord FUsersChange;
};

// With the record of the release the folder came from, and without one (a folder made before
// records were kept): the user's species, pictures and notes stay, and the release's new species
// arrives under a free id; a species the user did not change takes the release's version only
// when the record tells that the user did not change it.
TEST_F(ReferenceMergeTest, TheUsersSpeciesStayAndTheReleasesNewOnesArrive)
{
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "with a record" : "without a record");
        FServices.reset();
        QDir(FTemp.path()).removeRecursively();
        ASSERT_TRUE(MakeFolders(DataDir(), UserDir()));
        if (recorded)
            TReferenceMerge::RecordRelease(DataDir());
        FServices = std::make_unique<TDataServices>(DataDir(), UserDir());
        const TSpeciesRecord untouched = WithoutIds(Reader().Load(cReleaseChanges));
        ChangeAsTheUser(recorded);
        MakeRelease();
        const int before = SpeciesCount();
        ASSERT_EQ(before, recorded ? 146 : 147);

        const QList<TReferenceMerge::TLine> lines =
            TReferenceMerge(DataDir(), ReleaseDir()).Merge();

        FServices->Refresh();
        EXPECT_EQ(SpeciesCount(), before + 1);
        EXPECT_EQ(Reader().Load(FUsers.Id), FUsers);
        EXPECT_EQ(Reader().Load(cBothChange), FUsersChange);
        const int arrived = IdOf(cReleasesLatin);
        ASSERT_GT(arrived, FUsers.Id);
        EXPECT_EQ(WithoutIds(Reader().Load(arrived)), ReleaseSpecies(FUsers.Id));
        EXPECT_EQ(Reader().Load(arrived).Family.Latin, QStringLiteral("Releasidae"));
        EXPECT_EQ(WithoutIds(Reader().Load(cReleaseChanges)),
                  recorded ? ReleaseSpecies(cReleaseChanges) : untouched);
        EXPECT_EQ(Reader().Exists(cUserDeletes), !recorded);
        EXPECT_EQ(Outcomes(lines, arrived), QList{TReferenceMerge::moMoved});
        EXPECT_EQ(Outcomes(lines, FUsers.Id), QList{TReferenceMerge::moKeptOwn});
        EXPECT_EQ(Outcomes(lines, cBothChange), QList{TReferenceMerge::moKeptChanged});
        EXPECT_EQ(Outcomes(lines, cReleaseChanges),
                  QList{recorded ? TReferenceMerge::moUpdated : TReferenceMerge::moKeptChanged});
        if (recorded) {
            EXPECT_EQ(Outcomes(lines, cUserDeletes), QList{TReferenceMerge::moKeptDeleted});
        }
        for (const TReferenceMerge::TLine& line : lines)
            EXPECT_FALSE(line.Text().isEmpty());

        // Merged once, the folder has nothing more to take from the release.
        const QByteArray merged = FServices->Contents();
        TReferenceMerge again(DataDir(), ReleaseDir());
        EXPECT_EQ(again.Pending(), 0);
        again.Merge();
        EXPECT_EQ(FServices->Contents(), merged);
    }
}

// Only a folder holding exactly its record's species, none changed, may have its tables replaced
// whole.
TEST_F(ReferenceMergeTest, OnlyAnUnchangedFolderCountsAsUntouched)
{
    FServices->CloseDataSets();
    EXPECT_FALSE(TReferenceMerge(DataDir(), DataDir()).Untouched());
    TReferenceMerge::RecordRelease(DataDir());
    EXPECT_TRUE(TReferenceMerge(DataDir(), DataDir()).Untouched());
    TSpeciesRecord record = Reader().Load(5);
    record.Notes += " ";
    TSpeciesWriter(FServices->FDefnServer, FServices->FIniFiler).Save(record);
    FServices->CloseDataSets();
    EXPECT_FALSE(TReferenceMerge(DataDir(), DataDir()).Untouched());
}

// Killed before, in and after writing any species, or at random moments, the merge leaves every
// table as it was or wholly merged, the user's species whole; run again, it ends the same way
// as a merge that was never killed.
TEST_F(ReferenceMergeTest, AKillDuringTheMergeLeavesTheTablesBeforeOrAfter)
{
    TReferenceMerge::RecordRelease(DataDir());
    ChangeAsTheUser(false);
    MakeRelease();
    const QString kept = FTemp.filePath(QStringLiteral("kept"));
    for (const char* database : {"Hierarchy", "HairData"})
        ASSERT_TRUE(QDir().mkpath(kept + "/" + database));
    const QStringList files = [&] {
        QStringList names;
        for (const char* database : {"Hierarchy", "HairData"})
            for (const QString& name : QDir(DataDir() + "/" + database).entryList(QDir::Files))
                names << QString(database) + "/" + name;
        return names << TReferenceRecord::cFileName;
    }();
    for (const QString& file : files)
        ASSERT_TRUE(QFile::copy(DataDir() + "/" + file, kept + "/" + file));
    const auto restore = [&] {
        for (const char* database : {"Hierarchy", "HairData"})
            for (const QString& name : QDir(DataDir() + "/" + database).entryList(QDir::Files))
                QFile::remove(DataDir() + "/" + database + "/" + name);
        QFile::remove(DataDir() + "/" + TReferenceRecord::cFileName);
        for (const QString& file : files)
            ASSERT_TRUE(QFile::copy(kept + "/" + file, DataDir() + "/" + file));
    };
    const QByteArray before = FServices->Contents();
    const auto merge = [&] { TReferenceMerge(DataDir(), ReleaseDir()).Merge(); };
    const qint64 wholeUs = TimeWholeRunInChild(restore, merge);
    ASSERT_GT(wholeUs, 0);
    const QByteArray after = FServices->Contents();
    ASSERT_NE(after, before);

    int asBefore = 0;
    int asAfter = 0;
    int kills = 0;
    const auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        ++kills;
        const QByteArray now = FServices->Contents();
        EXPECT_TRUE(now == before || now == after);
        asBefore += now == before;
        asAfter += now == after;
        EXPECT_EQ(Reader().Load(FUsers.Id), FUsers);
        EXPECT_EQ(Reader().Load(cBothChange), FUsersChange);
        FServices->CloseDataSets();
        EXPECT_EQ(RunInChild(merge), 0);
        EXPECT_EQ(FServices->Contents(), after);
    };
    // At the start of the writes, and after the first and the second species written.
    for (const int killAt : {1, 2, 3}) {
        restore();
        const int status = RunInChild([&] {
            TReferenceMerge merger(DataDir(), ReleaseDir());
            int steps = 0;
            merger.SetStepHandler([&] {
                if (++steps == killAt)
                    raise(SIGKILL);
            });
            merger.Merge();
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        check("killed at step " + std::to_string(killAt));
    }
    KillAtRandomMoments(
        24, 147, wholeUs, restore, merge,
        [&](qint64 delay) { check("killed after " + std::to_string(delay) + " us"); }, 0.6);
    EXPECT_GE(kills, 27);
    EXPECT_GT(asBefore, 0);
    std::cout << "whole merge " << wholeUs / 1000 << " ms; " << kills << " kills: " << asBefore
              << " left the tables as they were, " << asAfter << " wholly merged\n";
}

} // namespace
