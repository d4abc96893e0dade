// A private copy of the system's reference data, changed by the user, when a newer package brings
// new species: they are offered once for each version of the package's data, and merged on Yes
// with the user's species kept.
#include "ModalScript.h"
#include "RefDataFixture.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "refdata/TDataFolderCopy.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesWriter.h"
#include "refdata/TTaskProgress.h"
#include "refeditor/TPrivateDataMerge.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

struct SampleRecords : RefDataFixture
{
    using RefDataFixture::MakeFolders;
    using RefDataFixture::NewRecord;
};

class PrivateDataMergeTest : public ::testing::Test
{
protected:
    QString Package() const { return FTemp.filePath("package/Data"); }
    QString Copy() const { return FTemp.filePath("home/Vellora/Data"); }
    // A user folder for the services on one of the data folders.
    QString User(const char* name) const
    {
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
            QDir().mkpath(FTemp.filePath(name) + "/" + sub);
        return FTemp.filePath(name);
    }

    // A newer package: one more species in the system's data, dated as a new file is.
    void AddToPackage(const QString& latin) const
    {
        TDataServices package(Package(), User("packageUser"));
        TSpeciesRecord record = SampleRecords::NewRecord();
        record.Latin = latin;
        record.Common = latin + " beast";
        record.Family.Latin = latin.section(" ", 0, 0) + "idae";
        TSpeciesWriter(package.FDefnServer, package.FIniFiler).Save(record);
        package.CloseDataSets();
    }
    // The offer answered Yes or No; what was asked, empty when nothing was.
    QString Offer(bool yes, bool* merged) const
    {
        QString asked;
        ModalScript user([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return dialog->reject();
            asked = box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        *merged = TPrivateDataMerge::OfferFrom(nullptr, Package(), Copy());
        return asked;
    }
    int Count() const
    {
        TDataServices copy(Copy(), User("copyUser"));
        return int(copy.Rows(cHierarchyDb, "species").size());
    }

    QTemporaryDir FTemp;
};

TEST_F(PrivateDataMergeTest, ANewerPackagesSpeciesAreOfferedOnceAndMergedKeepingTheUsers)
{
    ASSERT_TRUE(SampleRecords::MakeFolders(Package(), User("packageUser")));
    TTaskProgress progress;
    ASSERT_TRUE(TDataFolderCopy::Copy(Package(), Copy(), progress));
    TSpeciesRecord mine = SampleRecords::NewRecord();
    {
        TDataServices copy(Copy(), User("copyUser"));
        TSpeciesWriter(copy.FDefnServer, copy.FIniFiler).Save(mine);
        copy.CloseDataSets();
    }
    bool merged = false;
    // The package the copy came from has nothing the copy lacks.
    EXPECT_EQ(Offer(true, &merged), QString());
    EXPECT_FALSE(merged);

    AddToPackage("Releasia nova");
    EXPECT_EQ(Offer(true, &merged), TPrivateDataMerge::Question(1, Package(), Copy()));
    EXPECT_TRUE(merged);
    EXPECT_EQ(Count(), 148);
    {
        TDataServices copy(Copy(), User("copyUser"));
        const TSpeciesReader reader(copy.FDefnServer);
        EXPECT_EQ(reader.Load(mine.Id), mine);
        EXPECT_EQ(reader.Load(148).Latin, "Releasia nova");
    }
    // Once for each version of the package's data, whatever the answer.
    EXPECT_EQ(Offer(true, &merged), QString());
    AddToPackage("Posterior nova");
    EXPECT_FALSE(Offer(false, &merged).isEmpty());
    EXPECT_FALSE(merged);
    EXPECT_EQ(Count(), 148);
    EXPECT_EQ(Offer(true, &merged), QString());
    EXPECT_EQ(Count(), 148);
}

} // namespace
