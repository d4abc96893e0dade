/*
 * Builds each reference-data test's world: a copy of the built sample data in a temporary folder,
 * and the data services started on it as the main window starts them. TDataServices ties the ini
 * filer and the definition server to a strict main form, and it closes the data sets when it is
 * destroyed. Rows reads one table into a map from id to all its field values, and Contents streams
 * every package table plus the user notes through Rows, so whole states can be compared as bytes.
 * RefDataFixture::SetUp copies the folders before it creates the services, and TearDown drops the
 * services first.
 */
#include "RefDataFixture.h"

#include "TestFiles.h"
#include "TestFolders.h"
#include "core/FeatureCode.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"
#include "refdata/TSpeciesTables.h"
#include "data/TGroupFiles.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

namespace {
// MakeFolders copies from this build-tree copy of the sample data and fails the test when its
// species table is absent.
const QString cSampleData = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");
} // namespace

TDataServices::TDataServices(const QString& dataDir, const QString& userDir)
{
    // The ini filer is given its folders before the definition server is initialised with it. The
    // server becomes the spec-list service before the spec-list file is updated and the user
    // tables are checked.
    FIniFiler.initialise(&FMainForm);
    FIniFiler.FDataDir = dataDir;
    FIniFiler.FUserDir = userDir;
    FIniFiler.FExactMatch = 1;
    FDefnServer.initialise(&FMainForm, &FIniFiler);
    FIniFiler.SetSpecListService(&FDefnServer);
    FIniFiler.UpdateSpecListFile(false);
    FDefnServer.CheckUserDataTables();
    Refresh();
}

TDataServices::~TDataServices()
{
    // No table of the services is left open once an instance is gone.
    CloseDataSets();
}

TSession& TDataServices::Session() const
{
    return FDefnServer.GetServer()->Session();
}

void TDataServices::CloseDataSets()
{
    FDefnServer.GetServer()->CloseDataSets();
}

void TDataServices::Refresh()
{
    // The group's ids are read again, as the program does after a change of the data.
    FIniFiler.SetSpecFile(FIniFiler.FSpecFile);
    FDefnServer.ResetSelectSpecies();
    FDefnServer.ResetMatchSpecies();
}

bool TDataServices::Visible(int id) const
{
    const TSpeciesLists& lists = *FDefnServer.GetServer()->SpeciesLists();
    // The id must be in the select list and also pass the lists' visibility test.
    return lists.FSelectList->Find(id) && lists.IsVisible(id);
}

QMap<int, QVariantList> TDataServices::Rows(const QString& database, const QString& table) const
{
    QMap<int, QVariantList> rows;
    TTable t(Session(), database, table);
    t.Open();
    // Every field is read as a variant in field order, and the row is keyed by its "id" field. A
    // second row with the same id replaces the first in the map.
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantList values;
        for (int i = 0; i < t.FieldCount(); ++i)
            values << t.Fields(i).AsVariant();
        rows.insert(t.FieldByName(QStringLiteral("id")).AsInteger(), values);
    }
    return rows;
}

QByteArray TDataServices::Contents(int except) const
{
    QByteArray dump;
    QDataStream out(&dump, QIODevice::WriteOnly);
    // The user notes are dumped alongside the package tables, so changes to them also show up in
    // the compared bytes.
    const QList<TTableLayout> layouts = TSpeciesTables::Package() << TTableLayouts::UserNotes();
    for (const TTableLayout& layout : layouts) {
        QMap<int, QVariantList> rows = Rows(layout.Database, layout.Name);
        // The species table is keyed by plain ids and the others by packed species ids, so
        // `except` is removed under the key form each table uses.
        rows.remove(layout.Name == QLatin1String("species")
                        ? except
                        : TIniFiler::PackLevelId(ltSpecies, except));
        out << layout.Name << rows;
    }
    return dump;
}

bool RefDataFixture::MakeFolders(const QString& dataDir, const QString& userDir)
{
    if (!QFileInfo::exists(cSampleData + QStringLiteral("/Hierarchy/species.dat"))) {
        ADD_FAILURE() << "build the sample data first";
        return false;
    }
    // Only these three databases are copied. Learn starts as an empty folder, and the user folder
    // gets empty sub-folders.
    for (const char* database : {"Hierarchy", "HairDefn", "HairData"}) {
        const QDir from(cSampleData + QLatin1Char('/') + QLatin1String(database));
        const QDir to(dataDir + QLatin1Char('/') + QLatin1String(database));
        EXPECT_TRUE(QDir().mkpath(to.path()));
        for (const QString& name : from.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(from.filePath(name), to.filePath(name)));
    }
    EXPECT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/Learn")));
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
        EXPECT_TRUE(QDir().mkpath(userDir + QLatin1Char('/') + QLatin1String(sub)));
    return true;
}

void RefDataFixture::SetUp()
{
    ASSERT_TRUE(FTemp.isValid());
    ASSERT_TRUE(MakeFolders(DataDir(), UserDir()));
    // The services start only after the folders exist.
    FServices = std::make_unique<TDataServices>(DataDir(), UserDir());
}

void RefDataFixture::TearDown()
{
    FServices.reset();
}

TSpeciesRecord RefDataFixture::NewRecord()
{
    TSpeciesRecord record;
    record.Latin = QStringLiteral("Testus novus");
    record.Common = QStringLiteral("Test beast");
    record.SubClass = TTaxon{2, QStringLiteral("Metatheria"), QStringLiteral("Marsupials")};
    record.Order =
        TTaxon{2, QStringLiteral("Dasyuromorphia"), QStringLiteral("Carnivorous marsupials")};
    record.Family = TTaxon{0, QStringLiteral("Testidae"), QStringLiteral("Test beasts")};
    // Ten values, indexed directly by feature number from cFirstFeature to cLastFeature.
    const int usual[] = {0, 3, 2, 4, 2, 1, 85, 40, 5, 2};
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df)
        record.Usual[size_t(df)] = usual[df];
    record.Variations[dfXct] = EncodeFeatureInt(dfXct, 4);
    // OR-ing two encoded values gives the medulla two variations at once; the locations below are
    // built the same way.
    record.Variations[dfMedulla] = EncodeFeatureInt(dfMedulla, 1) | EncodeFeatureInt(dfMedulla, 3);
    record.Variations[dfDiameter] = EncodeFeatureInt(dfDiameter, 3);
    record.Location = EncodeFeatureInt(dfLocation, lsNSW) | EncodeFeatureInt(dfLocation, lsVic) |
                      EncodeFeatureInt(dfLocation, lsSECoast);
    record.LocationVariations = EncodeFeatureInt(dfLocation, lsSA);
    // The hue grows by 30 for each picture (30, 60, 90, …), so the two pictures on every page
    // differ in colour and bytes.
    int shade = 0;
    for (TDiagFeature page : TSpeciesRecord::PicturePages())
        for (int i = 0; i < 2; ++i)
            record.PicturesOf(page)
                << TRecordPicture{jpegBytes(QSize(40, 30), QColor::fromHsv(shade += 30, 200, 200)),
                                  QStringLiteral("Picture %1 of page %2").arg(i + 1).arg(page)};
    record.Notes = QByteArrayLiteral("{\\rtf1\\ansi A test beast, made for the tests.\\par}");
    return record;
}

int RefDataFixture::SampleId(const QString& latin) const
{
    TTable species(FServices->Session(), cHierarchyDb, QStringLiteral("species"));
    species.Open();
    // Locate moves the table to the row with this Latin name, and the id is then read from that
    // row.
    EXPECT_TRUE(species.Locate(QStringLiteral("Latin"), latin)) << latin.toStdString();
    return species.FieldByName(QStringLiteral("id")).AsInteger();
}

QString RefDataFixture::GroupFile(const QString& name) const
{
    return TGroupFiles::PathOf(FServices->FIniFiler, name);
}
