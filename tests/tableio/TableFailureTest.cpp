// An import of a spreadsheet is one unit: killed at any moment or stopped by a full disk, it
// leaves every table of the species either as it was or holding every row.
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "TableFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "tableio/TTableImport.h"

#include <QDir>
#include <iostream>

namespace {
// The folders Mirror snapshots before the kills and copies back between runs.
const QStringList cChangedFolders{QStringLiteral("Data/Hierarchy"), QStringLiteral("Data/HairData"),
                                  QStringLiteral("User/UserData"), QStringLiteral("User/SpecList")};

class TableFailureTest : public TableFixture
{
protected:
    // Every row is distinct by n and placed in "Tabulidae", a family the sample data lacks, so
    // each write must also create that family. That is why the imports pass true for createTaxa.
    QByteArray Spreadsheet(int rows) const
    {
        QList<QStringList> cells;
        for (int n = 1; n <= rows; ++n)
            cells << Changed(ValidRow(n), {{tfFamily, QStringLiteral("Tabulidae")}});
        return Csv(cells);
    }
    // Copies the folders an import changes to copy, or back from it.
    void Mirror(const QString& copy, bool back) const
    {
        // The target is emptied and remade before copying, so no file from an earlier state
        // survives; hidden files are copied too.
        for (const QString& folder : cChangedFolders) {
            const QString from = back ? copy + QLatin1Char('/') + folder : FTemp.filePath(folder);
            const QString to = back ? FTemp.filePath(folder) : copy + QLatin1Char('/') + folder;
            ASSERT_TRUE(QDir(to).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(to));
            for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(
                    QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
        }
    }
};
} // namespace

TEST_F(TableFailureTest, AKillDuringAnImportLeavesTheTablesAsTheyWereOrHoldingEveryRow)
{
    // The preview reads only: the kills fall in the write, where the tables change.
    const TTablePreview preview = Preview(Spreadsheet(800));
    ASSERT_TRUE(preview.Ready());
    // The snapshot is taken before any import has run.
    const QString kept = FTemp.filePath(QStringLiteral("kept"));
    Mirror(kept, false);
    const QByteArray before = FServices->Contents();
    const auto import = [&] {
        TTableImport(FServices->FDefnServer, FServices->FIniFiler).Write(preview, true);
    };
    const auto restore = [&] { Mirror(kept, true); };
    // The measured time of one uninterrupted run is the span the kills are later spread over; it
    // must be non-negative.
    const qint64 wholeUs = TimeWholeRunInChild(restore, import);
    ASSERT_GE(wholeUs, 0);
    const QByteArray after = FServices->Contents();
    // The whole import must change the contents, or a kill leaving them unchanged could not be
    // told from one that finished.
    ASSERT_NE(after, before);

    int unchanged = 0;
    int whole = 0;
    // After each kill the contents must match either the snapshot or the finished import byte for
    // byte; any partial state fails with the delay that caused it.
    KillAtRandomMoments(
        16, 54, wholeUs, restore, import,
        [&](qint64 delay) {
            const QByteArray now = FServices->Contents();
            EXPECT_TRUE(now == before || now == after)
                << "killed after " << delay << " of " << wholeUs << " microseconds";
            unchanged += now == before;
            whole += now == after;
        },
        0.6);
    // At least one kill must land before the import's effect shows; finished runs are only counted
    // and printed.
    EXPECT_GT(unchanged, 0);
    std::cout << "whole import " << wholeUs / 1000 << " ms; " << unchanged
              << " kills left the tables as they were, " << whole << " found every row\n";
}

TEST_F(TableFailureTest, AFullDiskDuringAnImportLeavesTheTablesAsTheyWere)
{
    const QByteArray csv = Spreadsheet(3000);
    const QByteArray before = FServices->Contents();
    {
        // The limit is set 32 KiB above the present size of species.dat, which 3000 new rows must
        // outgrow while writing.
        FileSizeLimit full(QFileInfo(DataDir() + QStringLiteral("/Hierarchy/species.dat")).size() +
                           32 * 1024);
        EXPECT_THROW(Import(csv, true), EVelloraError);
    }
    // The limit ends with the block above; the same spreadsheet then imports all 3000 rows, so the
    // failed try left nothing in its way.
    EXPECT_EQ(FServices->Contents(), before);
    EXPECT_EQ(Import(csv, true).size(), 3000);
    EXPECT_NE(FServices->Contents(), before);
}
