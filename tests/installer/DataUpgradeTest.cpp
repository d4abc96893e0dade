// An installation over one whose reference data the user changed, with the real sample data on
// the medium and species written as the program's editor writes them.
#include "InstallFixture.h"
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesWriter.h"

#include <QDir>
#include <QDirIterator>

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
    TSpeciesRecord mine = SampleRecords::NewRecord();
    {
        const auto user = services(dest() + "/Data", "user");
        TSpeciesWriter(user->FDefnServer, user->FIniFiler).Save(mine);
        user->CloseDataSets();
    }
    ASSERT_EQ(mine.Id, 147);

    TSpeciesRecord changed;
    {
        const auto release = services(sourceRoot() + "/Data", "release");
        TSpeciesWriter writer(release->FDefnServer, release->FIniFiler);
        TSpeciesRecord fresh = SampleRecords::NewRecord();
        fresh.Latin = "Releasia nova";
        fresh.Family = TTaxon{0, "Releasidae", "Release beasts"};
        writer.Save(fresh);
        changed = TSpeciesReader(release->FDefnServer).Load(2);
        changed.Common = "Short-beaked echidna (revised)";
        writer.Save(changed);
        release->CloseDataSets();
    }
    // Release B is made after the user's change, as a later release is.
    dateAll(sourceRoot(), QDateTime::currentDateTime().addDays(1));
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

} // namespace
