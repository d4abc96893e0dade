/*
 * Turns feature, level and location codes into their display, table and field names, and turns map
 * colours into locations. Every lookup goes through fixed tables indexed by code. The location
 * words and the map in use come from the settings object given to initialise, and without one the
 * region map applies. A code that a table cannot answer throws EVelloraError rather than returning
 * an empty name.
 */
#include "TDefn.h"

#include "EVelloraError.h"
#include "FeatureCode.h"
#include "settings/TIniFiler.h"

#include <iterator>

namespace {

// longName is the display name, name the table name, and fuzzy the variation field name.
struct FeatureWords
{
    const char* longName;
    const char* name;
    const char* fuzzy; // nullptr: the feature has no variation field
};

// Indexed by TDiagFeature from dfXct to dfCuticle; the long name of dfLocation depends on the
// settings.
const FeatureWords cFeatureWords[] = {
    {"Cross-section", "xct", "fuzxct"},
    {"Medulla", "Medulla", "fuzMedulla"},
    {"Scale pattern", "ScPattern", "fuzScPattern"},
    {"Scale separation", "ScDistance", "fuzScDistance"},
    {"Scale edges", "ScMargin", "fuzScMargin"},
    {"Maximum diameter", "Diameter", "fuzDiameter"},
    {"Maximum length", "Length", "fuzLength"},
    {"Hair tip", "Hairtip", "fuzHairtip"},
    {"Profile", "Profile", "fuzProfile"},
    {nullptr, "Location", "fuzLocation"},
    {"Cuticle", "Cuticle", nullptr},
};

// Indexes by offset from dfXct, so a code before dfXct or past the last entry gives nullptr, which
// every caller turns into an error.
const FeatureWords* featureWords(TDiagFeature df)
{
    const int index = int(df) - dfXct;
    if (index < 0 || index >= int(std::size(cFeatureWords)))
        return nullptr;
    return &cFeatureWords[index];
}

// Locations by ordinal from lsNone to lsXTas; the reserved members have no name.
const char* const cLocationNames[] = {
    "Unknown",
    "Australia wide",
    "New South Wales",
    "Victoria",
    "South Australia",
    "Western Australia",
    "Northern Territory",
    "Queensland",
    "Tasmania",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "North east coast",
    "South east coast",
    "South coast",
    "North east escarpment",
    "South east escarpment",
    "East central",
    "Central",
    "West central",
    "South west coast",
    "South west",
    "North central",
    "North coast",
    "Tasmania",
};

// Only ordinals lsNSW to lsTAS are states, and only lsNECoast to lsXTas are regions; the reserved
// ordinals between them are on neither map.
bool onStateMap(TLocation location)
{
    return location >= lsNSW && location <= lsTAS;
}

bool onRegionMap(TLocation location)
{
    return location >= lsNECoast && location <= lsXTas;
}

struct MapColour
{
    int red, green, blue;
    TLocation location;
};

// Lookup takes the first exact match; the two grey shades both stand for Queensland.
const MapColour cStateColours[] = {
    {255, 0, 0, lsWA},      {0, 255, 0, lsNT},      {255, 255, 0, lsSA}, {0, 128, 128, lsTAS},
    {128, 128, 128, lsQLD}, {192, 192, 192, lsQLD}, {0, 0, 255, lsNSW},  {255, 0, 255, lsVic},
};

// Black on the region map marks lsXTas.
const MapColour cRegionColours[] = {
    {0, 0, 0, lsXTas},        {128, 0, 0, lsNEXCoast},     {255, 0, 0, lsNECoast},
    {0, 128, 0, lsNCoast},    {128, 128, 0, lsSEXCoast},   {0, 255, 0, lsSCoast},
    {255, 255, 0, lsSECoast}, {0, 0, 128, lsWCentral},     {128, 0, 128, lsSWXCoast},
    {0, 128, 128, lsCentral}, {192, 192, 192, lsNCentral}, {0, 0, 255, lsECentral},
    {255, 0, 255, lsSWCoast},
};

// Map pictures may be slightly off their flat colours; every byte but full intensity is
// rounded down to a multiple of 16.
int quantise(int byte)
{
    // For example, 200 becomes 192 and 135 becomes 128, so a pixel of 130, 130, 130 matches the
    // Queensland grey of 128, 128, 128.
    return byte == 255 ? byte : byte & ~0x0F;
}

template <std::size_t N> TLocation lookUp(const MapColour (&table)[N], int red, int green, int blue)
{
    for (const MapColour& c : table) {
        if (c.red == red && c.green == green && c.blue == blue)
            return c.location;
    }
    // A colour in no table, such as a border or the sea, reads as the whole country.
    return lsAust;
}

} // namespace

void TDefn::initialise(TIniFiler* iniFiler)
{
    FIniFiler = iniFiler;
    // The features that are described by pictures rather than measured or mapped.
    FDiagImageSet = TByteSet{dfXct, dfMedulla, dfProfile, dfCuticle};
}

const TDefn& TDefn::Words()
{
    // Built once, on the first call; it has no settings, so it uses the region map and the
    // location's long name is "Distribution by region".
    static const TDefn defn = [] {
        TDefn d;
        d.initialise(nullptr);
        return d;
    }();
    return defn;
}

bool TDefn::stateMap() const
{
    return FIniFiler && FIniFiler->FLocStateMap;
}

QString TDefn::FeatureToLong(TDiagFeature df) const
{
    // The location's title depends first on the mode, and only outside search mode on the map
    // kind.
    if (df == dfLocation) {
        if (FIniFiler && FIniFiler->FMode == mdSearch)
            return "Origin of the hair sample";
        return stateMap() ? "Distribution by State" : "Distribution by region";
    }
    const FeatureWords* words = featureWords(df);
    if (!words)
        throw EVelloraError(QString("TDefn.FeatureToLong: Failed to find feature %1").arg(int(df)));
    return words->longName;
}

QString TDefn::FeatureToName(TDiagFeature df) const
{
    const FeatureWords* words = featureWords(df);
    if (!words)
        throw EVelloraError(
            QString("TDefn.FeatureToTableName: Cannot find tablename for feature %1").arg(int(df)));
    return words->name;
}

QString TDefn::FeatureToFuzzy(TDiagFeature df) const
{
    const FeatureWords* words = featureWords(df);
    // dfCuticle has no variation field, so asking for its fuzzy name throws, just as an unknown
    // feature does.
    if (!words || !words->fuzzy)
        throw EVelloraError(
            QString("TDefn.FeatureToTableName: Cannot find fuzzyname for feature %1").arg(int(df)));
    return words->fuzzy;
}

QString TDefn::LevelToName(TLevelType level) const
{
    switch (level) {
    case ltSubClass:
        return "SubClass";
    case ltOrder:
        return "Order";
    case ltFamily:
        return "Family";
    case ltSpecies:
        return "Species";
    case ltClass:
        // A class has no table name, so an empty string is returned instead of an error.
        return QString();
    default:
        throw EVelloraError(QString("TDefn.LevelToTableName: Cannot find tableName for feature %1")
                                .arg(int(level)));
    }
}

QString TDefn::LocationToName(TLocation location) const
{
    // lsNone and lsAust are valid on either map, while any other location must belong to the map
    // in use. This also keeps the reserved null entries of cLocationNames from being returned.
    const bool valid = location == lsNone || location == lsAust ||
                       (stateMap() ? onStateMap(location) : onRegionMap(location));
    if (!valid)
        throw EVelloraError(
            QString("TDefn.LocationToName\r\nUnknown location: %1").arg(int(location)));
    return cLocationNames[location];
}

// Names the members from first to last in ascending order, joined by " + ", so {NSW, Victoria}
// reads "New South Wales + Victoria". When none are in range it reads "Unknown", and a member that
// is not on the map in use throws.
QString TDefn::joinLocations(const TByteSet& set, int first, int last) const
{
    QString text;
    for (int member = first; member <= last; ++member) {
        if (!set.contains(member))
            continue;
        if (!text.isEmpty())
            text += " + ";
        text += LocationToName(TLocation(member));
    }
    return text.isEmpty() ? LocationToName(lsNone) : text;
}

QString TDefn::LocationSetToString(int32_t value) const
{
    // 0 means that no location is recorded.
    if (value == 0)
        return LocationToName(lsNone);
    // Found throughout the country, whether stored as the one bit or with every place.
    if (value == 1 || value == LocationEverywhere())
        return LocationToName(lsAust);
    const TByteSet set = DecodeFeatureSet(dfLocation, value);
    // The decoded set holds location ordinals; the state map reads members 0..15 and the region
    // map reads members 16..31.
    return stateMap() ? joinLocations(set, 0, 15) : joinLocations(set, 16, 31);
}

QString TDefn::LocationSetToString(const TLocationSet& set) const
{
    // An empty set and a set holding only lsNone both read "Unknown".
    if (set.isEmpty() || set == TLocationSet{lsNone})
        return LocationToName(lsNone);
    if (set == TLocationSet{lsAust})
        return LocationToName(lsAust);
    // Starting the state range at 2 leaves out lsNone and lsAust when they are mixed with states.
    return stateMap() ? joinLocations(set, 2, 15) : joinLocations(set, 16, 31);
}

TLocation TDefn::ColorToLocation(const QColor& colour) const
{
    // Each channel is quantised before the exact lookup, so pixels slightly off their flat colour
    // still match.
    const int red = quantise(colour.red());
    const int green = quantise(colour.green());
    const int blue = quantise(colour.blue());
    return stateMap() ? lookUp(cStateColours, red, green, blue)
                      : lookUp(cRegionColours, red, green, blue);
}
