// The private copy of a data folder the user cannot change: whole and writable, or not there
// at all.
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "RefDataFixture.h"
#include "ServerFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "refdata/TDataFolderCopy.h"
#include "refdata/TReferenceRecord.h"
#include "refdata/TSpeciesWriter.h"
#include "refdata/TTaskProgress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <sys/stat.h>

namespace {
// Every entry below dir by its path relative to dir, with a digest of a file's contents.
QMap<QString, QByteArray> Entries(const QString& dir)
{
    // Folders map to "folder" and files to the SHA-256 of their contents, so two trees compare
    // equal only with the same names and the same contents.
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(dir).relativeFilePath(path),
                       it.fileInfo().isDir()
                           ? QByteArray("folder")
                           : QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
    }
    return entries;
}

void SetMode(const QString& path, mode_t mode)
{
    // A failed ASSERT here returns from SetMode only; the calling test goes on.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class DataFolderCopyTest : public RefDataFixture
{
protected:
    void SetUp() override
    {
        RefDataFixture::SetUp();
        FServices.reset(); // the copy is made before the program switches to it
        // The copy goes to Data under FPlace, which does not exist yet. Beside lists FPlace to
        // catch anything left next to the copy.
        FPlace = FTemp.filePath(QStringLiteral("home/Vellora"));
        FTo = FPlace + QStringLiteral("/Data");
    }
    // Nothing but what a test put there may be beside the copy.
    QStringList Beside() const
    {
        // When FPlace does not exist this gives an empty list, which the failure tests expect.
        return QDir(FPlace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString FPlace;
    QString FTo;
};
} // namespace

// The installed data is read-only and owned by another; the copy is the user's to change.
TEST_F(DataFolderCopyTest, TheCopyIsWholeAndCanBeChangedWhereTheOriginalCannot)
{
    // An empty folder must be copied too, because Entries records folders. The read-only file and
    // folder make the source unchangeable.
    ASSERT_TRUE(QDir().mkpath(DataDir() + QStringLiteral("/Learn/empty")));
    SetMode(DataDir() + QStringLiteral("/HairData/Notes.dat"), 0444);
    SetMode(DataDir() + QStringLiteral("/Hierarchy"), 0555);
    EXPECT_FALSE(TDataFolderCopy::CanChange(DataDir()));
    QList<int> percents;
    TTaskProgress progress([&](int percent) { percents << percent; });
    ASSERT_TRUE(TDataFolderCopy::Copy(DataDir(), FTo, progress));
    SetMode(DataDir() + QStringLiteral("/Hierarchy"), 0755);
    // The copy also keeps the record of the reference species it started with.
    QMap<QString, QByteArray> copied = Entries(FTo);
    // Exactly one reference record is added to the copy. Once it is removed, the copy matches the
    // source entry by entry.
    EXPECT_EQ(copied.remove(TReferenceRecord::cFileName), 1);
    EXPECT_EQ(copied, Entries(DataDir()));
    EXPECT_EQ(Beside(), QStringList{QStringLiteral("Data")});
    // The percentages never go down and they end at 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);
    // Although the source held a read-only file and folder, the copy can be changed.
    EXPECT_TRUE(TDataFolderCopy::CanChange(FTo));

    TDataServices services(FTo, UserDir());
    services.CloseDataSets();
    TSpeciesRecord record = NewRecord();
    // A new species record can be saved through services opened on the copy.
    EXPECT_GT(TSpeciesWriter(services.FDefnServer, services.FIniFiler).Save(record), 0);
}

TEST_F(DataFolderCopyTest, AFolderCanBeChangedOnlyWhenItsTablesAndTheirFoldersCanBeWritten)
{
    struct Case
    {
        const char* what;
        QString path;
        mode_t mode;
    };
    const QList<Case> cases{
        {"a read-only database folder", QStringLiteral("/Hierarchy"), 0555},
        {"a read-only table", QStringLiteral("/HairData/xctImage.dat"), 0444},
        {"a read-only folder of maps and notes", QStringLiteral("/HairData"), 0555}};
    EXPECT_TRUE(TDataFolderCopy::CanChange(DataDir()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = DataDir() + c.path;
        // Each case makes one path read-only and expects CanChange to be false, then restores the
        // usual mode: 0755 for folders and 0644 for files.
        const mode_t old = QFileInfo(path).isDir() ? 0755 : 0644;
        SetMode(path, c.mode);
        EXPECT_FALSE(TDataFolderCopy::CanChange(DataDir()));
        SetMode(path, old);
    }
    // A renamed, so missing, HairData folder also makes the data folder unchangeable.
    ASSERT_TRUE(QDir(DataDir()).rename(QStringLiteral("HairData"), QStringLiteral("Elsewhere")));
    EXPECT_FALSE(TDataFolderCopy::CanChange(DataDir()));
}

TEST_F(DataFolderCopyTest, ACancelAFullDiskOrATakenPlaceLeaveNothingMade)
{
    TTaskProgress progress;
    // The callback captures progress by reference, so Cancel acts on the object assigned here. It
    // cancels once 50% is reached.
    progress = TTaskProgress([&](int percent) {
        if (percent >= 50)
            progress.Cancel();
    });
    EXPECT_FALSE(TDataFolderCopy::Copy(DataDir(), FTo, progress));
    EXPECT_EQ(Beside(), QStringList());

    TTaskProgress quiet;
    {
        // While full is in scope, the limit of 256 * 1024 makes the copy fail part way. Copy
        // throws, and still nothing is left under FPlace.
        const FileSizeLimit full{256 * 1024};
        EXPECT_THROW(TDataFolderCopy::Copy(DataDir(), FTo, quiet), EVelloraError);
    }
    EXPECT_EQ(Beside(), QStringList());

    // A target inside the folder being copied is refused, and the Copy folder is never made.
    const QString inside = DataDir() + QStringLiteral("/Copy/Data");
    EXPECT_ERROR(TDataFolderCopy::Copy(DataDir(), inside, quiet),
                 QStringLiteral("The reference data could not be copied: %1: it lies inside the "
                                "folder copied\r\nThe data folder in use was left as it is.")
                     .arg(inside));
    EXPECT_FALSE(QFileInfo::exists(DataDir() + QStringLiteral("/Copy")));

    // A target that already exists is refused, and the user's file in it is left untouched.
    writeFile(FTo + QStringLiteral("/mine.txt"), "the user's own");
    EXPECT_ERROR(TDataFolderCopy::Copy(DataDir(), FTo, quiet),
                 QStringLiteral("The reference data could not be copied: %1: it exists already; "
                                "choose another place or move it away\r\nThe data folder in use "
                                "was left as it is.")
                     .arg(FTo));
    EXPECT_EQ(Entries(FTo).keys(), QStringList{QStringLiteral("mine.txt")});
}

TEST_F(DataFolderCopyTest, AKillDuringTheCopyLeavesNoDataFolderOrAWholeOne)
{
    const auto copy = [&] {
        TTaskProgress progress;
        // The result is ignored; the kill test judges the copy only by what is on disk.
        TDataFolderCopy::Copy(DataDir(), FTo, progress);
    };
    const qint64 wholeUs = TimeWholeRunInChild([] {}, copy, 1);
    ASSERT_GE(wholeUs, 0);
    // The data and the record of its reference species.
    const auto whole = Entries(FTo);
    // The expected state after every kill is the whole copy: the source plus one reference record.
    auto data = whole;
    ASSERT_EQ(data.remove(TReferenceRecord::cFileName), 1);
    ASSERT_EQ(data, Entries(DataDir()));
    int none = 0;
    const auto removeCopy = [&] { ASSERT_TRUE(QDir(FPlace).removeRecursively()); };
    // removeCopy runs before each attempt, so every copy starts with no FPlace. After a kill,
    // either no Data folder exists, and a fresh copy in a child must succeed, or a whole one does.
    // Either way only Data may remain under FPlace.
    KillAtRandomMoments(8, 11, wholeUs, removeCopy, copy, [&](qint64 delay) {
        if (!QFileInfo::exists(FTo)) {
            ++none;
            // Copying again clears away the folder the killed copy left.
            EXPECT_EQ(RunInChild(copy), 0);
        }
        EXPECT_EQ(Entries(FTo), whole) << "killed after " << delay << " microseconds";
        EXPECT_EQ(Beside(), QStringList{QStringLiteral("Data")})
            << "killed after " << delay << " microseconds";
    });
    // At least one kill must have landed before the copy finished.
    EXPECT_GT(none, 0);
}
