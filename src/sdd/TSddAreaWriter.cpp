/*
 * Writes the GeographicAreas element of an SDD document: the whole country, then each state of the
 * state map and each region of the region map, each with its id from TSddIds::Area. AreasOf turns
 * a species' state and region codes into the same areas, so the references in its description
 * match the areas written here.
 */
#include "TSddAreaWriter.h"

#include "TSddIds.h"
#include "TSddXml.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesItem.h"
#include "settings/TIniFiler.h"

#include <QXmlStreamWriter>

namespace {
struct TMapRange
{
    bool StateMap;
    TLocation First;
    TLocation Last;
    const char* Kind;
};
// AreasOf reads these in step with its parts array, state part first, so the order here must match
// it.
const TMapRange cMaps[] = {{true, lsNSW, lsTAS, "State"}, {false, lsNECoast, lsXTas, "Region"}};

void writeArea(QXmlStreamWriter& xml, TLocation location, const QString& name, const QString& kind)
{
    xml.writeStartElement(QStringLiteral("GeographicArea"));
    xml.writeAttribute(QStringLiteral("id"), TSddIds::Area(location));
    TSddXml::Representation(xml, name, kind);
    xml.writeEndElement();
}

void addRange(QList<TLocation>& areas, int32_t part, const TMapRange& map)
{
    const TByteSet set = DecodeFeatureSet(dfLocation, part);
    // Only members within this map's range are taken, so codes of the other map in the same part
    // are skipped.
    for (int member = map.First; member <= map.Last; ++member)
        if (set.contains(member))
            areas << TLocation(member);
}
} // namespace

void TSddAreaWriter::Write(QXmlStreamWriter& xml)
{
    xml.writeStartElement(QStringLiteral("GeographicAreas"));
    // The whole country is written with no kind.
    writeArea(xml, lsAust, TDefn::Words().LocationToName(lsAust), {});
    for (const TMapRange& map : cMaps) {
        // The names depend on the map in use, so each map is read with its own setting.
        TIniFiler settings;
        // A fresh settings object for each map, so the names are read for that map alone.
        settings.FLocStateMap = map.StateMap;
        TDefn defn;
        defn.initialise(&settings);
        for (int member = map.First; member <= map.Last; ++member)
            writeArea(xml, TLocation(member), defn.LocationToName(TLocation(member)),
                      QLatin1String(map.Kind));
    }
    xml.writeEndElement();
}

QList<TLocation> TSddAreaWriter::AreasOf(const TSpeciesItem& item)
{
    QList<TLocation> areas;
    const int32_t parts[] = {item.FLocState, item.FLocRegion};
    // lsAust comes first when either part has the whole-country bit; the places of each map still
    // follow it.
    if ((parts[0] | parts[1]) & EncodeFeatureInt(dfLocation, lsAust))
        areas << lsAust;
    for (size_t i = 0; i < std::size(cMaps); ++i)
        addRange(areas, parts[i], cMaps[i]);
    return areas;
}
