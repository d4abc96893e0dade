/*
 * Turns the sample sources into store tables and writes them to disk. WriteReference fills three
 * emptied database folders, and WritePackage puts the hierarchy and hair-data tables of the
 * package species into one work folder, then zips its table files. Every table is made through
 * Create, which reports progress first. Records are inserted, filled and posted one at a time.
 * Texts pass through SetText, so an overlong caption stops the run instead of being cut. Pictures
 * come from the state artist, the species artist and the map painter, and are stored as JPEG
 * bytes.
 */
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
#include "platform/TZipWriter.h"

#include <QDir>
#include <QFile>

namespace {

// Packs a level and an id into one integer, so family and species records can share the notes and
// image tables without their ids clashing. Both values are cast to 16 bits, so an id must stay
// below 65536.
int LevelId(TLevelType level, int id)
{
    return TPackedInt{uint16_t(id), uint16_t(level)}.toInt();
}

// The store cuts texts that do not fit their field; a caption or name of the sources that is
// too long is a fault of the sources, reported rather than cut.
void SetText(TTable& table, const QString& field, const QString& text)
{
    // A field size of zero skips the length check, so only sized fields can reject a text.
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

// The features that get a reference-image table, one table each, written in this order.
const QList<TDiagFeature> cImageFeatures = {dfXct, dfMedulla, dfProfile, dfCuticle};

} // namespace

QByteArray TSampleTables::Jpeg(const QImage& image)
{
    return TDistributionMap::JpegOf(image);
}

std::unique_ptr<TTable> TSampleTables::Create(TSampleDatabase& database,
                                              const TTableLayout& layout) const
{
    // The label is the database folder's own name plus the layout name. A throwing callback stops
    // the run before the table is made.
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
    // Emptying first means no table from an earlier run stays beside the new ones.
    for (const QString& directory : {hierarchy, definitions, hairData})
        TSampleDatabase::Empty(directory);
    // The reference families are already in FSources.Families, so no extra families are passed
    // here. Hair data gets them explicitly so that each reference family gets a notes record.
    WriteHierarchy(hierarchy, FSources.Species, {}, true);
    WriteDefinitions(definitions, true);
    WriteHairData(hairData, FSources.Species, FSources.Families, true);
}

void TSampleTables::WritePackage(const QString& packageFile, const QString& workDir) const
{
    // The package is one small database holding the tables of both reference databases it
    // adds to, side by side, as the import expects them.
    TSampleDatabase::Empty(workDir);
    // No definition tables go into the package. Its hierarchy keeps only the taxa that the package
    // species use, and the hair-data notes cover only the package's new families.
    WriteHierarchy(workDir, FSources.PackageSpecies, FSources.PackageFamilies, false);
    WriteHairData(workDir, FSources.PackageSpecies, FSources.PackageFamilies, true);
    // Sorted by name, so the archive lists the tables in the same order on every run.
    const QStringList tables =
        QDir(workDir).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    TZipWriter::WriteFolder(workDir, tables, packageFile);
}

void TSampleTables::WriteSpeciesRecord(TTable& table, const TSpeciesSource& species)
{
    const TDefn& words = TDefn::Words();
    table.Insert();
    // The species id fills both "id" and the species-level field.
    table.FieldByName(QStringLiteral("id")).SetAsInteger(species.id);
    table.FieldByName(words.LevelToName(ltSubClass)).SetAsInteger(species.subClass);
    table.FieldByName(words.LevelToName(ltOrder)).SetAsInteger(species.order);
    table.FieldByName(words.LevelToName(ltFamily)).SetAsInteger(species.family);
    table.FieldByName(words.LevelToName(ltSpecies)).SetAsInteger(species.id);
    SetText(table, QStringLiteral("Latin"), species.latin);
    SetText(table, QStringLiteral("Common"), species.common);
    // Writes the primary state and the coded variations of every feature from dfXct through
    // dfProfile, each to its named field and its fuzzy field.
    for (int df = dfXct; df <= dfProfile; ++df) {
        table.FieldByName(words.FeatureToName(TDiagFeature(df))).SetAsInteger(species.primary[df]);
        table.FieldByName(words.FeatureToFuzzy(TDiagFeature(df)))
            .SetAsInteger(species.variations[df]);
    }
    // Location is written from the species' own location value, not from primary. Only its
    // variations come from the per-feature array.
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
        // Collects the ids of this level used by the given species. Duplicates are harmless,
        // because only contains() is asked of this list.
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
            // With allLevels true every taxon is written. With it false, package species in
            // families 12 and 40 keep only families 12 and 40. Either way, each id is written
            // once.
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
    // One definition table per feature, in source order. Each state's number goes into the
    // "feature" field.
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
            // The photo and the drawing are rendered from the same feature table and state key;
            // only the flag passed to the artist differs.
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
    // Notes are built from the whole sources, even when only the package species are written.
    const TSampleNotes notes(FSources);
    {
        const std::unique_ptr<TTable> table = Create(database, TTableLayouts::Notes());
        // One notes record per given family, then one per species.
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
    // Every species gets a record in every image table, even without pictures, so each species id
    // is present in all of them.
    for (const TDiagFeature feature : cImageFeatures) {
        const std::unique_ptr<TTable> table =
            Create(database, TTableLayouts::ReferenceImage(feature));
        for (const TSpeciesSource& record : species) {
            table->Insert();
            table->FieldByName(QStringLiteral("id")).SetAsInteger(LevelId(ltSpecies, record.id));
            // With pictures off the list is empty, so only the id is posted. The artist caps the
            // list at cMaxPictures.
            const QList<TCaptionedImage> images =
                pictures ? artist.Images(record, feature) : QList<TCaptionedImage>();
            for (int i = 0; i < images.size(); ++i) {
                // Image and label fields are numbered from 0 in the order Images returns them.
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
        // The map is drawn from the location bits at the standard map width. Without pictures the
        // record holds only the id.
        if (pictures)
            table->FieldByName(QStringLiteral("Image"))
                .SetAsBytes(Jpeg(
                    maps.DistributionMap(uint32_t(record.location), TDistributionMap::cWidth)));
        table->Post();
    }
}
