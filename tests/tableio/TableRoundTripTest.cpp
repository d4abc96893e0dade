// The sample data sent out as a spreadsheet and brought into a data folder without species:
// sent out again, every row is the same.
#include "TableFixture.h"
#include "tableio/TCsvReader.h"
#include "tableio/TTableExport.h"

class TableRoundTripTest : public TableFixture
{
};

TEST_F(TableRoundTripTest, TheSampleDataExportedAndImportedIntoAnEmptyFolderExportsAlike)
{
    const QByteArray first = TTableExport(FServices->FDefnServer).Csv();
    const QList<QStringList> before = TCsvReader::Read(first).Rows;
    ASSERT_GT(before.size(), 100);
    RemoveAllSpecies();
    ASSERT_EQ(TTableExport(FServices->FDefnServer).Rows().size(), 1);

    const TTablePreview preview = Preview(first);
    ASSERT_TRUE(preview.Ready()) << preview.Problems.first().Row << ": "
                                 << preview.Problems.first().Reason.toStdString();
    EXPECT_FALSE(preview.NewTaxa.isEmpty());
    ASSERT_EQ(Import(first, true).size(), before.size() - 1);

    const QByteArray second = TTableExport(FServices->FDefnServer).Csv();
    const QList<QStringList> after = TCsvReader::Read(second).Rows;
    ASSERT_EQ(after.size(), before.size());
    for (int row = 0; row < before.size(); ++row)
        EXPECT_EQ(after.at(row), before.at(row)) << "row " << row + 1;
    EXPECT_EQ(second, first);
}
