// Packages of species: read back by the import into another data folder, every row and
// picture as it was; and written whole or not at all.
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "PrivateMounts.h"
#include "RefDataFixture.h"
#include "ServerFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "core/TIntList.h"
#include "data/TTableLayouts.h"
#include "import/TImportServer.h"
#include "platform/TDatabase.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "refdata/TPackageWriter.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesTables.h"
#include "refdata/TSpeciesWriter.h"
#include "refdata/TTaskProgress.h"

#include <QDir>

namespace {
// A data folder and a user folder whose tables are all empty.
void MakeEmptyData(const QString& dataDir, const QString& userDir)
{
    // Maps each database name a table layout can give to its folder: the user-data tables go under
    // the user folder, and the other four go under the data folder, in the same sub-folders
    // RefDataFixture::MakeFolders uses.
    const QMap<QString, QString> folders{{cHierarchyDb, dataDir + QStringLiteral("/Hierarchy")},
                                         {cHairDefnDb, dataDir + QStringLiteral("/HairDefn")},
                                         {cHairDataDb, dataDir + QStringLiteral("/HairData")},
                                         {cLearnDataDb, dataDir + QStringLiteral("/Learn")},
                                         {cUserDataDb, userDir + QStringLiteral("/UserData")}};
    // The user folder also gets the sub-folders the services expect beside UserData. UserData
    // itself is made by the loop below, from the map.
    for (const char* sub : {"PrivateDir", "SpecList"})
        ASSERT_TRUE(QDir().mkpath(userDir + QLatin1Char('/') + QLatin1String(sub)));
    // One session serves every database and table opened in the loop.
    TSession session;
    // For each layout, its folder is made, a database under the layout's name is pointed at that
    // folder and opened, and the table is created empty. The target folder therefore starts with
    // no rows at all.
    for (const TTableLayout& layout : TTableLayouts::All()) {
        const QString folder = folders.value(layout.Database);
        ASSERT_TRUE(QDir().mkpath(folder));
        TDatabase database(session);
        database.SetDatabaseName(layout.Database);
        database.SetDirectory(folder);
        database.Open();
        TTable table(session, layout.Database, layout.Name);
        TTableLayouts::CreateTable(table, layout);
    }
}

class PackageTest : public RefDataFixture
{
protected:
    // The package is written to a folder of its own, so Strays can expect that folder to hold
    // nothing but the package.
    void SetUp() override
    {
        RefDataFixture::SetUp();
        // The data sets are closed before any export, as each test's writer expects them.
        FServices->CloseDataSets();
        FOut = FTemp.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(FOut));
        FPackage = FOut + QStringLiteral("/species.vpk");
    }

    // An empty path stands for FPackage. The result is false when the progress is cancelled. The
    // tests below show that a bad id, an empty list or a failing disk throw EVelloraError instead.
    bool Write(const QList<int>& ids, TTaskProgress& progress, const QString& path = {})
    {
        return TPackageWriter(FServices->FDefnServer)
            .Write(path.isEmpty() ? FPackage : path, ids, progress);
    }
    // Same as above, with a progress that nobody watches.
    bool Write(const QList<int>& ids)
    {
        TTaskProgress progress;
        return Write(ids, progress);
    }
    QList<int> AllIds() const
    {
        // The ids of every species in the data, taken from the keys of the species table and so in
        // ascending order.
        return FServices->Rows(cHierarchyDb, QStringLiteral("species")).keys();
    }
    // What the package folder holds besides the package itself: nothing, ever.
    QStringList Strays() const
    {
        // Hidden is included so that a temporary file with a leading dot still counts as a stray;
        // NoDotAndDotDot drops "." and "..".
        QStringList names =
            QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("species.vpk"));
        return names;
    }

    QString FOut;
    QString FPackage;
};
} // namespace

TEST_F(PackageTest, FiveSpeciesExportedAndImportedElsewhereAreByteEqualInEveryRowAndPicture)
{
    TSpeciesRecord made = NewRecord();
    // Save gives the new record its id, which becomes the first of the five exported ids.
    TSpeciesWriter(FServices->FDefnServer, FServices->FIniFiler).Save(made);
    QList<int> ids{made.Id};
    for (const char* latin : {"Ornithorhynchus anatinus", "Myrmecobius fasciatus",
                              "Dasyurus hallucatus", "Thylacinus cynocephalus"})
        ids << SampleId(QLatin1String(latin));
    FServices->CloseDataSets();
    QList<int> percents;
    // Each percent reported is collected. The export must end at 100, and is_sorted only requires
    // that no percent goes below one reported before it, so equal percents are allowed.
    TTaskProgress progress([&](int percent) { percents << percent; });
    ASSERT_TRUE(Write(ids, progress));
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(Strays(), QStringList());

    const QString elsewhere = FTemp.filePath(QStringLiteral("elsewhere"));
    // The target starts with empty tables, so every row found there afterwards came from the
    // package.
    MakeEmptyData(elsewhere + QStringLiteral("/Data"), elsewhere + QStringLiteral("/User"));
    TDataServices target(elsewhere + QStringLiteral("/Data"), elsewhere + QStringLiteral("/User"));
    target.CloseDataSets();
    TImportServer import;
    import.initialise(&target.FDefnServer, &target.FIniFiler);
    TIntList imported;
    ASSERT_TRUE(import.DoImport(imported, FPackage, false, TImportOutput{}));
    EXPECT_EQ(imported.Count(), 5);

    // What each table of the package should have brought: the species' records, their taxa and
    // their families' notes.
    const TSpeciesReader reader(FServices->FDefnServer);
    // For each of the five species, the ids of its subclass, order and family go into levels[0],
    // [1] and [2]. The notes keys are the packed ids of the species and of its family.
    QList<int> levels[3];
    QList<int> notes;
    for (int id : ids) {
        const TSpeciesRecord record = reader.Load(id);
        const TTaxon* taxa[] = {&record.SubClass, &record.Order, &record.Family};
        for (int level = 0; level < 3; ++level)
            levels[level] << taxa[level]->Id;
        notes << TIniFiler::PackLevelId(ltSpecies, id)
              << TIniFiler::PackLevelId(ltFamily, record.Family.Id);
    }
    const auto sourceNotes = FServices->Rows(cHairDataDb, QStringLiteral("Notes"));
    for (const TTableLayout& layout : TSpeciesTables::Package()) {
        SCOPED_TRACE(layout.Name.toStdString());
        const auto source = FServices->Rows(layout.Database, layout.Name);
        const auto copied = target.Rows(layout.Database, layout.Name);
        // The species table is keyed by plain ids. Every other per-species table is keyed by the
        // packed species id, so transform overwrites the copy of ids in place; this works because
        // wanted already has the same length.
        QList<int> wanted = ids;
        if (layout.Name == QLatin1String("SubClass"))
            wanted = levels[0];
        else if (layout.Name == QLatin1String("Order"))
            wanted = levels[1];
        else if (layout.Name == QLatin1String("Family"))
            wanted = levels[2];
        else if (layout.Name == QLatin1String("Notes"))
            wanted = notes;
        else if (layout.Name != QLatin1String("species"))
            std::transform(ids.begin(), ids.end(), wanted.begin(),
                           [](int id) { return TIniFiler::PackLevelId(ltSpecies, id); });
        // Only keys the source really has are expected: a family without a note adds no key. Two
        // species in one family add their family's key once, since expected is a set.
        QSet<int> expected;
        for (int key : wanted)
            if (source.contains(key))
                expected.insert(key);
        // Rows must come out under the same keys they had in the source, not merely with equal
        // values.
        EXPECT_EQ(QSet<int>(copied.keyBegin(), copied.keyEnd()), expected);
        for (auto row = copied.begin(); row != copied.end(); ++row)
            EXPECT_EQ(row.value(), source.value(row.key())) << "id " << row.key();
    }
}

TEST_F(PackageTest, ACancelOrAFailureLeavesNoPackageAndNothingBeside)
{
    const QList<int> all = AllIds();
    // Each round cancels the export once it has reported 30 or 90 percent.
    for (int at : {30, 90}) {
        SCOPED_TRACE(at);
        TTaskProgress progress;
        // The callback captures progress by reference, so it cancels the very object that Write is
        // handed.
        progress = TTaskProgress([&](int percent) {
            if (percent >= at)
                progress.Cancel();
        });
        EXPECT_FALSE(Write(all, progress));
        EXPECT_FALSE(QFileInfo::exists(FPackage));
        EXPECT_EQ(Strays(), QStringList());
    }
    // An unknown id and an empty list each fail with a message naming the cause. Neither of them
    // may leave a file behind.
    EXPECT_ERROR(Write({1, 9999}), QStringLiteral("There is no species with id 9999."));
    EXPECT_ERROR(Write({}), QStringLiteral("Choose the species to export: a package needs one at "
                                           "least."));
    EXPECT_FALSE(QFileInfo::exists(FPackage));
    EXPECT_EQ(Strays(), QStringList());
}

// The disk fills while the tables are written, or while they are packed: the package written
// before stays as it was, and nothing is left beside it.
TEST_F(PackageTest, AFullDiskKeepsThePackageThatWasThere)
{
    const QList<int> all = AllIds();
    // A whole package is written first, both to learn its size and to check that this export
    // succeeds when nothing limits it.
    ASSERT_TRUE(Write(all));
    const QByteArray whole = readFile(FPackage);
    writeFile(FPackage, "an older package");
    // The two limits are 64 KiB and half of the whole package; a 1,000,000-byte package, for
    // example, gives 500,000.
    for (qint64 limit : {qint64(64 * 1024), qint64(whole.size() / 2)}) {
        SCOPED_TRACE(limit);
        {
            // The limit's scope ends with the inner block, so the reads that follow run without
            // it.
            const FileSizeLimit full{rlim_t(limit)};
            EXPECT_THROW(Write(all), EVelloraError);
        }
        EXPECT_EQ(readFile(FPackage), "an older package");
        EXPECT_EQ(Strays(), QStringList());
    }
}

TEST_F(PackageTest, AReadOnlyFolderGetsNoPackage)
{
    // The lambda's result carries the outcome back out of InPrivateMounts. "skip" means the folder
    // could not be mounted read-only.
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountReadOnly(FOut))
            return "skip";
        try {
            Write({1});
        } catch (const EVelloraError& error) {
            // The error passes only if its message names the output folder. Otherwise the message
            // itself is returned, so the failed EXPECT below prints it.
            return error.message().contains(FOut) ? "ok" : error.message().toUtf8();
        }
        return "written";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "mounts are not allowed here";
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Strays(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(FPackage));
}

TEST_F(PackageTest, AKillDuringTheExportLeavesTheOldPackageOrTheWholeNewOne)
{
    const QList<int> all = AllIds();
    const auto write = [&] { Write(all); };
    QByteArray whole;
    bool same = true;
    // The write is timed over two runs in a child, each run starting with no package. After every
    // run the bytes are compared with those of the run before, so same stays true only if every
    // run wrote identical bytes.
    const qint64 wholeUs = TimeWholeRunInChild([&] { QFile::remove(FPackage); }, write, 2,
                                               [&] {
                                                   // The same species give the same bytes, so a
                                                   // package can be told whole by them.
                                                   const QByteArray now = readFile(FPackage);
                                                   same = same && (whole.isEmpty() || now == whole);
                                                   whole = now;
                                               });
    // A negative time means no run could be timed.
    ASSERT_GE(wholeUs, 0);
    ASSERT_TRUE(same);
    int old = 0;
    const auto writeOld = [&] { writeFile(FPackage, "an older package"); };
    // Before each run the marker package is written; the child is then killed after a random delay
    // within the measured time, and the package must be either the marker or a whole new one.
    KillAtRandomMoments(10, 7, wholeUs, writeOld, write, [&](qint64 delay) {
        const QByteArray now = readFile(FPackage);
        EXPECT_TRUE(now == "an older package" || now == whole)
            << "killed after " << delay << " of " << wholeUs << " microseconds";
        // Counts the kills that came before the new package replaced the old one; the EXPECT_GT
        // below requires at least one.
        old += now == "an older package";
        // The next export clears away what the killed one left beside the package.
        EXPECT_EQ(RunInChild(write), 0);
        EXPECT_EQ(readFile(FPackage), whole);
        EXPECT_EQ(Strays(), QStringList()) << "killed after " << delay << " microseconds";
    });
    EXPECT_GT(old, 0);
}
