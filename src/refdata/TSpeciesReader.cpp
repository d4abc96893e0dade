/*
 * Gathers one species into a TSpeciesRecord from two places: the hierarchy tables, which hold the
 * species row and its three taxa, and the hair-data tables, which hold the notes, four picture
 * pages and map. Each read opens its own table through the definition server's session and keeps
 * nothing open between calls. The static Read helpers take a table already standing on a row.
 */
#include "TSpeciesReader.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

TSpeciesReader::TSpeciesReader(TDefnServer& defnServer) : FDefnServer(defnServer) {}

TSession& TSpeciesReader::Session() const
{
    return FDefnServer.GetServer()->Session();
}

bool TSpeciesReader::Exists(int id) const
{
    TTable species(Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    return species.FindKey({id});
}

TSpeciesRecord TSpeciesReader::Load(int id) const
{
    TSpeciesRecord record;
    // The species row is read first, so an unknown id raises before any hair data is looked up.
    LoadSpeciesRow(id, record);
    LoadHairData(id, record);
    return record;
}

void TSpeciesReader::LoadSpeciesRow(int id, TSpeciesRecord& record) const
{
    const TDefn& words = TDefn::Words();
    TTable species(Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    if (!species.FindKey({id}))
        throw EVelloraError(QStringLiteral("There is no species with id %1.").arg(id));
    ReadSpeciesRow(species, record);
    // Each taxon id comes from the species column named after its level, and is resolved against
    // that level's own table.
    const auto level = [&](TLevelType type) {
        return LoadTaxon(type, species.FieldByName(words.LevelToName(type)).AsInteger());
    };
    record.SubClass = level(ltSubClass);
    record.Order = level(ltOrder);
    record.Family = level(ltFamily);
}

void TSpeciesReader::ReadSpeciesRow(const TTable& species, TSpeciesRecord& record)
{
    const TDefn& words = TDefn::Words();
    const TTableLayout layout = TTableLayouts::Species();
    record.Id = species.FieldByName(QStringLiteral("id")).AsInteger();
    record.Latin = species.FieldByName(QStringLiteral("Latin")).AsString().trimmed();
    record.Common = species.FieldByName(QStringLiteral("Common")).AsString().trimmed();
    // For every feature from cFirstFeature to cLastFeature, Usual takes the plain column as an
    // integer, so it is always set here. Variations takes the fuzzy column through ReadInteger.
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df) {
        const TDiagFeature feature = TDiagFeature(df);
        record.Usual[size_t(df)] = species.FieldByName(words.FeatureToName(feature)).AsInteger();
        record.Variations[size_t(df)] =
            TTableLayouts::ReadInteger(species, layout, words.FeatureToFuzzy(feature));
    }
    // Location lies outside the feature range, so it is read apart, with its own fuzzy column.
    record.Location = species.FieldByName(words.FeatureToName(dfLocation)).AsInteger();
    record.LocationVariations =
        TTableLayouts::ReadInteger(species, layout, words.FeatureToFuzzy(dfLocation));
}

// A taxon the tables do not hold keeps its id and reads without names.
TTaxon TSpeciesReader::LoadTaxon(TLevelType level, int id) const
{
    TTable table(Session(), cHierarchyDb, TTableLayouts::Level(level).Name);
    table.Open();
    // Id 0 is not searched for and comes back nameless, which IsNew reports as new.
    if (id == 0 || !table.FindKey({id}))
        return TTaxon{id, QString(), QString()};
    return TTaxon{id, table.FieldByName(QStringLiteral("Latin")).AsString().trimmed(),
                  table.FieldByName(QStringLiteral("Common")).AsString().trimmed()};
}

QList<TTaxon> TSpeciesReader::Taxa(TLevelType level) const
{
    TTable table(Session(), cHierarchyDb, TTableLayouts::Level(level).Name);
    table.Open();
    QList<TTaxon> taxa;
    const TField& id = table.FieldByName(QStringLiteral("id"));
    const TField& latin = table.FieldByName(QStringLiteral("Latin"));
    const TField& common = table.FieldByName(QStringLiteral("Common"));
    // Walks every row from First, giving one TTaxon per row.
    for (table.First(); !table.Eof(); table.Next())
        taxa << TTaxon{id.AsInteger(), latin.AsString().trimmed(), common.AsString().trimmed()};
    return taxa;
}

TTaxonPlaces TSpeciesReader::Places(int except) const
{
    TTable species(Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    return TTaxonPlaces::Read(species, except);
}

void TSpeciesReader::LoadHairData(int id, TSpeciesRecord& record) const
{
    // Notes, pictures and map are keyed by the id packed with its level, not by the plain id the
    // species table uses.
    const int packed = TIniFiler::PackLevelId(ltSpecies, id);
    {
        TTable notes(Session(), cHairDataDb, TTableLayouts::Notes().Name);
        notes.Open();
        if (notes.FindKey({packed}))
            ReadNotes(notes, record);
    }
    // Each page has its own image table; a page without a row leaves its list empty.
    for (TDiagFeature page : TSpeciesRecord::PicturePages()) {
        TTable images(Session(), cHairDataDb, TTableLayouts::ReferenceImage(page).Name);
        images.Open();
        if (images.FindKey({packed}))
            ReadPictures(images, page, record);
    }
    TTable map(Session(), cHairDataDb, TTableLayouts::LocationImage().Name);
    map.Open();
    if (map.FindKey({packed}))
        ReadMap(map, record);
}

// An empty place between pictures is closed up: the record keeps them in order.
void TSpeciesReader::ReadPictures(const TTable& images, TDiagFeature page, TSpeciesRecord& record)
{
    // Slot i is Image{i} with caption Label{i}. With pictures only in slots 0 and 2, the record
    // holds them as its first and second.
    for (int i = 0; i < TSpeciesRecord::cMaxPictures; ++i) {
        const QByteArray jpeg = images.FieldByName(QStringLiteral("Image%1").arg(i)).AsBytes();
        if (!jpeg.isEmpty())
            record.PicturesOf(page) << TRecordPicture{
                jpeg, images.FieldByName(QStringLiteral("Label%1").arg(i)).AsString()};
    }
}

void TSpeciesReader::ReadMap(const TTable& map, TSpeciesRecord& record)
{
    record.Map = map.FieldByName(QStringLiteral("Image")).AsBytes();
}

void TSpeciesReader::ReadNotes(const TTable& notes, TSpeciesRecord& record)
{
    record.Notes = notes.FieldByName(QStringLiteral("notes")).AsBytes();
}
