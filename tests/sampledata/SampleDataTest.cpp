// The sample reference data as built into the distribution tree, the location maps of the
// program's resources, the sample import package and the synthetic data set.

#include "TSampleSources.h"
#include "TSyntheticData.h"
#include "TestFolders.h"
#include "TestMain.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "maps/TGeoOutline.h"
#include "maps/TMapPainter.h"
#include "maps/TMapPlaces.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>
#include <zip.h>

namespace {

// Data directory of the built distribution tree; TReference expects one sub-folder per reference
// database here (Hierarchy, HairDefn, HairData).
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");
// Sample import package, a zip archive whose entries are table files extracted flat into one
// folder by the package test.
const QString cPackage =
    QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/User/Import/sample.vpk");
// Source tree root, from which the sample sources, the map outline and the committed picker maps
// are loaded.
const QString cSourceDir = QStringLiteral(VELLORA_SOURCE_DIR);

// Features whose primary state CheckSpecies requires to lie in 1..LastFeatureState, and whose
// states form part of the key that must tell species apart.
const QList<TDiagFeature> cStateFeatures = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                            dfScMargin, dfHairTip, dfProfile};
// Features that have a per-species picture table, named by the feature's name followed by "Image".
const QList<TDiagFeature> cImageFeatures = {dfXct, dfMedulla, dfProfile, dfCuticle};

// Packs the level and the id, each cut to 16 bits, into one int; Notes, image and map tables are
// keyed by it, so a species and a family with the same id get different keys.
int LevelId(TLevelType level, int id)
{
    return TPackedInt{uint16_t(id), uint16_t(level)}.toInt();
}

// The two-byte start marker is checked first, so bytes that fail it are never handed to the
// decoder; empty bytes fail at once.
bool IsJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8") && !QImage::fromData(bytes, "JPEG").isNull();
}

// The three reference databases of a data directory (or the one database of an unpacked
// package, under all three names), opened through the program's store.
class TReference
{
public:
    // With package set, all three database names point at dataDir itself rather than at their own
    // sub-folders.
    explicit TReference(const QString& dataDir, bool package = false)
    {
        // The session's private directory is set before Open, under the test home.
        FSession.SetPrivateDir(testHome() + QStringLiteral("/private"));
        FSession.Open();
        const QList<std::pair<QString, QString>> databases = {
            {cHierarchyDb, QStringLiteral("Hierarchy")},
            {cHairDefnDb, QStringLiteral("HairDefn")},
            {cHairDataDb, QStringLiteral("HairData")}};
        // Each database is opened in turn and kept open until the TReference is destroyed, so
        // tables opened later can find it by name.
        for (const auto& [name, folder] : databases) {
            auto database = std::make_unique<TDatabase>(FSession);
            database->SetDatabaseName(name);
            database->SetDirectory(package ? dataDir : QDir(dataDir).filePath(folder));
            database->Open();
            FDatabases.push_back(std::move(database));
        }
    }
    // Tables go before the databases they were opened in, and both before FSession, which is
    // declared first and so destroyed last.
    ~TReference()
    {
        FTables.clear();
        FDatabases.clear();
    }

    // Each call opens a new table object, even for a name already open. The reference stays valid
    // until this TReference is destroyed, because the vector holds pointers and push_back never
    // moves the tables.
    TTable& Open(const QString& database, const QString& table)
    {
        FTables.push_back(std::make_unique<TTable>(FSession, database, table));
        FTables.back()->Open();
        return *FTables.back();
    }

private:
    TSession FSession;
    std::vector<std::unique_ptr<TDatabase>> FDatabases;
    std::vector<std::unique_ptr<TTable>> FTables;
};

int Field(const TTable& table, const QString& name)
{
    return table.FieldByName(name).AsInteger();
}

// Every value of every species record is valid for its feature; returns the ids in table
// order.
QList<int> CheckSpecies(TTable& species)
{
    // Walks the table from First to Eof, leaving the cursor at Eof; a caller that reads the table
    // again must call First.
    const TDefn& words = TDefn::Words();
    QList<int> ids;
    for (species.First(); !species.Eof(); species.Next()) {
        const int id = Field(species, QStringLiteral("id"));
        SCOPED_TRACE(QStringLiteral("species %1").arg(id).toStdString());
        ids.append(id);
        EXPECT_FALSE(species.FieldByName(QStringLiteral("Latin")).AsString().isEmpty());
        EXPECT_FALSE(species.FieldByName(QStringLiteral("Common")).AsString().isEmpty());
        // Primary states start at 1, so state 0 (the unknown state) is rejected as a species
        // value.
        for (const TDiagFeature df : cStateFeatures) {
            const int primary = Field(species, words.FeatureToName(df));
            EXPECT_GE(primary, 1) << words.FeatureToName(df).toStdString();
            EXPECT_LE(primary, LastFeatureState(df)) << words.FeatureToName(df).toStdString();
        }
        // Variations are checked for every feature from dfXct to dfProfile, not only those in
        // cStateFeatures.
        for (int df = dfXct; df <= dfProfile; ++df) {
            const int variations = Field(species, words.FeatureToFuzzy(TDiagFeature(df)));
            // A mask with one bit per state. If LastFeatureState is 3, allStates is 7, so a
            // variations value of 8 fails.
            const int allStates = (1 << LastFeatureState(TDiagFeature(df))) - 1;
            EXPECT_EQ(variations & ~allStates, 0)
                << words.FeatureToFuzzy(TDiagFeature(df)).toStdString();
        }
        EXPECT_GT(Field(species, QStringLiteral("Diameter")), 0);
        EXPECT_GT(Field(species, QStringLiteral("Length")), 0);
        // A distribution names at least one state and one region, and nothing else: neither
        // the whole-country bit nor a reserved member.
        const uint32_t location = uint32_t(Field(species, QStringLiteral("Location")));
        // 0xFE sets bits 1 to 7 and the region mask sets bits 16 to 28; bit 0 and all other bits
        // are left out.
        const uint32_t states = 0xFEu;          // lsNSW .. lsTAS
        const uint32_t regions = 0x1FFFu << 16; // lsNECoast .. lsXTas
        EXPECT_EQ(location & ~(states | regions), 0u);
        EXPECT_NE(location & states, 0u);
        EXPECT_NE(location & regions, 0u);
        // The fuzzy location may be zero but must stay within the same state and region bits.
        EXPECT_EQ(Field(species, QStringLiteral("fuzLocation")) & ~int(states | regions), 0);
    }
    return ids;
}

// Each species of the table has its notes, its four reference image records with at least one
// captioned picture each, and its map.
void CheckSpeciesData(TReference& data, const QList<int>& ids)
{
    // A separate species table is opened for keyed lookups by id, so the caller's iteration of its
    // own species table is not disturbed.
    TTable& species = data.Open(cHierarchyDb, QStringLiteral("species"));
    TTable& notes = data.Open(cHairDataDb, QStringLiteral("Notes"));
    TTable& maps = data.Open(cHairDataDb, QStringLiteral("LocationImage"));
    QList<TTable*> images;
    for (const TDiagFeature df : cImageFeatures)
        images.append(
            &data.Open(cHairDataDb, TDefn::Words().FeatureToName(df) + QStringLiteral("Image")));
    for (const int id : ids) {
        SCOPED_TRACE(QStringLiteral("species %1").arg(id).toStdString());
        // The same packed key finds the species' notes, each image record and its map.
        const int levelId = LevelId(ltSpecies, id);
        // An ASSERT here returns from the whole helper, so the species after a failing one are not
        // checked.
        ASSERT_TRUE(notes.FindKey({levelId}));
        const QByteArray rtf = notes.FieldByName(QStringLiteral("notes")).AsBytes();
        EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
        ASSERT_TRUE(species.FindKey({id}));
        const QByteArray heading =
            "\\b\\fs24 " + species.FieldByName(QStringLiteral("Common")).AsString().toUtf8();
        EXPECT_TRUE(rtf.contains(heading)) << "the notes open with the species' name in bold";
        for (TTable* table : images) {
            ASSERT_TRUE(table->FindKey({levelId})) << table->TableName().toStdString();
            int pictures = 0;
            for (int slot = 0; slot < cMaxImages; ++slot) {
                const QByteArray image =
                    table->FieldByName(QStringLiteral("Image%1").arg(slot)).AsBytes();
                if (image.isEmpty())
                    continue;
                // pictures counts the filled slots seen so far, so it equals slot only when there
                // is no gap. With slots 0 and 2 filled, at slot 2 pictures is 1 and the check
                // fails.
                EXPECT_EQ(slot, pictures) << "pictures fill the first slots";
                EXPECT_TRUE(IsJpeg(image));
                EXPECT_FALSE(
                    table->FieldByName(QStringLiteral("Label%1").arg(slot)).AsString().isEmpty());
                ++pictures;
            }
            EXPECT_GE(pictures, 1) << table->TableName().toStdString();
            // The upper bound of 4 is checked separately from cMaxImages, the number of slots
            // read.
            EXPECT_LE(pictures, 4) << table->TableName().toStdString();
        }
        ASSERT_TRUE(maps.FindKey({levelId}));
        EXPECT_TRUE(IsJpeg(maps.FieldByName(QStringLiteral("Image")).AsBytes()));
    }
}

} // namespace

TEST(SampleData, DefinitionTablesHoldEveryStateInOrderWithPictures)
{
    TReference data(cDataDir);
    for (int df = dfXct; df <= dfProfile; ++df) {
        const QString name = TDefn::Words().FeatureToName(TDiagFeature(df));
        SCOPED_TRACE(name.toStdString());
        TTable& table = data.Open(cHairDefnDb, name);
        // One record per state plus state 0, so a feature whose last state is 5 needs 6 records.
        ASSERT_EQ(table.RecordCount(), LastFeatureState(TDiagFeature(df)) + 1);
        int expected = 0;
        QSet<QString> labels;
        // Next and the increment run together, so record k must carry feature number k.
        for (table.First(); !table.Eof(); table.Next(), ++expected) {
            EXPECT_EQ(Field(table, QStringLiteral("feature")), expected);
            const QString label = table.FieldByName(QStringLiteral("label")).AsString();
            EXPECT_FALSE(label.isEmpty());
            labels.insert(label);
            EXPECT_TRUE(IsJpeg(table.FieldByName(QStringLiteral("photo")).AsBytes()));
            EXPECT_TRUE(IsJpeg(table.FieldByName(QStringLiteral("drawing")).AsBytes()));
        }
        EXPECT_EQ(labels.size(), table.RecordCount()) << "labels are distinct";
        // Returns to record 0, which must be the Unknown state.
        table.First();
        EXPECT_EQ(table.FieldByName(QStringLiteral("label")).AsString(), QStringLiteral("Unknown"));
    }
}

TEST(SampleData, SpeciesAreNumberedInOrderWithValidValuesAndKnownTaxa)
{
    TReference data(cDataDir);
    TTable& species = data.Open(cHierarchyDb, QStringLiteral("species"));
    const QList<int> ids = CheckSpecies(species);
    ASSERT_GE(ids.size(), 110);
    // Ids run 1, 2, 3, ... with no gap, in table order.
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i], i + 1);

    // Every parent exists, a family lies in one order and an order in one sub-class, and the
    // ids follow the taxonomic order (families never go back).
    std::map<TLevelType, QSet<int>> known;
    // Collects the ids of every sub-class, order and family, so that each species' parents can be
    // looked up.
    for (const TLevelType level : {ltSubClass, ltOrder, ltFamily}) {
        TTable& table = data.Open(cHierarchyDb, TDefn::Words().LevelToName(level));
        for (table.First(); !table.Eof(); table.Next()) {
            known[level].insert(Field(table, QStringLiteral("id")));
            EXPECT_FALSE(table.FieldByName(QStringLiteral("Latin")).AsString().isEmpty());
        }
    }
    std::map<int, int> orderOfFamily;
    std::map<int, int> subClassOfOrder;
    QSet<int> subClassesUsed;
    int lastFamily = 0;
    for (species.First(); !species.Eof(); species.Next()) {
        const int subClass = Field(species, QStringLiteral("SubClass"));
        const int order = Field(species, QStringLiteral("Order"));
        const int family = Field(species, QStringLiteral("Family"));
        EXPECT_TRUE(known[ltSubClass].contains(subClass));
        EXPECT_TRUE(known[ltOrder].contains(order));
        EXPECT_TRUE(known[ltFamily].contains(family));
        // emplace keeps the first order seen for a family and returns it. If family 5 is first
        // seen in order 2 and later in order 3, the stored 2 differs from 3 and the check fails.
        EXPECT_EQ(orderOfFamily.emplace(family, order).first->second, order);
        EXPECT_EQ(subClassOfOrder.emplace(order, subClass).first->second, subClass);
        // Families may repeat but never decrease along species id order.
        EXPECT_GE(family, lastFamily);
        lastFamily = family;
        subClassesUsed.insert(subClass);
    }
    EXPECT_EQ(subClassesUsed.size(), 3) << "monotremes, marsupials and placentals";
    EXPECT_GE(subClassOfOrder.size(), 10u);
}

TEST(SampleData, EverySpeciesHasNotesImagesAndMapAndEveryFamilyItsNotes)
{
    TReference data(cDataDir);
    TTable& species = data.Open(cHierarchyDb, QStringLiteral("species"));
    QList<int> ids;
    QSet<int> families;
    // The families are gathered from the species, so only families that have species need notes.
    for (species.First(); !species.Eof(); species.Next()) {
        ids.append(Field(species, QStringLiteral("id")));
        families.insert(Field(species, QStringLiteral("Family")));
    }
    CheckSpeciesData(data, ids);
    TTable& notes = data.Open(cHairDataDb, QStringLiteral("Notes"));
    for (const int family : families) {
        // Family notes share the Notes table with species notes, told apart by the level in the
        // packed key.
        ASSERT_TRUE(notes.FindKey({LevelId(ltFamily, family)})) << "family " << family;
        EXPECT_TRUE(notes.FieldByName(QStringLiteral("notes")).AsBytes().startsWith("{\\rtf1"));
    }
}

// The hair values a key search is given (the primary state of each feature and the classes
// of the maximum diameter and length) set every reference species apart from every other.
TEST(SampleData, HairValuesTellEverySpeciesApart)
{
    // Reads the source data under the source tree, not the built databases.
    TSampleSources sources;
    sources.Load(cSourceDir + QStringLiteral("/data"));
    std::map<std::vector<int>, QString> seen;
    for (const TSpeciesSource& species : sources.Species) {
        // Key: the seven cStateFeatures states in order, then the diameter class and the length
        // class.
        std::vector<int> key;
        for (const TDiagFeature df : cStateFeatures)
            key.push_back(species.primary[df]);
        key.push_back(TSampleSources::DiameterClass(species.primary[dfDiameter]));
        key.push_back(TSampleSources::LengthClass(species.primary[dfLength]));
        // emplace refuses a duplicate key; at then points to the species that first had those
        // values.
        const auto [at, added] = seen.emplace(key, species.latin);
        EXPECT_TRUE(added) << species.latin.toStdString() << " has the hair values of "
                           << at->second.toStdString();
    }
}

TEST(SampleData, PackageAddsFiveSpeciesWithEverythingTheImportNeeds)
{
    // The temporary folder and the extracted tables are removed when work goes out of scope.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int error = 0;
    // encodeName converts the path to the local file-system encoding that libzip's C interface
    // takes.
    zip_t* zip = zip_open(QFile::encodeName(cPackage).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr) << "cannot open " << cPackage.toStdString();
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(zip, zip_uint64_t(i), 0, &stat), 0);
        names.append(QString::fromUtf8(stat.name));
        // The buffer is sized from the entry's uncompressed size, and the whole entry is read in
        // one call.
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        // Entries are written under their stored names directly in the work folder, the layout
        // TReference expects with package set.
        QFile out(QDir(work.path()).filePath(names.last()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    zip_close(zip);
    // Every table the import reads must be present as an entry named with a .dat suffix.
    for (const char* table : {"species", "SubClass", "Order", "Family", "Notes", "xctImage",
                              "MedullaImage", "ProfileImage", "CuticleImage", "LocationImage"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(table) + QStringLiteral(".dat"))) << table;

    int referenceCount = 0;
    {
        TReference reference(cDataDir);
        referenceCount = reference.Open(cHierarchyDb, QStringLiteral("species")).RecordCount();
    }
    // The unpacked package serves under all three database names.
    TReference package(work.path(), true);
    TTable& species = package.Open(cHierarchyDb, QStringLiteral("species"));
    const QList<int> ids = CheckSpecies(species);
    ASSERT_EQ(ids.size(), 5);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], referenceCount + 1 + i) << "new ids follow the reference set";
    CheckSpeciesData(package, ids);
    TTable& families = package.Open(cHierarchyDb, QStringLiteral("Family"));
    // Each species' family must be found in the package's own Family table.
    for (species.First(); !species.Eof(); species.Next())
        EXPECT_TRUE(families.FindKey({Field(species, QStringLiteral("Family"))}));
}

TEST(SampleData, SyntheticSetIsValidRepeatableAndScales)
{
    TSampleSources sources;
    sources.Load(cSourceDir + QStringLiteral("/data"));
    const TSyntheticData synthetic(sources);
    QTemporaryDir first;
    QTemporaryDir second;
    // The same count (500) and seed written twice into separate folders.
    synthetic.Write(first.path(), 500, 7);
    synthetic.Write(second.path(), 500, 7);
    // Only the Hierarchy and HairDefn files are compared byte for byte.
    for (const QString& folder : {QStringLiteral("Hierarchy"), QStringLiteral("HairDefn")})
        for (const QString& name : QDir(first.filePath(folder)).entryList(QDir::Files)) {
            QFile a(first.filePath(folder + QLatin1Char('/') + name));
            QFile b(second.filePath(folder + QLatin1Char('/') + name));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_TRUE(a.readAll() == b.readAll())
                << "same seed, same bytes: " << name.toStdString();
        }
    // The first copy is opened like a data directory, with one folder per database.
    TReference data(first.path());
    TTable& species = data.Open(cHierarchyDb, QStringLiteral("species"));
    const QList<int> ids = CheckSpecies(species);
    ASSERT_EQ(ids.size(), 500);
    EXPECT_EQ(ids.last(), 500);
    EXPECT_EQ(data.Open(cHairDefnDb, QStringLiteral("xct")).RecordCount(), cNumXct);

    // The largest allowed count ends at id 65535, the most that LevelId's 16-bit id keeps.
    EXPECT_EQ(synthetic.MakeSpecies(TSyntheticData::cMaxSpecies, 1).last().id, 65535);
    // One more than cMaxSpecies, or zero species, must throw.
    EXPECT_THROW(synthetic.MakeSpecies(TSyntheticData::cMaxSpecies + 1, 1), EVelloraError);
    EXPECT_THROW(synthetic.MakeSpecies(0, 1), EVelloraError);
}

// The maps of the program's resources: every place in its own colour, found where it lies,
// the sea aqua, and the committed pictures the same as the outlines give today.
class LocationMaps : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        FOutline.Load(cSourceDir + QStringLiteral("/data/maps/australia.txt"));
        FIni.initialise(nullptr);
        // True selects the state map; the flag is set before FDefn is initialised from FIni.
        FIni.FLocStateMap = GetParam();
        FDefn.initialise(&FIni);
        const QString name = GetParam() ? QStringLiteral("STATES") : QStringLiteral("REGIONS");
        // Converted to RGB32 so that pixel values from every map share one format for colour
        // lookup.
        FMap = QImage(cSourceDir + QStringLiteral("/resources/maps/%1.png").arg(name))
                   .convertToFormat(QImage::Format_RGB32);
    }

    TLocation At(double longitude, double latitude) const
    {
        // The town's coordinates become a pixel at this map's width, and the colour there is
        // mapped back to a location.
        const QPoint p = TMapPainter(FOutline).Pixel(longitude, latitude, FMap.width());
        return FDefn.ColorToLocation(QColor(FMap.pixel(p)));
    }

    TGeoOutline FOutline;
    TIniFiler FIni;
    TDefn FDefn;
    QImage FMap;
};

TEST_P(LocationMaps, EveryPlaceHasItsColourAndNothingElseNamesAPlace)
{
    ASSERT_FALSE(FMap.isNull());
    // Counts the pixels of every location whose colour appears on the map.
    std::map<TLocation, int> pixels;
    for (int y = 0; y < FMap.height(); ++y)
        for (int x = 0; x < FMap.width(); ++x)
            ++pixels[FDefn.ColorToLocation(QColor(FMap.pixel(x, y)))];
    for (const TMapPlace& place : TMapPlaces::All()) {
        // Places of the other map are skipped, and their counts stay behind to fail the final
        // emptiness check.
        if (place.onStateMap != GetParam())
            continue;
        EXPECT_GE(pixels[place.location], 300) << place.name.toStdString();
        // Each checked place is removed, so only unexpected locations and lsAust remain.
        pixels.erase(place.location);
    }
    // lsAust must cover over a third of the picture; on a 600 x 500 map that is more than 100000
    // pixels.
    EXPECT_GT(pixels[lsAust], FMap.width() * FMap.height() / 3) << "sea and boundaries";
    pixels.erase(lsAust);
    EXPECT_TRUE(pixels.empty()) << "a colour names a place of the other map";

    // OR-ing in 0xFF000000 forces full alpha so the pixel compares equal to qRgb's opaque aqua.
    EXPECT_EQ(FMap.pixel(0, 0) | 0xFF000000u, qRgb(0, 255, 255)) << "the sea is aqua";
    // The map painted now from the outline must equal the committed picture pixel for pixel.
    EXPECT_TRUE(FMap == TMapPainter(FOutline).PickerMap(GetParam(), FMap.width()))
        << "resources/maps is out of date: run vellora_mapgen";
}

TEST_P(LocationMaps, TownsLieInTheirStateAndRegion)
{
    const struct
    {
        const char* town;
        double longitude, latitude;
        TLocation state, region;
    } towns[] = {
        {"Perth", 115.86, -31.95, lsWA, lsSWCoast},
        {"Kalgoorlie", 121.47, -30.75, lsWA, lsSWXCoast},
        {"Newman", 119.73, -23.36, lsWA, lsWCentral},
        {"Darwin", 130.9, -12.6, lsNT, lsNCoast},
        {"Tennant Creek", 134.19, -19.65, lsNT, lsNCentral},
        {"Alice Springs", 133.88, -23.7, lsNT, lsCentral},
        {"Adelaide", 138.6, -34.93, lsSA, lsSCoast},
        {"Coober Pedy", 134.75, -29.01, lsSA, lsCentral},
        {"Brisbane", 152.9, -27.47, lsQLD, lsNECoast},
        {"Cairns", 145.7, -16.95, lsQLD, lsNECoast},
        {"Longreach", 144.25, -23.44, lsQLD, lsECentral},
        {"Sydney", 151.1, -33.87, lsNSW, lsSECoast},
        {"Canberra", 149.13, -35.28, lsNSW, lsSEXCoast},
        {"Broken Hill", 141.47, -31.95, lsNSW, lsECentral},
        {"Melbourne", 144.96, -37.75, lsVic, lsSCoast},
        {"Bendigo", 144.28, -36.76, lsVic, lsSEXCoast},
        {"Mildura", 142.16, -34.3, lsVic, lsECentral},
        {"Hobart", 147.2, -42.88, lsTAS, lsXTas},
    };
    for (const auto& t : towns)
        EXPECT_EQ(At(t.longitude, t.latitude), GetParam() ? t.state : t.region) << t.town;
}

// Runs each test once per map, named States for true and Regions for false.
INSTANTIATE_TEST_SUITE_P(StatesAndRegions, LocationMaps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "States" : "Regions";
                         });
