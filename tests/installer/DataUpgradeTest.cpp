// An installation over one whose reference data the user changed, with the real sample data on
// the medium and species written as the program's editor writes them.
#include "ChildProcess.h"
#include "InstallFixture.h"
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <iostream>

namespace {

const QString cSampleData = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// The species the reference data tests make, every page filled in.
struct SampleRecords : RefDataFixture
{
    using RefDataFixture::NewRecord;
};

class DataUpgradeTest : public InstallFixture
{
protected:
    // The sample reference data on the medium, every file of it dated as a release.
    void putSampleData(const QDateTime& date) const
    {
        for (const char* database : {"Hierarchy", "HairDefn", "HairData"}) {
            const QDir from(cSampleData + "/" + database);
            const QString to = sourceRoot() + "/Data/" + database;
            QDir(to).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(to));
            for (const QString& name : from.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from.filePath(name), to + "/" + name));
        }
        dateAll(sourceRoot(), date);
    }
    static void dateAll(const QString& folder, const QDateTime& date)
    {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            setDate(it.next(), date);
    }
    // The user's own species, saved by the editor's writer into the installed data.
    TSpeciesRecord addUsersSpecies() const
    {
        TSpeciesRecord mine = SampleRecords::NewRecord();
        const auto user = services(dest() + "/Data", "user");
        TSpeciesWriter(user->FDefnServer, user->FIniFiler).Save(mine);
        user->CloseDataSets();
        return mine;
    }
    // Release B on the medium, made after the user's change: a new species and a changed one.
    TSpeciesRecord makeReleaseB() const
    {
        const auto release = services(sourceRoot() + "/Data", "release");
        TSpeciesWriter writer(release->FDefnServer, release->FIniFiler);
        TSpeciesRecord fresh = SampleRecords::NewRecord();
        fresh.Latin = "Releasia nova";
        fresh.Family = TTaxon{0, "Releasidae", "Release beasts"};
        writer.Save(fresh);
        TSpeciesRecord changed = TSpeciesReader(release->FDefnServer).Load(2);
        changed.Common = "Short-beaked echidna (revised)";
        writer.Save(changed);
        release->CloseDataSets();
        dateAll(sourceRoot(), QDateTime::currentDateTime().addDays(1));
        return changed;
    }
    // Services on a data folder, with a user folder of their own.
    std::unique_ptr<TDataServices> services(const QString& data, const QString& name) const
    {
        const QString user = temp() + "/" + name;
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
            QDir().mkpath(user + "/" + sub);
        return std::make_unique<TDataServices>(data, user);
    }
};

// Release A is installed, the user adds a species with pictures and notes to the installed data,
// and release B, with a new species and a changed one, is installed over it: the user's species
// is still there whole, B's new species arrives beside it and B's change too; the log says so.
TEST_F(DataUpgradeTest, AnUpgradeKeepsTheUsersSpeciesAndBringsTheReleasesOnes)
{
    putSampleData(mediumDate());
    installAgain(dest(), true);
    const TSpeciesRecord mine = addUsersSpecies();
    ASSERT_EQ(mine.Id, 147);
    const TSpeciesRecord changed = makeReleaseB();
    installAgain(dest(), true);

    const auto after = services(dest() + "/Data", "check");
    const TSpeciesReader reader(after->FDefnServer);
    EXPECT_EQ(after->Rows(cHierarchyDb, "species").size(), 148)
        << readFile(dest() + "/install.log").toStdString();
    EXPECT_EQ(reader.Load(147), mine);
    ASSERT_TRUE(reader.Exists(148));
    EXPECT_EQ(reader.Load(148).Latin, "Releasia nova");
    EXPECT_EQ(reader.Load(2).Common, changed.Common);
    const QString log = QString::fromUtf8(readFile(dest() + "/install.log"));
    EXPECT_TRUE(log.contains("Kept Testus novus (id 147), which the new release does not have."))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Added the new reference species Releasia nova (id 148)"));
    EXPECT_TRUE(log.contains("Updated the reference species Tachyglossus aculeatus (id 2)"));
    EXPECT_EQ(QDir(dest()).entryList({".vellsetup-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// An installation made before records of species were kept: its tables count as unchanged when
// their dates are still those its log gave them. Unchanged, they are replaced by the release's
// (its changed species arrive); changed by the user, they are merged and the user's species stays.
TEST_F(DataUpgradeTest, WithoutARecordTheDatesOfTheLogTell)
{
    for (const bool userAdds : {false, true}) {
        SCOPED_TRACE(userAdds ? "the user added a species" : "unchanged");
        QDir(dest()).removeRecursively();
        putSampleData(mediumDate());
        installAgain(dest(), true);
        ASSERT_TRUE(QFile::remove(dest() + "/Data/ReferenceSpecies.lst"));
        TSpeciesRecord mine;
        if (userAdds)
            mine = addUsersSpecies();
        const TSpeciesRecord changed = makeReleaseB();
        installAgain(dest(), true);

        const auto after = services(dest() + "/Data", "check");
        const TSpeciesReader reader(after->FDefnServer);
        EXPECT_EQ(after->Rows(cHierarchyDb, "species").size(), userAdds ? 148 : 147)
            << readFile(dest() + "/install.log").toStdString();
        // Without a record, a species the release changed cannot be told from one the user
        // changed, and the user's version stays.
        EXPECT_EQ(reader.Load(2).Common.toStdString(),
                  userAdds ? "Short-beaked echidna" : changed.Common.toStdString());
        if (userAdds) {
            EXPECT_EQ(reader.Load(147), mine);
            EXPECT_EQ(reader.Load(148).Latin, "Releasia nova");
        } else {
            EXPECT_EQ(reader.Load(147).Latin, "Releasia nova");
        }
        after->CloseDataSets();
    }
}

// An upgrade over the user's changed data killed at any moment, the merge included, is taken back
// by the next start of the installer: the installation is then exactly as it was or exactly
// upgraded, and the user's species is whole either way.
TEST_F(DataUpgradeTest, AKilledUpgradeKeepsTheUsersSpecies)
{
    putSampleData(mediumDate());
    installAgain(dest(), true);
    const TSpeciesRecord mine = addUsersSpecies();
    const QString kept = temp() + "/kept";
    ASSERT_EQ(QProcess::execute("cp", {"-a", dest(), kept}), 0);
    const auto restore = [&] {
        QDir(dest()).removeRecursively();
        ASSERT_EQ(QProcess::execute("cp", {"-a", kept, dest()}), 0);
    };
    const auto oldState = treeState(dest());
    makeReleaseB();
    const auto upgrade = [&] {
        TInstallation installation;
        installation.Initialise(installerDir());
        installation.Install(dest(), true);
    };
    const qint64 wholeUs = TimeWholeRunInChild(restore, upgrade);
    ASSERT_GT(wholeUs, 0);
    const auto newState = treeState(dest());
    ASSERT_NE(newState, oldState);

    int asOld = 0;
    int asNew = 0;
    KillAtRandomMoments(
        26, 1147, wholeUs, restore, upgrade,
        [&](qint64 delay) {
            SCOPED_TRACE("killed after " + std::to_string(delay) + " us");
            FInstallation = std::make_unique<TInstallation>();
            FInstallation->Initialise(installerDir());
            const auto now = treeState(dest());
            EXPECT_TRUE(now == oldState || now == newState);
            EXPECT_TRUE(backups(dest()).isEmpty());
            asOld += now == oldState;
            asNew += now == newState;
            const auto check = services(dest() + "/Data", "check");
            EXPECT_EQ(TSpeciesReader(check->FDefnServer).Load(mine.Id), mine);
        },
        0.5);
    EXPECT_GT(asOld, 0);
    std::cout << "whole upgrade " << wholeUs / 1000 << " ms; 26 kills: " << asOld
              << " left the installation as it was, " << asNew << " upgraded\n";
}

} // namespace
