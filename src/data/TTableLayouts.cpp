/*
 * Describes each table of the program's databases as a TTableLayout: its database, ordered fields,
 * key index and optional fields. Small builders make the field and index definitions, and keyed
 * indexes the first field. All gathers every layout, and CreateTable makes a table from one on a
 * TTable. ReadInteger reads a number through a layout, so an optional field the table lacks reads
 * as 0. A level or feature with no table makes its builder throw EVelloraError.
 */
#include "TTableLayouts.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "platform/TField.h"
#include "platform/TTable.h"

namespace {
// Text sizes of the reference tables.
constexpr int cNameSize = 50;
constexpr int cLabelSize = 100;
constexpr int cFileNameSize = 255;
// Sizes fixed by the layout of the user's tables.
constexpr int cTwainTextSize = 50;
// A scale written as a decimal number: the store keeps no floating-point fields.
constexpr int cScaleTextSize = 32;

TFieldDef integer(const QString& name, bool required = false)
{
    return TFieldDef{name, ftInteger, 0, required};
}

// Text fields are never required; Learn sets Required on its key afterwards.
TFieldDef text(const QString& name, int size)
{
    return TFieldDef{name, ftString, size, false};
}

TFieldDef blob(const QString& name)
{
    return TFieldDef{name, ftBlob, 0, false};
}

TIndexDef primary(const QString& field)
{
    return TIndexDef{field, {field}, true, true};
}

// The first field becomes the indexed key, so fields must not be empty; no field starts out
// optional.
TTableLayout keyed(const QString& database, const QString& name, const QList<TFieldDef>& fields)
{
    return TTableLayout{database, name, fields, {primary(fields.first().Name)}, {}};
}

// Never returns: badArgument("Level", "level", 5) throws "TTableLayouts.Level: there is no level
// table for 5".
[[noreturn]] void badArgument(const char* operation, const QString& what, int value)
{
    throw EVelloraError(QStringLiteral("TTableLayouts.%1: there is no %2 table for %3")
                            .arg(QLatin1String(operation), what)
                            .arg(value));
}
} // namespace

// Fields run id, the four level numbers, Latin and Common, the ten feature fields, then the ten
// variation fields. The two feature lists differ in order, and readers look fields up by name.
TTableLayout TTableLayouts::Species(const QString& database)
{
    const TDefn& defn = TDefn::Words();
    QList<TFieldDef> fields{integer(QStringLiteral("id"), true)};
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily, ltSpecies})
        fields << integer(defn.LevelToName(level));
    fields << text(QStringLiteral("Latin"), cNameSize) << text(QStringLiteral("Common"), cNameSize);
    for (TDiagFeature df : {dfXct, dfMedulla, dfScPattern, dfScDistance, dfScMargin, dfHairTip,
                            dfProfile, dfDiameter, dfLength, dfLocation})
        fields << integer(defn.FeatureToName(df));
    // Only the variation fields are optional, so a species table that lacks them still reads, as 0
    // through ReadInteger.
    QStringList optional;
    for (TDiagFeature df : {dfXct, dfMedulla, dfScPattern, dfScDistance, dfScMargin, dfDiameter,
                            dfLength, dfHairTip, dfProfile, dfLocation}) {
        fields << integer(defn.FeatureToFuzzy(df));
        optional << defn.FeatureToFuzzy(df);
    }
    TTableLayout layout = keyed(database, QStringLiteral("species"), fields);
    layout.OptionalFields = optional;
    return layout;
}

TTableLayout TTableLayouts::Level(TLevelType level)
{
    // Only subclass, order and family have a table here; any other level throws.
    if (level != ltSubClass && level != ltOrder && level != ltFamily)
        badArgument("Level", QStringLiteral("level"), level);
    return keyed(cHierarchyDb, TDefn::Words().LevelToName(level),
                 {integer(QStringLiteral("id"), true), text(QStringLiteral("Latin"), cNameSize),
                  text(QStringLiteral("Common"), cNameSize)});
}

TTableLayout TTableLayouts::Definition(TDiagFeature df)
{
    // Any feature whose ordinal lies outside dfXct to dfProfile throws.
    if (df < dfXct || df > dfProfile)
        badArgument("Definition", QStringLiteral("definition"), df);
    return keyed(cHairDefnDb, TDefn::Words().FeatureToName(df),
                 {integer(QStringLiteral("feature"), true),
                  text(QStringLiteral("label"), cNameSize), blob(QStringLiteral("photo")),
                  blob(QStringLiteral("drawing"))});
}

TTableLayout TTableLayouts::Notes()
{
    return keyed(cHairDataDb, QStringLiteral("Notes"),
                 {integer(QStringLiteral("id"), true), blob(QStringLiteral("notes"))});
}

TTableLayout TTableLayouts::ReferenceImage(TDiagFeature df)
{
    const TDefn& defn = TDefn::Words();
    // Only features in FDiagImageSet have an image table; All asks for four, and any of them
    // missing from the set makes All throw.
    if (!defn.FDiagImageSet.contains(df))
        badArgument("ReferenceImage", QStringLiteral("reference image"), df);
    QList<TFieldDef> fields{integer(QStringLiteral("id"), true)};
    // With cMaxImages at 3, the fields would be id, Image0, Image1, Image2, Label0, Label1,
    // Label2.
    for (int i = 0; i < cMaxImages; ++i)
        fields << blob(QStringLiteral("Image%1").arg(i));
    for (int i = 0; i < cMaxImages; ++i)
        fields << text(QStringLiteral("Label%1").arg(i), cLabelSize);
    return keyed(cHairDataDb, defn.FeatureToName(df) + QStringLiteral("Image"), fields);
}

TTableLayout TTableLayouts::LocationImage()
{
    return keyed(cHairDataDb, TDefn::Words().FeatureToName(dfLocation) + QStringLiteral("Image"),
                 {integer(QStringLiteral("id"), true), blob(QStringLiteral("Image"))});
}

TTableLayout TTableLayouts::Learn()
{
    // The key is text, and text() never marks a field required, so that is set here.
    TFieldDef key = text(QStringLiteral("fname"), cFileNameSize);
    key.Required = true;
    return keyed(cLearnDataDb, QStringLiteral("Learn"), {key, blob(QStringLiteral("html"))});
}

TTableLayout TTableLayouts::Twain()
{
    TTableLayout layout =
        keyed(cUserDataDb, QStringLiteral("Twain"),
              {integer(QStringLiteral("id"), true), integer(QStringLiteral("DiagFeature"), true),
               text(QStringLiteral("Latin"), cTwainTextSize),
               text(QStringLiteral("Common"), cTwainTextSize),
               text(QStringLiteral("CapDate"), cTwainTextSize),
               text(QStringLiteral("IdDate"), cTwainTextSize),
               TFieldDef{QStringLiteral("Memo"), ftMemo, 0, false}, blob(QStringLiteral("Image"))});
    // The calibration an image was recorded with and the measurements made on it came later:
    // tables made before have to gain them.
    const QList<TFieldDef> later{text(QStringLiteral("CalName"), cTwainTextSize),
                                 text(QStringLiteral("UmPerPixel"), cScaleTextSize),
                                 TFieldDef{QStringLiteral("Measures"), ftMemo, 0, false}};
    // The later fields go at the end, so the earlier ones keep their places; they are also marked
    // optional.
    for (const TFieldDef& field : later) {
        layout.Fields << field;
        layout.OptionalFields << field.Name;
    }
    return layout;
}

TTableLayout TTableLayouts::UserNotes()
{
    return keyed(cUserDataDb, QStringLiteral("UserNotes"),
                 {integer(QStringLiteral("id"), true), blob(QStringLiteral("UserNotes"))});
}

QList<TTableLayout> TTableLayouts::All()
{
    // Each table appears once, species first, and the layouts come back in this order.
    QList<TTableLayout> layouts{Species()};
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        layouts << Level(level);
    for (int df = dfXct; df <= dfProfile; ++df)
        layouts << Definition(TDiagFeature(df));
    layouts << Notes();
    for (TDiagFeature df : {dfXct, dfMedulla, dfProfile, dfCuticle})
        layouts << ReferenceImage(df);
    layouts << LocationImage() << Learn() << Twain() << UserNotes();
    return layouts;
}

void TTableLayouts::CreateTable(TTable& table, const TTableLayout& layout)
{
    // The table is closed and renamed, and its field and index definitions are replaced by the
    // layout's before it is created.
    table.Close();
    table.SetTableName(layout.Name);
    table.FieldDefs() = layout.Fields;
    table.IndexDefs() = layout.Indexes;
    table.CreateTable();
}

int TTableLayouts::ReadInteger(const TDataSet& record, const TTableLayout& layout,
                               const QString& field)
{
    // A field the record has is read as it stands. One it lacks reads 0 only if the layout marks
    // it optional; otherwise the lookup is left to FieldByName.
    if (const TField* found = record.FindField(field))
        return found->AsInteger();
    if (layout.IsOptional(field))
        return 0;
    return record.FieldByName(field).AsInteger();
}
