/*
 * Prepares reference data for import tests and offers helpers to build packages, read records,
 * snapshot data and run an import. `SetUp` adds the level, notes, reference-image and
 * location-image tables with one old record each, plus species 1. It then starts the server, gives
 * the xct image record two old images, closes the server's tables and sets up the import server.
 * `Contents` and `DataHash` give comparable snapshots of what an import may change. `SaveData` and
 * `RestoreData` copy the three changed databases out and back in. `Import` runs the import server
 * with fresh message and cancel state.
 */
#include "ImportFixture.h"

#include "core/TDefn.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include "platform/TTableFiles.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>

namespace {
// The databases an import may write; `Contents`, `SaveData` and `RestoreData` cover only these.
const QStringList cChangedDatabases{cHierarchyDb, cHairDataDb, cUserDataDb};

// Copies only the files directly in the folder, hidden ones included. A failed ASSERT here ends
// this helper, not the caller.
void CopyFolder(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    // `QFile::copy` fails when the target exists, which is why `RestoreData` removes the folder
    // first.
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name)) << name.toStdString();
}
} // namespace

void ImportFixture::SetUp()
{
    ServerFixture::SetUp();
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        AddTable(TTableLayouts::Level(level), {{{"id", 1}, {"Latin", "Old level"}}});
    AddTable(TTableLayouts::Notes(), {{{"id", Packed(1)}, {"Notes", QByteArray("old note")}}});
    // Walks every feature value from `dfXct` to `dfCuticle`, making a reference-image table only
    // for those in the diagnostic image set.
    for (int df = dfXct; df <= dfCuticle; ++df) {
        if (TDefn::Words().FDiagImageSet.contains(df))
            AddTable(TTableLayouts::ReferenceImage(TDiagFeature(df)), {{{"id", Packed(1)}}});
    }
    AddTable(TTableLayouts::LocationImage(), {{{"id", Packed(1)}, {"Image", QByteArray("map")}}});
    // Species 1 points at level record 1 and an xct value of 3.
    AddSpecies({Species(1, {{"SubClass", 1}, {"xct", 3}})});
    Start();
    {
        // Done after `Start`, through the running server's session, so the edit goes through the
        // store.
        TTable table(FDefnServer->GetServer()->Session(), cHairDataDb, "xctImage");
        table.Open();
        ASSERT_TRUE(table.FindKey({Packed(1)}));
        table.Edit();
        table.FieldByName("Image0").SetAsBytes("old0");
        table.FieldByName("Image1").SetAsBytes("old1");
        table.Post();
    }
    // The server's tables are closed before the import server is set up on the same definition
    // server.
    FDefnServer->GetServer()->CloseDataSets();
    FServer.initialise(FDefnServer.get(), &FIniFiler);
}

int ImportFixture::Packed(int id)
{
    // Notes and image tables are keyed by this packed id; species and level tables use the plain
    // id.
    return TIniFiler::PackLevelId(ltSpecies, id);
}

// Every table gets one row per id, and each level table gets a single record 2. A layout whose
// name is in `skip` is left out so the caller can add its own version.
void ImportFixture::AddStandardTables(PackageBuilder& builder, const QList<int>& ids,
                                      const QStringList& skip)
{
    QList<PackageBuilder::TValues> species, notes, images, maps;
    for (int id : ids) {
        species << PackageBuilder::TValues{{"id", id},
                                           {"Latin", QStringLiteral("Imported %1").arg(id)},
                                           {"Common", QStringLiteral("New %1").arg(id)},
                                           {"SubClass", 2},
                                           {"Medulla", 4}};
        notes << PackageBuilder::TValues{{"id", Packed(id)},
                                         {"Notes", QStringLiteral("note %1").arg(id).toUtf8()}};
        images << PackageBuilder::TValues{{"id", Packed(id)}, {"Image0", QByteArray("new0")}};
        maps << PackageBuilder::TValues{{"id", Packed(id)}, {"Image", QByteArray("newmap")}};
    }
    const auto add = [&](const TTableLayout& layout, const QList<PackageBuilder::TValues>& rows) {
        if (!skip.contains(layout.Name))
            builder.AddTable(layout, rows);
    };
    add(TTableLayouts::Species(), species);
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        add(TTableLayouts::Level(level), {{{"id", 2}, {"Latin", "New level"}}});
    add(TTableLayouts::Notes(), notes);
    add(TTableLayouts::ReferenceImage(dfXct), images);
    add(TTableLayouts::LocationImage(), maps);
}

QString ImportFixture::Package(const QList<int>& ids,
                               const std::function<void(PackageBuilder&)>& shape,
                               const QList<PackageBuilder::TEntry>& extra)
{
    // Pre-increment: the first package is built in "build1" and written as "new1.vpk", so two
    // packages never share a folder.
    const QString folder = FTemp.filePath(QStringLiteral("build%1").arg(++FPackages));
    EXPECT_TRUE(QDir().mkpath(folder));
    PackageBuilder builder(folder);
    // A given `shape` replaces the standard tables entirely; it may call `AddStandardTables`
    // itself.
    if (shape)
        shape(builder);
    else
        AddStandardTables(builder, ids);
    const QString path = FTemp.filePath(QStringLiteral("new%1.vpk").arg(FPackages));
    // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(builder.Write(path, extra));
    return path;
}

QVariant ImportFixture::Value(const QString& database, const QString& table, int id,
                              const QString& field)
{
    TTable t(FDefnServer->GetServer()->Session(), database, table);
    t.Open();
    // An invalid QVariant when the id is missing, which tests compare against.
    return t.FindKey({id}) ? t.FieldByName(field).AsVariant() : QVariant();
}

bool ImportFixture::Has(const QString& database, const QString& table, int id)
{
    TTable t(FDefnServer->GetServer()->Session(), database, table);
    t.Open();
    return t.FindKey({id});
}

QByteArray ImportFixture::DataHash() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The reference data folder and the two user folders, the group files included.
    for (const QString& root : {DataDir(), UserDir() + QStringLiteral("/UserData"),
                                UserDir() + QStringLiteral("/SpecList")}) {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Sorted so the hash does not depend on the order the directory iterator returns files.
        files.sort();
        for (const QString& file : files) {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            // Hashing the path as well as the bytes means a renamed or moved file changes the
            // result.
            hash.addData(file.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return hash.result();
}

QByteArray ImportFixture::Contents()
{
    QByteArray dump;
    QDataStream out(&dump, QIODevice::WriteOnly);
    TSession& session = FDefnServer->GetServer()->Session();
    for (const QString& database : cChangedDatabases) {
        for (const QString& name : TTableFiles::TableNames(Dir(database))) {
            TTable table(session, database, name);
            table.Open();
            // Writing the record count ahead of the fields means tables with the same values split
            // differently still give different dumps.
            out << database << name << table.RecordCount();
            for (table.First(); !table.Eof(); table.Next()) {
                for (int i = 0; i < table.FieldCount(); ++i)
                    out << table.Fields(i).AsVariant();
            }
        }
    }
    return dump;
}

void ImportFixture::SaveData(const QString& folder) const
{
    for (const QString& database : cChangedDatabases)
        CopyFolder(Dir(database), folder + "/" + database);
}

void ImportFixture::RestoreData(const QString& folder) const
{
    for (const QString& database : cChangedDatabases) {
        // Emptied first so files created after the save, such as transaction leftovers, are gone
        // too.
        ASSERT_TRUE(QDir(Dir(database)).removeRecursively());
        CopyFolder(folder + "/" + database, Dir(database));
    }
}

bool ImportFixture::Import(const QString& path, bool overwrite,
                           const std::function<void(int)>& gauge)
{
    // Cleared here and again through the output's clear callback, so `FMessages` holds only this
    // import's lines.
    FMessages.clear();
    const TImportOutput output{[this] { FMessages.clear(); },
                               [this](const QString& line) { FMessages << line; }, gauge};
    // Reset so a cancel from an earlier import cannot stop this one.
    FServer.SetCancel(false);
    return FServer.DoImport(FIds, path, overwrite, output);
}
