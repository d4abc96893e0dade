/*
 * Exercises package import through ImportFixture: each test builds a package with Package, runs
 * Import with or without overwrite, then reads the stores back with Value and Has or compares
 * against a DataHash taken before. Accepted imports are checked field by field and through
 * FServer's summary. Cancelled imports must return false, and refused ones must throw
 * EVelloraError; in both cases DataHash stays unchanged. The last tests cover the checks on
 * archive entry names and on where orders and families sit in the hierarchy.
 */
#include "FileSizeLimit.h"
#include "ImportFixture.h"
#include "core/EVelloraError.h"
#include "data/TTableLayouts.h"
#include "platform/TUnZip.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {
const QString cHierarchy = cHierarchyDb;

// Hidden entries count too; the tests use this to show that an import left nothing unpacked in the
// work folder.
bool WorkDirEmpty(TIniFiler& iniFiler)
{
    return QDir(iniFiler.GetWorkDir())
        .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
} // namespace

TEST_F(ImportFixture, AddsNewSpeciesAndKeepsExistingRecordsWithoutOverwrite)
{
    // The fixture's species 1 has Latin "Species 1" and xct 3; without overwrite it keeps both,
    // while species 2 and 3 come from the package.
    Import(Package({1, 2, 3}), false);

    // FIds holds all three package species, the kept one included.
    EXPECT_EQ(FIds.Count(), 3);
    EXPECT_EQ(Value(cHierarchy, "species", 1, "Latin").toString(), "Species 1");
    EXPECT_EQ(Value(cHierarchy, "species", 1, "xct").toInt(), 3);
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Value(cHierarchy, "species", id, "Latin").toString(),
                  QStringLiteral("Imported %1").arg(id));
        EXPECT_EQ(Value(cHierarchy, "species", id, "Medulla").toInt(), 4);
        // Fields the package leaves out are written as 0.
        EXPECT_EQ(Value(cHierarchy, "species", id, "xct"), QVariant(0));
        EXPECT_EQ(Value(cHierarchy, "species", id, "fuzMedulla"), QVariant(0));
        EXPECT_EQ(Value(cHairDataDb, "Notes", Packed(id), "Notes").toByteArray(),
                  QStringLiteral("note %1").arg(id).toUtf8());
        EXPECT_TRUE(Has(cUserDataDb, "UserNotes", Packed(id)));
        EXPECT_EQ(Value(cHairDataDb, "xctImage", Packed(id), "Image0").toByteArray(), "new0");
        // Image tables the package does not bring still get a record for every species.
        EXPECT_TRUE(Has(cHairDataDb, "MedullaImage", Packed(id)));
        EXPECT_TRUE(Has(cHairDataDb, "CuticleImage", Packed(id)));
        EXPECT_EQ(Value(cHairDataDb, "LocationImage", Packed(id), "Image").toByteArray(), "newmap");
    }
    // Level records follow the same rule: sub-class 1 keeps its name and only sub-class 2 is new.
    EXPECT_EQ(Value(cHierarchy, "SubClass", 1, "Latin").toString(), "Old level");
    EXPECT_EQ(Value(cHierarchy, "SubClass", 2, "Latin").toString(), "New level");
    // The notes and images of the kept species 1 stay as they were.
    EXPECT_EQ(Value(cHairDataDb, "Notes", Packed(1), "Notes").toByteArray(), "old note");
    EXPECT_EQ(Value(cHairDataDb, "xctImage", Packed(1), "Image0").toByteArray(), "old0");
    EXPECT_EQ(Value(cHairDataDb, "LocationImage", Packed(1), "Image").toByteArray(), "map");
    EXPECT_TRUE(FMessages.contains("Imported 2"));
    // 2 added plus 1 left make up the three ids in FIds.
    EXPECT_TRUE(FServer.Summary().contains("species: 2 added, 0 replaced, 1 left as they were."));
    EXPECT_TRUE(WorkDirEmpty(FIniFiler));
}

TEST_F(ImportFixture, OverwriteReplacesRecordsButKeepsSlotsThePackageLeavesEmpty)
{
    // The first run adds species 2, so the overwrite run meets both species as existing records
    // and replaces both.
    const QString package = Package({1, 2});
    Import(package, false);
    Import(package, true);

    EXPECT_EQ(Value(cHierarchy, "species", 1, "Latin").toString(), "Imported 1");
    // The species record is replaced whole: xct, which the package leaves out, drops from 3 to 0,
    // while sub-class 1 keeps its old name.
    EXPECT_EQ(Value(cHierarchy, "species", 1, "xct"), QVariant(0));
    EXPECT_EQ(Value(cHierarchy, "SubClass", 1, "Latin").toString(), "Old level");
    EXPECT_EQ(Value(cHairDataDb, "Notes", Packed(1), "Notes").toByteArray(), "note 1");
    EXPECT_EQ(Value(cHairDataDb, "xctImage", Packed(1), "Image0").toByteArray(), "new0");
    // Image slots are replaced one by one: Image0, which the package fills, takes "new0", and
    // Image1, which it leaves empty, keeps "old1".
    EXPECT_EQ(Value(cHairDataDb, "xctImage", Packed(1), "Image1").toByteArray(), "old1");
    EXPECT_EQ(Value(cHairDataDb, "LocationImage", Packed(1), "Image").toByteArray(), "newmap");
    EXPECT_TRUE(FServer.Summary().contains("species: 0 added, 2 replaced, 0 left as they were."));
}

// A cancel anywhere in the merge undoes it whole, the tables merged before it too.
TEST_F(ImportFixture, CancelAnywhereLeavesTheDataAsItWas)
{
    // Each pass cancels at a later progress value. Its ids start at 10 + cancelFrom, e.g. 31 to 33
    // when cancelFrom is 21, so each pass imports species the data lacks.
    for (int cancelFrom : {21, 41, 51, 81, 89}) {
        SCOPED_TRACE(cancelFrom);
        const int first = 10 + cancelFrom;
        const QString package = Package({first, first + 1, first + 2});
        const QByteArray before = DataHash();
        // The progress callback sets the cancel flag once the value reaches cancelFrom; the
        // cancelled Import returns false rather than throwing.
        EXPECT_FALSE(Import(package, false, [&](int value) {
            if (value >= cancelFrom)
                FServer.SetCancel(true);
        }));
        EXPECT_EQ(DataHash(), before);
        EXPECT_FALSE(Has(cHierarchy, "species", first));
        EXPECT_TRUE(FServer.Summary().isEmpty());
        EXPECT_TRUE(WorkDirEmpty(FIniFiler));
    }
}

TEST_F(ImportFixture, RefusesCraftedPackagesWithoutChangingAnything)
{
    using Entry = PackageBuilder::TEntry;
    // withTables(skip) gives the standard tables for species 5, minus the named ones.
    const auto withTables = [](const QStringList& skip) {
        return [skip](PackageBuilder& b) { AddStandardTables(b, {5}, skip); };
    };
    // shape builds the package's tables, extra adds raw entries beside them, and message is a part
    // the refusal must contain.
    struct Case
    {
        const char* name;
        std::function<void(PackageBuilder&)> shape;
        QList<Entry> extra;
        QString message;
    };
    // speciesWith puts one species record with the given values in place of the standard species
    // table; the id cases give 0, -3 and 65537, all outside 1 to 65535.
    const auto speciesWith = [](const PackageBuilder::TValues& values) {
        return [values](PackageBuilder& b) {
            AddStandardTables(b, {5}, {"species"});
            b.AddTable(TTableLayouts::Species(), {values});
        };
    };
    const QList<Case> cases{
        {"zip slip", {}, {Entry{"../species.dat", "x"}}, "leads out of its folder"},
        {"deep zip slip", {}, {Entry{"a/../../evil.dat", "x"}}, "leads out of its folder"},
        {"absolute", {}, {Entry{"/tmp/evil.dat", "x"}}, "has an absolute path"},
        {"backslash", {}, {Entry{"..\\evil.dat", "x"}}, "holds a backslash"},
        {"drive", {}, {Entry{"C:evil.dat", "x"}}, "names a drive"},
        {"symlink", {}, {Entry{"link.dat", "/etc/passwd", true}}, "is a symbolic link"},
        {"encrypted", {}, {Entry{"secret.dat", "hidden", false, true}}, "is encrypted"},
        {"bomb", {}, {Entry{"filler.dat", QByteArray(16 << 20, '\0')}}, "expands far more"},
        {"no species", withTables({"species"}), {}, "Import Species Table not found in"},
        {"no notes", withTables({"Notes"}), {}, "Import Notes Table not found in"},
        {"no family", withTables({"Family"}), {}, "has no table \"Family\""},
        {"species id 0",
         speciesWith({{"id", 0}}),
         {},
         "species id 0; species ids run from 1 to 65535"},
        {"negative species id",
         speciesWith({{"id", -3}}),
         {},
         "species id -3; species ids run from 1 to 65535"},
        {"species id past the limit",
         speciesWith({{"id", 65537}}),
         {},
         "species id 65537; species ids run from 1 to 65535"},
        {"an escape in a Latin name",
         speciesWith({{"id", 5}, {"Latin", "Imported\x1b[2J 5"}, {"Common", "New 5"}}),
         {},
         "table \"species\", id 5: The Latin name \"Imported\\u001b[2J 5\" holds a control "
         "character (\\u001b at character 9)"},
        {"a line break in a common name",
         speciesWith({{"id", 5}, {"Latin", "Imported 5"}, {"Common", "New 5\nfake line"}}),
         {},
         "id 5: The common name \"New 5\\u000afake line\" holds a control character"},
        {"a C1 control in a common name",
         speciesWith(
             {{"id", 5}, {"Latin", "Imported 5"}, {"Common", QStringLiteral("New\u009b5")}}),
         {},
         "(\\u009b at character 4)"},
        {"a NUL in a family's name",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"Family"});
             b.AddTable(TTableLayouts::Level(ltFamily),
                        {{{"id", 2}, {"Latin", QStringLiteral("New") + QChar(0) + "level"}}});
         },
         {},
         "table \"Family\", id 2: The Latin name \"New\\u0000level\""},
        {"name too long",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"species"});
             // Latin is re-added 80 wide so the package can hold 51 characters; the check is
             // against the 50 of the data's own field.
             b.AddTable(TTableLayouts::Species(), {{{"id", 5}, {"Latin", QString(51, 'x')}}},
                        {"Latin"}, {{"Latin", ftString, 80}});
         },
         {},
         "\"Latin\" of 51 characters (id 5), longer than the 50 the field holds"},
        {"field missing",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"species"});
             // Latin is dropped with nothing in its place, which is refused, unlike an extra field
             // the data lacks.
             b.AddTable(TTableLayouts::Species(), {{{"id", 5}}}, {"Latin"});
         },
         {},
         "has no field \"Latin\""},
        {"empty species",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"species"});
             b.AddTable(TTableLayouts::Species(), {});
         },
         {},
         "\"species\" is empty"},
        {"two species placing one order in two sub-classes",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"species", "SubClass", "Order"});
             // Species 5 puts order 2 in sub-class 1 and species 6 puts it in sub-class 2.
             // Sub-class 1 is named "Old level" from the data, because the package's SubClass
             // table holds only id 2.
             b.AddTable(TTableLayouts::Level(ltSubClass), {{{"id", 2}, {"Latin", "Eutheria"}}});
             b.AddTable(TTableLayouts::Level(ltOrder), {{{"id", 2}, {"Latin", "Monotremata"}}});
             b.AddTable(TTableLayouts::Species(),
                        {{{"id", 5}, {"Latin", "Imported 5"}, {"SubClass", 1}, {"Order", 2}},
                         {{"id", 6}, {"Latin", "Imported 6"}, {"SubClass", 2}, {"Order", 2}}});
         },
         {},
         "The package's species \"Imported 6\" (id 6) does not fit the hierarchy: The order "
         "Monotremata lies in the sub-class Old level, where Imported 5 has it, not in "
         "Eutheria."},
        {"two species placing one family in two orders",
         [](PackageBuilder& b) {
             AddStandardTables(b, {5}, {"species"});
             // The same clash one level down: family 2 lies in order 2 for species 5 and in order
             // 1 for species 6, and species 6 is the one named.
             b.AddTable(TTableLayouts::Species(),
                        {{{"id", 5}, {"Latin", "Imported 5"}, {"Order", 2}, {"Family", 2}},
                         {{"id", 6}, {"Latin", "Imported 6"}, {"Order", 1}, {"Family", 2}}});
         },
         {},
         "(id 6) does not fit the hierarchy: The family New level lies in the order New level, "
         "where Imported 5 has it, not in Old level."},
        {"not a table",
         withTables({"Notes"}),
         {Entry{"Notes.dat", QByteArray(4096, 'n')}},
         "\"Notes\" cannot be read"},
    };
    // Every case must leave the data hash unchanged, the work folder empty, and no evil.dat or
    // species.dat in the user folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString package = Package({5}, c.shape, c.extra);
        const QByteArray before = DataHash();
        try {
            Import(package, true);
            ADD_FAILURE() << "imported";
        } catch (const EVelloraError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        EXPECT_EQ(DataHash(), before);
        EXPECT_TRUE(WorkDirEmpty(FIniFiler));
        EXPECT_FALSE(QFile::exists(UserDir() + "/evil.dat"));
        EXPECT_FALSE(QFile::exists(UserDir() + "/species.dat"));
    }
}

// A package made by a newer version may bring fields this one does not know: the known ones
// are imported, and the summary names the others.
TEST_F(ImportFixture, ImportsAPackageWithFieldsTheDataLacks)
{
    // Species gains a string field Remarks and Notes gains an integer field Source; the summary
    // must name each of them under its table.
    const QString package = Package({6}, [](PackageBuilder& b) {
        AddStandardTables(b, {6}, {"species", "Notes"});
        b.AddTable(TTableLayouts::Species(), {{{"id", 6}, {"Latin", "Newer"}, {"Remarks", "r"}}},
                   {}, {{"Remarks", ftString, 20}});
        b.AddTable(TTableLayouts::Notes(), {{{"id", Packed(6)}, {"Notes", "n"}, {"Source", 1}}}, {},
                   {{"Source", ftInteger}});
    });
    Import(package, false);
    EXPECT_EQ(Value(cHierarchy, "species", 6, "Latin").toString(), "Newer");
    EXPECT_EQ(Value(cHairDataDb, "Notes", Packed(6), "Notes").toByteArray(), "n");
    EXPECT_TRUE(FServer.Summary().contains("species: the package's field \"Remarks\" is not "
                                           "imported."))
        << FServer.Summary().join('\n').toStdString();
    EXPECT_TRUE(FServer.Summary().contains("Notes: the package's field \"Source\" is not "
                                           "imported."));
}

// The work folder replaced by a link to another folder: nothing is unpacked through it.
TEST_F(ImportFixture, RefusesAWorkFolderThatIsALink)
{
    const QString work = FIniFiler.GetWorkDir();
    const QString elsewhere = FTemp.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The work folder is replaced by a symbolic link to an empty folder. The refusal must name the
    // link's target, and nothing may land there.
    ASSERT_TRUE(QDir(work).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, work));
    const QString package = Package({9});
    const QByteArray before = DataHash();
    try {
        Import(package, false);
        ADD_FAILURE() << "imported";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().contains("is a link to " + elsewhere))
            << error.message().toStdString();
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(DataHash(), before);
    // The refusal reaches the caller only as the exception, with nothing added to the main form's
    // error list.
    EXPECT_TRUE(FMainForm.FErrors.isEmpty()) << FMainForm.FErrors.join('\n').toStdString();
}

TEST_F(ImportFixture, RefusesDamagedOrMissingArchives)
{
    const QString package = Package({5});
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    struct Case
    {
        const char* name;
        qint64 keep;
        QString message;
    };
    // Cutting off the last 10 bytes damages the end-of-central-directory record, at least 22 bytes
    // long, that a ZIP keeps at its end. Like half a file or an empty one, the result is
    // unreadable.
    const Case cases[] = {
        {"truncated", size / 2, "is not a readable ZIP archive"},
        {"directory cut off", size - 10, "is not a readable ZIP archive"},
        {"empty", 0, "is not a readable ZIP archive"},
    };
    const QByteArray whole = file.readAll();
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each cut copy gets its own file named from the case, e.g. directory_cut_off.vpk.
        const QString cut = FTemp.filePath(QString("%1.vpk").arg(c.name).replace(' ', '_'));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(whole.left(c.keep));
        out.close();
        const QByteArray before = DataHash();
        try {
            Import(cut, false);
            ADD_FAILURE() << "imported";
        } catch (const EVelloraError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        EXPECT_EQ(DataHash(), before);
    }
    try {
        // A path with no file behind it gets the expand message instead.
        Import(FTemp.filePath("missing.vpk"), false);
        ADD_FAILURE() << "imported";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().startsWith("Unable to expand the Vellora data file "));
    }
}

TEST_F(ImportFixture, ReadOnlyDataFolderOrFullDiskLeavesTheDataAsItWas)
{
    const QString package = Package({7, 8});
    const QString hierarchy = Dir(cHierarchyDb);
    const QString speciesFile = hierarchy + "/species.dat";
    {
        const QByteArray before = DataHash();
        // While full is in scope, FileSizeLimit is given the current size of species.dat, and the
        // overwrite import of species 7 and 8 must throw with the data unchanged.
        FileSizeLimit full(QFileInfo(speciesFile).size());
        EXPECT_THROW(Import(package, true), EVelloraError);
        EXPECT_EQ(DataHash(), before);
    }
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QByteArray before = DataHash();
    ASSERT_TRUE(QFile::setPermissions(speciesFile, readOnly));
    // Owner execute stays on the folder so species.dat can still be reached by path, but neither
    // the folder nor the file can be written.
    ASSERT_TRUE(QFile::setPermissions(hierarchy, readOnly | QFileDevice::ExeOwner));
    EXPECT_THROW(Import(package, true), EVelloraError);
    // Write permission comes back before hashing; the plain import that follows must then add
    // species 8.
    QFile::setPermissions(hierarchy, readOnly | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(speciesFile, readOnly | QFileDevice::WriteOwner);
    EXPECT_EQ(DataHash(), before);
    Import(package, false);
    EXPECT_TRUE(Has(cHierarchy, "species", 8));
}

TEST(UnZipNames, RefusesNamesThatLeaveTheFolder)
{
    struct Case
    {
        QString name;
        bool ok;
    };
    // An empty NameProblem result means the name is accepted. A .. is refused only as a whole path
    // part, so ..x.dat passes; a leading slash, any backslash, a drive with or without a slash,
    // and the empty name all fail.
    const Case cases[] = {{"species.dat", true},
                          {"sub/species.dat", true},
                          {"..x.dat", true},
                          {"../x.dat", false},
                          {"a/../x", false},
                          {"a/..", false},
                          {"/etc/passwd", false},
                          {"a\\b.dat", false},
                          {"c:x.dat", false},
                          {"Z:/x.dat", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TUnZip::NameProblem(c.name).isEmpty(), c.ok) << c.name.toStdString();
}

// A package species is checked against the species the import keeps, and a species it replaces
// no longer holds its order where it was.
TEST_F(ImportFixture, APackageSpeciesMustFitTheOrdersAndFamiliesOfTheKeptSpecies)
{
    // species(values) takes the id from the first pair, so the id must come first, and puts that
    // one record in place of the standard species table.
    const auto species = [](const PackageBuilder::TValues& values) {
        return [values](PackageBuilder& b) {
            AddStandardTables(b, {values.first().second.toInt()}, {"species"});
            b.AddTable(TTableLayouts::Species(), {values});
        };
    };
    // The kept species 5 places order 2 in sub-class 2.
    ASSERT_TRUE(Import(Package({5}, species({{"id", 5},
                                             {"Latin", "Imported 5"},
                                             {"SubClass", 2},
                                             {"Order", 2},
                                             {"Family", 2}})),
                       false));
    const QByteArray before = DataHash();
    // Species 6 places order 2 in sub-class 1. Overwrite does not help, since species 5 is not in
    // this package and still holds order 2 in sub-class 2.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        const QString elsewhere = Package(
            {6}, species({{"id", 6}, {"Latin", "Imported 6"}, {"SubClass", 1}, {"Order", 2}}));
        try {
            Import(elsewhere, overwrite);
            ADD_FAILURE() << "imported";
        } catch (const EVelloraError& error) {
            EXPECT_EQ(error.message(),
                      "The package's species \"Imported 6\" (id 6) does not fit the hierarchy: "
                      "The order New level lies in the sub-class New level, where Imported 5 has "
                      "it, not in Old level.");
        }
        EXPECT_EQ(DataHash(), before);
        EXPECT_FALSE(Has(cHierarchy, "species", 6));
    }
    // Re-importing species 5 itself with overwrite may move order 2 to sub-class 1, since the
    // record it replaces no longer holds the old place.
    const QString moved =
        Package({5}, species({{"id", 5}, {"Latin", "Imported 5"}, {"SubClass", 1}, {"Order", 2}}));
    EXPECT_TRUE(Import(moved, true));
    EXPECT_EQ(Value(cHierarchy, "species", 5, "SubClass").toInt(), 1);
}
