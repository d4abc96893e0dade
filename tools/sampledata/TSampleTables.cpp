#include "TSampleTables.h"

#include "TSampleDatabase.h"
#include "TSampleNotes.h"
#include "TSpeciesArtist.h"
#include "TStateArtist.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "maps/TDistributionMap.h"
#include "maps/TMapPainter.h"
#include "platform/TField.h"

#include <QDir>
#include <QFile>
#include <zip.h>

namespace {

int LevelId(TLevelType level, int id)
{
    return TPackedInt{uint16_t(id), uint16_t(level)}.toInt();
}

// The store cuts texts that do not fit their field; a caption or name of the sources that is
// too long is a fault of the sources, reported rather than cut.
void SetText(TTable& table, const QString& field, const QString& text)
{
    TField& target = table.FieldByName(field);
    if (target.Size() > 0 && text.size() > target.Size())
        throw EVelloraError(
            QStringLiteral("TSampleTables: \"%1\" is longer than the %2 characters of "
                           "field %3")
                .arg(text)
                .arg(target.Size())
                .arg(field));
    target.SetAsString(text);
}

const QList<TDiagFeature> cImageFeatures = {dfXct, dfMedulla, dfProfile, dfCuticle};

// Adds the files of a directory, sorted by name, to a new ZIP archive with a fixed date, so the
// archive's bytes depend only on the files' contents.
void ZipDirectory(const QString& directory, const QString& archive)
{
    QFile::remove(archive);
    int error = 0;
    zip_t* zip =
        zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw EVelloraError(QStringLiteral("TSampleTables.WritePackage: cannot create ") + archive);
    QList<QByteArray> contents; // libzip reads the buffers only when the archive is closed
    const QDir dir(directory);
    const QStringList files = dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    contents.reserve(files.size());
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw EVelloraError(QStringLiteral("TSampleTables.WritePackage: cannot read ") +
                                file.fileName());
        contents.append(file.readAll());
        zip_source_t* source = zip_source_buffer(zip, contents.last().constData(),
                                                 zip_uint64_t(contents.last().size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            throw EVelloraError(QStringLiteral("TSampleTables.WritePackage: cannot add ") + name);
        }
        zip_file_set_mtime(zip, zip_uint64_t(index), 946684800, 0); // 2000-01-01
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(zip) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        throw EVelloraError(
            QStringLiteral("TSampleTables.WritePackage: cannot write %1: %2").arg(archive, reason));
    }
}

} // namespace

QByteArray TSampleTables::Jpeg(const QImage& image)
{
    return TDistributionMap::JpegOf(image);
}

std::unique_ptr<TTable> TSampleTables::Create(TSampleDatabase& database,
                                              const TTableLayout& layout) const
{
    if (FProgress)
        FProgress(QDir(database.Directory()).dirName() + QLatin1Char('/') + layout.Name);
    return database.Create(layout);
}

void TSampleTables::WriteReference(const QString& dataDir) const
{
    const QDir dir(dataDir);
    const QString hierarchy = dir.filePath(QStringLiteral("Hierarchy"));
    const QString definitions = dir.filePath(QStringLiteral("HairDefn"));
    const QString hairData = dir.filePath(QStringLiteral("HairData"));
    for (const QString& directory : {hierarchy, definitions, hairData})
        TSampleDatabase::Empty(directory);
    WriteHierarchy(hierarchy, FSources.Species, {}, true);
    WriteDefinitions(definitions, true);
    WriteHairData(hairData, FSources.Species, FSources.Families, true);
}

void TSampleTables::WritePackage(const QString& packageFile, const QString& workDir) const
{
    // The package is one small database holding the tables of both reference databases it
    // adds to, side by side, as the import expects them.
    TSampleDatabase::Empty(workDir);
    WriteHierarchy(workDir, FSources.PackageSpecies, FSources.PackageFamilies, false);
    WriteHairData(workDir, FSources.PackageSpecies, FSources.PackageFamilies, true);
    ZipDirectory(workDir, packageFile);
}

void TSampleTables::WriteSpeciesRecord(TTable& table, const TSpeciesSource& species)
{
    const TDefn& words = TDefn::Words();
    table.Insert();
    table.FieldByName(QStringLiteral("id")).SetAsInteger(species.id);
    table.FieldByName(words.LevelToName(ltSubClass)).SetAsInteger(species.subClass);
    table.FieldByName(words.LevelToName(ltOrder)).SetAsInteger(species.order);
    table.FieldByName(words.LevelToName(ltFamily)).SetAsInteger(species.family);
    table.FieldByName(words.LevelToName(ltSpecies)).SetAsInteger(species.id);
    SetText(table, QStringLiteral("Latin"), species.latin);
    SetText(table, QStringLiteral("Common"), species.common);
    for (int df = dfXct; df <= dfProfile; ++df) {
        table.FieldByName(words.FeatureToName(TDiagFeature(df))).SetAsInteger(species.primary[df]);
        table.FieldByName(words.FeatureToFuzzy(TDiagFeature(df)))
            .SetAsInteger(species.variations[df]);
    }
    table.FieldByName(words.FeatureToName(dfLocation)).SetAsInteger(species.location);
    table.FieldByName(words.FeatureToFuzzy(dfLocation))
        .SetAsInteger(species.variations[dfLocation]);
    table.Post();
}

void TSampleTables::WriteHierarchy(const QString& directory, const QList<TSpeciesSource>& species,
                                   const QList<TTaxonSource>& families, bool allLevels) const
{
    TSampleDatabase database(cHierarchyDb, directory);
    {
        const std::unique_ptr<TTable> table = Create(database, TTableLayouts::Species());
        for (const TSpeciesSource& record : species)
            WriteSpeciesRecord(*table, record);
    }
    for (const TLevelType level : {ltSubClass, ltOrder, ltFamily}) {
        // The package carries only the taxa its species belong to, and its new families.
        QList<int> wanted;
        for (const TSpeciesSource& record : species)
            wanted.append(level == ltSubClass ? record.subClass
                          : level == ltOrder  ? record.order
                                              : record.family);
        QList<TTaxonSource> taxa = level == ltSubClass ? FSources.SubClasses
                                   : level == ltOrder  ? FSources.Orders
                                                       : FSources.Families + families;
        const std::unique_ptr<TTable> table = Create(database, TTableLayouts::Level(level));
        QList<int> written;
        for (const TTaxonSource& taxon : taxa) {
            if ((!allLevels && !wanted.contains(taxon.id)) || written.contains(taxon.id))
                continue;
            written.append(taxon.id);
            table->Insert();
            table->FieldByName(QStringLiteral("id")).SetAsInteger(taxon.id);
            SetText(*table, QStringLiteral("Latin"), taxon.latin);
            SetText(*table, QStringLiteral("Common"), taxon.common);
            table->Post();
        }
    }
}

void TSampleTables::WriteDefinitions(const QString& directory, bool pictures) const
{
    TSampleDatabase database(cHairDefnDb, directory);
    for (const TFeatureSource& feature : FSources.Features()) {
        const std::unique_ptr<TTable> table =
            Create(database, TTableLayouts::Definition(feature.feature));
        for (const TStateSource& state : feature.states) {
            table->Insert();
            table->FieldByName(QStringLiteral("feature")).SetAsInteger(state.state);
            SetText(*table, QStringLiteral("label"), state.label);
            if (!pictures) {
                table->Post();
                continue;
            }
            table->FieldByName(QStringLiteral("photo"))
                .SetAsBytes(Jpeg(TStateArtist::Picture(feature.table, state.key, true)));
            table->FieldByName(QStringLiteral("drawing"))
                .SetAsBytes(Jpeg(TStateArtist::Picture(feature.table, state.key, false)));
            table->Post();
        }
    }
}

void TSampleTables::WriteHairData(const QString& directory, const QList<TSpeciesSource>& species,
                                  const QList<TTaxonSource>& families, bool pictures) const
{
    TSampleDatabase database(cHairDataDb, directory);
    const TSampleNotes notes(FSources);
    {
        const std::unique_ptr<TTable> table = Create(database, TTableLayouts::Notes());
        for (const TTaxonSource& family : families) {
            // Only the species written beside the notes: the package's species join the
            // reference families' lists when they are imported, not before.
            QList<TSpeciesSource> members;
            for (const TSpeciesSource& record : species)
                if (record.family == family.id)
                    members.append(record);
            table->Insert();
            table->FieldByName(QStringLiteral("id")).SetAsInteger(LevelId(ltFamily, family.id));
            table->FieldByName(QStringLiteral("notes")).SetAsBytes(notes.Family(family, members));
            table->Post();
        }
        for (const TSpeciesSource& record : species) {
            table->Insert();
            table->FieldByName(QStringLiteral("id")).SetAsInteger(LevelId(ltSpecies, record.id));
            table->FieldByName(QStringLiteral("notes")).SetAsBytes(notes.Species(record));
            table->Post();
        }
    }
    const TSpeciesArtist artist(FSources);
    for (const TDiagFeature feature : cImageFeatures) {
        const std::unique_ptr<TTable> table =
            Create(database, TTableLayouts::ReferenceImage(feature));
        for (const TSpeciesSource& record : species) {
            table->Insert();
            table->FieldByName(QStringLiteral("id")).SetAsInteger(LevelId(ltSpecies, record.id));
            const QList<TCaptionedImage> images =
                pictures ? artist.Images(record, feature) : QList<TCaptionedImage>();
            for (int i = 0; i < images.size(); ++i) {
                table->FieldByName(QStringLiteral("Image%1").arg(i))
                    .SetAsBytes(Jpeg(images[i].image));
                SetText(*table, QStringLiteral("Label%1").arg(i), images[i].caption);
            }
            table->Post();
        }
    }
    const TMapPainter maps(FOutline);
    const std::unique_ptr<TTable> table = Create(database, TTableLayouts::LocationImage());
    for (const TSpeciesSource& record : species) {
        table->Insert();
        table->FieldByName(QStringLiteral("id")).SetAsInteger(LevelId(ltSpecies, record.id));
        if (pictures)
            table->FieldByName(QStringLiteral("Image"))
                .SetAsBytes(Jpeg(
                    maps.DistributionMap(uint32_t(record.location), TDistributionMap::cWidth)));
        table->Post();
    }
}
