/*
 * Turns the pictures stored in image tables into media objects, writing each one's file as it is
 * found. Collect reads one image table per feature in cImageFeatures and CollectStates reads one
 * state table per listed feature. Each picture passes through picture, which writes the file and
 * returns its reference, and then through add, which records it. FObjects holds every object in
 * the order it was added, and Write emits it. FBySpecies and FByState keep only ids, for the other
 * writers to refer to. Both collect calls must come before those writers ask for ids, and before
 * Write.
 */
#include "TSddMediaWriter.h"

#include "TSddDocumentFiles.h"
#include "TSddIds.h"
#include "TSddXml.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QXmlStreamWriter>
#include <vector>

namespace {
// The features with photograph tables, as the Look pages show them, then the map.
const TDiagFeature cImageFeatures[] = {dfXct, dfMedulla, dfCuticle, dfProfile, dfLocation};

// Column names of a state table's pictures; each is also used as the kind in the media id and
// label.
const QString cStatePictures[] = {QStringLiteral("drawing"), QStringLiteral("photo")};

QString pictureLabel(TDiagFeature df, const QString& caption, const TSpeciesItem& item)
{
    // A non-blank caption wins; otherwise the label is generated, e.g. "Distribution of <Latin
    // name>" for the map.
    if (!caption.trimmed().isEmpty())
        return caption.trimmed();
    const QString what =
        df == dfLocation ? QStringLiteral("Distribution") : TDefn::Words().FeatureToLong(df);
    return what + QStringLiteral(" of ") + item.FLatin;
}
} // namespace

void TSddMediaWriter::Collect(TSession& session, const TSpeciesList& species)
{
    // With no files there is nowhere to put pictures, so no table is opened.
    if (!FFiles)
        return;
    // This order decides the order of ids in each species' list: every feature's pictures, then
    // the map.
    for (TDiagFeature df : cImageFeatures) {
        // A table that is missing or damaged stops the export rather than leave its pictures
        // out unsaid.
        TTable table(session, cHairDataDb,
                     TDefn::Words().FeatureToName(df) + QStringLiteral("Image"));
        table.Open();
        collectTable(table, df, species);
    }
}

// The table is read once from end to end, since the store answers every search for a key with
// a statement of its own; the pictures are then listed in the order of the species.
void TSddMediaWriter::collectTable(TTable& table, TDiagFeature df, const TSpeciesList& species)
{
    // The map table has one unnumbered "Image" column and no caption. Other tables have cMaxImages
    // numbered "ImageN" columns, each paired with a "LabelN" caption.
    const bool map = df == dfLocation;
    struct TSlot
    {
        const TField* Image;
        const TField* Caption;
    };
    std::vector<TSlot> pictures;
    // FindField may give null for an absent column; such a slot is skipped for every row, and an
    // absent caption falls back to the generated label.
    for (int slot = 0; slot < (map ? 1 : cMaxImages); ++slot)
        pictures.push_back(
            {table.FindField(map ? QStringLiteral("Image") : QStringLiteral("Image%1").arg(slot)),
             map ? nullptr : table.FindField(QStringLiteral("Label%1").arg(slot))});
    // Maps a species' level id, the key of the image table rows, to its position in the list; if a
    // level id repeats, the last position wins.
    QHash<int, int> indexOfLevelId;
    for (int i = 0; i < species.Count(); ++i)
        indexOfLevelId.insert(species.GetLevelId(i), i);

    // One list per species, so the pictures can be re-ordered by species rather than left in table
    // row order.
    std::vector<QList<TMediaObject>> found(size_t(species.Count()));
    const TField& key = table.FieldByName(QStringLiteral("id"));
    for (table.First(); !table.Eof(); table.Next()) {
        const int levelId = key.AsInteger();
        const int index = indexOfLevelId.value(levelId, -1);
        // Rows for species outside the list are skipped.
        if (index < 0)
            continue;
        const TSpeciesItem& item = *species.Item(index);
        for (size_t slot = 0; slot < pictures.size(); ++slot) {
            const TSlot& s = pictures[slot];
            if (!s.Image || s.Image->IsNull())
                continue;
            // The picture's file is written now, during the scan; the id uses the species' FId and
            // the slot number.
            found[size_t(index)] << picture(
                TSddIds::Media(df, item.FId, int(slot)),
                pictureLabel(df, s.Caption ? s.Caption->AsString() : QString(), item), *s.Image);
        }
    }
    // Pictures are added in species list order; within a species they follow row order, then slot
    // order.
    for (int i = 0; i < species.Count(); ++i)
        for (TMediaObject& object : found[size_t(i)])
            add(FBySpecies[species.Item(i)->FId], std::move(object));
}

void TSddMediaWriter::CollectStates(TSession& session, std::span<const TDiagFeature> features)
{
    if (!FFiles)
        return;
    for (TDiagFeature df : features) {
        TTable table(session, cHairDefnDb, TDefn::Words().FeatureToName(df));
        table.Open();
        collectStateTable(table, df);
    }
}

void TSddMediaWriter::collectStateTable(TTable& table, TDiagFeature df)
{
    for (table.First(); !table.Eof(); table.Next()) {
        const int state = table.FieldByName(QStringLiteral("feature")).AsInteger();
        // Only states 1 to LastFeatureState are taken; any other row is skipped.
        if (state < 1 || state > LastFeatureState(df))
            continue;
        const QString label = table.FieldByName(QStringLiteral("label")).AsString();
        for (const QString& field : cStatePictures) {
            const TField* image = table.FindField(field);
            if (!image || image->IsNull())
                continue;
            // The label reads "<long feature name>: <state label> (drawing)" or "(photo)".
            add(FByState[{int(df), state}],
                picture(TSddIds::StateMedia(df, state, field),
                        QStringLiteral("%1: %2 (%3)")
                            .arg(TDefn::Words().FeatureToLong(df), label, field),
                        *image));
        }
    }
}

QList<QString> TSddMediaWriter::MediaOfState(TDiagFeature df, int state) const
{
    // A state with no pictures gives an empty list.
    return FByState.value({int(df), state});
}

TSddMediaWriter::TMediaObject TSddMediaWriter::picture(const QString& id, const QString& label,
                                                       const TField& image)
{
    // The file is named by the media id plus ".jpg", and the href is whatever AddPicture answers.
    // This is only reached after FFiles has been checked for null.
    return {id, label, FFiles->AddPicture(id + QStringLiteral(".jpg"), image.AsBytes())};
}

void TSddMediaWriter::add(QList<QString>& owner, TMediaObject object)
{
    // The owner gets the id alone; the full object goes only into FObjects, so each object is
    // written once.
    owner << object.Id;
    FObjects << std::move(object);
}

void TSddMediaWriter::Write(QXmlStreamWriter& xml) const
{
    // With no pictures the MediaObjects element is left out entirely.
    if (FObjects.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("MediaObjects"));
    for (const TMediaObject& object : FObjects) {
        xml.writeStartElement(QStringLiteral("MediaObject"));
        xml.writeAttribute(QStringLiteral("id"), object.Id);
        TSddXml::Representation(xml, object.Label);
        xml.writeTextElement(QStringLiteral("Type"), QStringLiteral("Image"));
        xml.writeEmptyElement(QStringLiteral("Source"));
        xml.writeAttribute(QStringLiteral("href"), object.Href);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
