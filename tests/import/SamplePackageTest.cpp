// The sample package the build ships, imported into a copy of the sample reference data the way
// the import dialog does it: once as it comes, then again over a local change with overwrite.
#include "ServerFixture.h"
#include "TestFolders.h"
#include "core/TIntList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "import/TImportServer.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {
// This is the source of the sample databases, which SetUp copies, and of the package, which is
// imported in place.
const QString cBuiltProgram = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora");
const QString cSamplePackage = cBuiltProgram + QStringLiteral("/User/Import/sample.vpk");

class SamplePackageTest : public ::testing::Test
{
protected:
    // Copies the three sample databases into the temporary Data folder and makes the user folders.
    // It then brings up the services in order: the ini filer with its folders, the definition
    // server (also the spec list service) with its user data tables, and last the import server
    // over both.
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        for (const char* database : {"Hierarchy", "HairDefn", "HairData"})
            CopyFiles(cBuiltProgram + "/Data/" + database, Data() + "/" + database);
        ASSERT_TRUE(QDir().mkpath(Data() + "/Learn"));
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
            ASSERT_TRUE(QDir().mkpath(User() + "/" + sub));
        FIniFiler.initialise(&FMainForm);
        FIniFiler.FDataDir = Data();
        FIniFiler.FUserDir = User();
        FDefnServer.initialise(&FMainForm, &FIniFiler);
        FIniFiler.SetSpecListService(&FDefnServer);
        FIniFiler.UpdateSpecListFile(false);
        FDefnServer.CheckUserDataTables();
        FDefnServer.CloseDataSets();
        FServer.initialise(&FDefnServer, &FIniFiler);
    }

    // An ASSERT here only leaves this helper; SetUp goes on after a failed copy, with the failure
    // recorded.
    void CopyFiles(const QString& from, const QString& to)
    {
        ASSERT_TRUE(QDir().mkpath(to));
        const QStringList names = QDir(from).entryList(QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << "no sample data in " << from.toStdString();
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name));
    }

    QString Data() const { return FTemp.path() + "/Data"; }
    QString User() const { return FTemp.path() + "/User"; }

    // Every record of a table as id -> the named field.
    QMap<int, QVariant> Column(const QString& database, const QString& table, const QString& field)
    {
        // HairData tables are keyed by packed ids, so for them the map's keys are packed too.
        QMap<int, QVariant> values;
        TTable t(FDefnServer.GetServer()->Session(), database, table);
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            values.insert(t.FieldByName("id").AsInteger(), t.FieldByName(field).AsVariant());
        return values;
    }

    void SetLatin(int id, const QString& latin)
    {
        TTable t(FDefnServer.GetServer()->Session(), cHierarchyDb, "species");
        t.Open();
        ASSERT_TRUE(t.FindKey({id}));
        t.Edit();
        t.FieldByName("Latin").SetAsString(latin);
        t.Post();
    }

    // Imports the sample package as the dialog does, then rebuilds the species list the tree
    // shows from the default group.
    void Import(bool overwrite)
    {
        // The ids are cleared and sorted, and the cancel flag is reset for each run; the output
        // callbacks do nothing. After the import, the spec list file is rewritten and the species
        // selection rebuilt, so the tree can be checked.
        FIds.ClearList();
        FIds.SetSorted(true);
        FServer.SetCancel(false);
        const TImportOutput output{[] {}, [](const QString&) {}, [](int) {}};
        FServer.DoImport(FIds, cSamplePackage, overwrite, output);
        FIniFiler.UpdateSpecListFile(true);
        FDefnServer.ResetSelectSpecies();
        FDefnServer.CloseDataSets();
    }

    QTemporaryDir FTemp;
    TRecordingMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TImportServer FServer;
    TIntList FIds;
};

TEST_F(SamplePackageTest, ImportsTheNewSpeciesOnceAndOverwritesThemOnTheSecondRun)
{
    // The Latin names before any import, used to prove the first run changes none of them.
    const QMap<int, QVariant> before = Column(cHierarchyDb, "species", "Latin");
    ASSERT_FALSE(before.isEmpty());

    Import(false);
    // The sample package brings five species the sample data lacks.
    ASSERT_EQ(FIds.Count(), 5) << FServer.Summary().join('\n').toStdString();
    const QMap<int, QVariant> first = Column(cHierarchyDb, "species", "Latin");
    EXPECT_EQ(first.size(), before.size() + 5);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(first.value(it.key()), it.value()) << "species " << it.key() << " changed";
    const QMap<int, QVariant> notes = Column(cHairDataDb, "Notes", "Notes");
    const QMap<int, QVariant> maps = Column(cHairDataDb, "LocationImage", "Image");
    const QMap<int, QVariant> pictures = Column(cHairDataDb, "xctImage", "Image0");
    TSpeciesLists* lists = FDefnServer.GetServer()->SpeciesLists();
    for (int i = 0; i < FIds.Count(); ++i) {
        const int id = FIds.GetInt(i);
        // HairData records of a species are found under its packed id from PackLevelId.
        const int packed = TIniFiler::PackLevelId(ltSpecies, id);
        SCOPED_TRACE(id);
        EXPECT_FALSE(before.contains(id));
        EXPECT_FALSE(first.value(id).toString().isEmpty());
        EXPECT_FALSE(notes.value(packed).toByteArray().isEmpty());
        EXPECT_FALSE(maps.value(packed).toByteArray().isEmpty());
        EXPECT_FALSE(pictures.value(packed).toByteArray().isEmpty());
        // NodeInSelect shows that the species reached the rebuilt species tree.
        EXPECT_TRUE(lists->NodeInSelect(packed)) << "not in the species tree";
    }

    // A local change to an imported species goes with overwrite; nothing is added twice.
    const int changed = FIds.GetInt(0);
    SetLatin(changed, "Changed here");
    Import(true);
    EXPECT_EQ(FIds.Count(), 5);
    // Overwrite restores the package's Latin name, so every column matches the first run exactly
    // and all five species count as replaced.
    EXPECT_EQ(Column(cHierarchyDb, "species", "Latin"), first);
    EXPECT_EQ(Column(cHairDataDb, "Notes", "Notes"), notes);
    EXPECT_EQ(Column(cHairDataDb, "LocationImage", "Image"), maps);
    EXPECT_TRUE(FServer.Summary().contains("species: 0 added, 5 replaced, 0 left as they were."))
        << FServer.Summary().join('\n').toStdString();
}
} // namespace
