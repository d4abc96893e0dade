/*
 * Turns records of a species table or query into species items, reading only the fields a load
 * names. cNumberFields and wantedFields decide which fields those are and in what order. The
 * constructor looks each field up once and keeps a pointer to it, and Fields gives the same list
 * as names for the statement that selects them. Read then copies the current record into a new
 * item through those pointers, once per record.
 */
#include "TSpeciesRecordReader.h"

#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "platform/TDataSet.h"
#include "platform/TField.h"

namespace {

// A number field of a species record and the item member it fills. The location is read apart:
// one field holds both of its parts.
struct TNumberField
{
    TDiagFeature Feature; // dfNone: a taxonomy level
    int32_t TSpeciesItem::*Member;
    bool Variations;
    const char* Level;
};

// Order here sets the order of the selected fields: the taxonomy levels first, then each feature's
// plain field followed by its variation field.
const TNumberField cNumberFields[] = {
    {dfNone, &TSpeciesItem::FSubClass, false, "subclass"},
    {dfNone, &TSpeciesItem::FOrder, false, "order"},
    {dfNone, &TSpeciesItem::FFamily, false, "family"},
    {dfNone, &TSpeciesItem::FSpecies, false, "species"},
    {dfXct, &TSpeciesItem::FXct, false, nullptr},
    {dfXct, &TSpeciesItem::FFuzXct, true, nullptr},
    {dfMedulla, &TSpeciesItem::FMedulla, false, nullptr},
    {dfMedulla, &TSpeciesItem::FFuzMedulla, true, nullptr},
    {dfScDistance, &TSpeciesItem::FScDistance, false, nullptr},
    {dfScDistance, &TSpeciesItem::FFuzScDistance, true, nullptr},
    {dfScPattern, &TSpeciesItem::FScPattern, false, nullptr},
    {dfScPattern, &TSpeciesItem::FFuzScPattern, true, nullptr},
    {dfScMargin, &TSpeciesItem::FScMargin, false, nullptr},
    {dfScMargin, &TSpeciesItem::FFuzScMargin, true, nullptr},
    {dfDiameter, &TSpeciesItem::FDiameter, false, nullptr},
    {dfDiameter, &TSpeciesItem::FFuzDiameter, true, nullptr},
    {dfLength, &TSpeciesItem::FLength, false, nullptr},
    {dfLength, &TSpeciesItem::FFuzLength, true, nullptr},
    {dfHairTip, &TSpeciesItem::FHairtip, false, nullptr},
    {dfHairTip, &TSpeciesItem::FFuzHairtip, true, nullptr},
    {dfProfile, &TSpeciesItem::FProfile, false, nullptr},
    {dfProfile, &TSpeciesItem::FFuzProfile, true, nullptr},
};

const QString cId = QStringLiteral("id");
const QString cLatin = QStringLiteral("Latin");
const QString cCommon = QStringLiteral("Common");

bool reads(const TSpeciesLoad& load, TDiagFeature df)
{
    return (load.Features & (1u << df)) != 0;
}

// A field the load reads, by name; optional for the variation fields, which older tables lack.
struct TWanted
{
    QString Name;
    bool Optional;
    int32_t TSpeciesItem::*Member; // nullptr for the id, the names and the location
};

// Lists id, then Latin and Common, then the number fields in cNumberFields order, then location
// and its variation. A load with only dfXct set, Variations true, and Names and Taxonomy false
// gives id, the Xct field and the Xct variation field.
std::vector<TWanted> wantedFields(const TDefn& defn, const TSpeciesLoad& load)
{
    std::vector<TWanted> wanted{{cId, false, nullptr}};
    if (load.Names)
        wanted.insert(wanted.end(), {{cLatin, false, nullptr}, {cCommon, false, nullptr}});
    for (const TNumberField& f : cNumberFields) {
        // Taxonomy rows follow the Taxonomy flag; feature rows follow the feature's bit.
        if (f.Feature == dfNone ? !load.Taxonomy : !reads(load, f.Feature))
            continue;
        if (f.Variations && !load.Variations)
            continue;
        // Taxonomy levels use the literal level text as the field name; features take their names
        // from the definitions.
        const QString name = f.Level        ? QLatin1String(f.Level)
                             : f.Variations ? defn.FeatureToFuzzy(f.Feature)
                                            : defn.FeatureToName(f.Feature);
        wanted.push_back({name, f.Variations, f.Member});
    }
    if (reads(load, dfLocation)) {
        wanted.push_back({defn.FeatureToName(dfLocation), false, nullptr});
        if (load.Variations)
            wanted.push_back({defn.FeatureToFuzzy(dfLocation), true, nullptr});
    }
    return wanted;
}

} // namespace

// The reader keeps references and pointers into records, so records must outlive it; the id field
// is looked up whatever the load says.
TSpeciesRecordReader::TSpeciesRecordReader(const TDataSet& records, const TDefn& defn,
                                           const TSpeciesLoad& load)
    : FId(records.FieldByName(cId))
{
    for (const TWanted& field : wantedFields(defn, load)) {
        // Only variation fields may be missing, and FindField gives nullptr for them; every other
        // wanted field goes through FieldByName.
        const TField* found =
            field.Optional ? records.FindField(field.Name) : &records.FieldByName(field.Name);
        // A missing optional field adds no entry, so Read never writes its member; id, the names
        // and location carry no member and get their own pointers below.
        if (field.Member && found)
            FNumbers.push_back({field.Member, found});
    }
    // FLatin is set only here, so Read's test of it stands for the load's Names flag.
    if (load.Names) {
        FLatin = &records.FieldByName(cLatin);
        FCommon = &records.FieldByName(cCommon);
    }
    if (reads(load, dfLocation)) {
        FLocation = &records.FieldByName(defn.FeatureToName(dfLocation));
        FFuzLocation =
            load.Variations ? records.FindField(defn.FeatureToFuzzy(dfLocation)) : nullptr;
    }
}

// An optional field is listed only when tableFields has it, compared without case, so the
// statement names no column the table lacks.
QStringList TSpeciesRecordReader::Fields(const TDefn& defn, const TSpeciesLoad& load,
                                         const QStringList& tableFields)
{
    QStringList fields;
    for (const TWanted& field : wantedFields(defn, load))
        if (!field.Optional || tableFields.contains(field.Name, Qt::CaseInsensitive))
            fields << field.Name;
    return fields;
}

int TSpeciesRecordReader::Id() const
{
    return FId.AsInteger();
}

std::unique_ptr<TSpeciesItem> TSpeciesRecordReader::Read(TIniFiler* iniFiler, TDefn* defn) const
{
    auto item = std::make_unique<TSpeciesItem>();
    item->initialise(iniFiler, defn);
    item->FId = FId.AsInteger();
    if (FLatin)
        ReadNames(*item);
    // Each kept pair writes one member, overwriting what initialise left there.
    for (const TNumber& number : FNumbers)
        (*item).*number.Member = number.Field->AsInteger();
    if (FLocation) {
        // Earlier versions stored a whole-country species with the whole-country bit alone; it
        // reads as every state and region, as such a species is stored now.
        const int32_t location = StoredLocation(FLocation->AsInteger());
        item->FLocState = LocationStatePart(location);
        item->FLocRegion = LocationRegionPart(location);
    }
    if (FFuzLocation) {
        const auto fuzLocation = uint32_t(FFuzLocation->AsInteger());
        // The variations have no whole-country case: 1 is simply the first state.
        item->FFuzLocState = int32_t(fuzLocation & 0x0000FFFFu);
        // The upper half stays in place, unshifted: 0x00030005 gives state 5 and region
        // 0x00030000.
        item->FFuzLocRegion = int32_t(fuzLocation & 0xFFFF0000u);
    }
    return item;
}

// Needs a reader built with Names set; otherwise FLatin and FCommon are null.
void TSpeciesRecordReader::ReadNames(TSpeciesItem& item) const
{
    item.FLatin = FLatin->AsString();
    item.FCommon = FCommon->AsString();
}
