// An import is one unit: killed at any moment, or stopped by a full disk, it leaves the data
// either as it was or with the whole package, every species with its notes and pictures.
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "ImportFixture.h"
#include "core/EVelloraError.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QDir>
#include <iostream>

TEST_F(ImportFixture, AKillAtAnyMomentLeavesTheDataAsItWasOrWhollyImported)
{
    QList<int> ids;
    for (int id = 100; id < 400; ++id)
        ids << id;
    const QString package = Package(ids);
    const QString saved = FTemp.filePath("saved");
    SaveData(saved);
    const QByteArray before = Contents();

    const auto restore = [&] { RestoreData(saved); };
    const auto import = [&] { Import(package, false); };
    const qint64 wholeUs = TimeWholeRunInChild(restore, import);
    ASSERT_GE(wholeUs, 0);
    const QByteArray after = Contents();
    ASSERT_NE(after, before);

    int unchanged = 0;
    int imported = 0;
    // Every other kill lands near the end, where the merge is written to the files.
    KillAtRandomMoments(
        12, 34, wholeUs, restore, import,
        [&](qint64 delay) {
            const QByteArray now = Contents();
            EXPECT_TRUE(now == before || now == after)
                << "killed after " << delay << " of " << wholeUs << " microseconds";
            unchanged += now == before;
            imported += now == after;
        },
        0.75);
    // The merge is most of the import: most kills land in it.
    EXPECT_GT(unchanged, 0);
    std::cout << "whole import " << wholeUs / 1000 << " ms; " << unchanged
              << " kills left the data "
              << "as it was, " << imported << " came after the end\n";
}

// The disk fills while the pictures are merged, after the species and notes went in: nothing of
// the package stays.
TEST_F(ImportFixture, AFullDiskDuringTheMergeLeavesTheDataAsItWas)
{
    const QString pictures = Dir(cHairDataDb) + "/xctImage.dat";
    {
        TTable table(FDefnServer->GetServer()->Session(), cHairDataDb, "xctImage");
        table.Open();
        ASSERT_TRUE(table.FindKey({Packed(1)}));
        table.Edit();
        table.FieldByName("Image2").SetAsBytes(QByteArray(900 * 1024, 'p'));
        table.Post();
    }
    const QString package = Package({40, 41, 42, 43, 44, 45, 46, 47}, [](PackageBuilder& b) {
        QList<int> ids{40, 41, 42, 43, 44, 45, 46, 47};
        AddStandardTables(b, ids, {"xctImage"});
        QList<PackageBuilder::TValues> images;
        for (int id : ids)
            images << PackageBuilder::TValues{{"id", Packed(id)},
                                              {"Image0", QByteArray(40 * 1024, char('a' + id))}};
        b.AddTable(TTableLayouts::ReferenceImage(dfXct), images);
    });
    const QByteArray before = Contents();
    {
        FileSizeLimit full(QFileInfo(pictures).size() + 128 * 1024);
        EXPECT_THROW(Import(package, true), EVelloraError);
    }
    EXPECT_EQ(Contents(), before);
    // Nor is any file of the failed transaction left behind.
    EXPECT_EQ(QDir(Dir(cHierarchyDb)).entryList({"*-*"}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(FServer.Summary().isEmpty());
    Import(package, true);
    EXPECT_TRUE(Has(cHairDataDb, "Notes", Packed(47)));
    EXPECT_EQ(Value(cHairDataDb, "xctImage", Packed(47), "Image0").toByteArray().size(), 40 * 1024);
}
