/*
 * Tests how TDefn names features, level tables and locations, how it reads location codes and sets
 * as text, and how it maps map colours to locations. The Defn fixture initialises a TIniFiler with
 * no file and a TDefn over it. Cases switch the ini's mode and FLocStateMap between calls, so the
 * location names and colours in effect depend on which map is set at that moment. Unknown codes
 * must raise EVelloraError with the code's number in the message.
 */
#include "core/TDefn.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "settings/TIniFiler.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class Defn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FIni.initialise(nullptr);
        FDefn.initialise(&FIni);
    }
    // True selects the state map and false the region map; later location lookups read this flag.
    void useStateMap(bool stateMap) { FIni.FLocStateMap = stateMap; }

    // Returns the EVelloraError message thrown by call, or an empty string if nothing is thrown.
    QString errorText(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EVelloraError& e) {
            return e.message();
        }
        return QString();
    }

    TIniFiler FIni;
    TDefn FDefn;
};

} // namespace

// A null long name skips that check, since the location's long name depends on mode and map. A
// null fuzzy name means FeatureToFuzzy must throw.
TEST_F(Defn, NamesEveryFeature)
{
    const struct
    {
        TDiagFeature df;
        const char* longName;
        const char* name;
        const char* fuzzy;
    } cases[] = {
        {dfXct, "Cross-section", "xct", "fuzxct"},
        {dfMedulla, "Medulla", "Medulla", "fuzMedulla"},
        {dfScPattern, "Scale pattern", "ScPattern", "fuzScPattern"},
        {dfScDistance, "Scale separation", "ScDistance", "fuzScDistance"},
        {dfScMargin, "Scale edges", "ScMargin", "fuzScMargin"},
        {dfDiameter, "Maximum diameter", "Diameter", "fuzDiameter"},
        {dfLength, "Maximum length", "Length", "fuzLength"},
        {dfHairTip, "Hair tip", "Hairtip", "fuzHairtip"},
        {dfProfile, "Profile", "Profile", "fuzProfile"},
        {dfLocation, nullptr, "Location", "fuzLocation"},
        {dfCuticle, "Cuticle", "Cuticle", nullptr},
    };
    for (const auto& c : cases) {
        if (c.longName) {
            EXPECT_EQ(FDefn.FeatureToLong(c.df), c.longName);
        }
        EXPECT_EQ(FDefn.FeatureToName(c.df), c.name);
        if (c.fuzzy) {
            EXPECT_EQ(FDefn.FeatureToFuzzy(c.df), c.fuzzy);
        } else {
            EXPECT_THROW(FDefn.FeatureToFuzzy(c.df), EVelloraError);
        }
    }
    EXPECT_EQ(FDefn.FDiagImageSet, (TByteSet{dfXct, dfMedulla, dfProfile, dfCuticle}));
}

// In search mode the name ignores the map; the other modes rows name the distribution after the
// map in use.
TEST_F(Defn, LocationFeatureIsNamedByModeAndMap)
{
    const struct
    {
        TMode mode;
        bool stateMap;
        const char* name;
    } cases[] = {
        {mdSearch, true, "Origin of the hair sample"},
        {mdSearch, false, "Origin of the hair sample"},
        {mdLook, true, "Distribution by State"},
        {mdLook, false, "Distribution by region"},
        {mdLearn, true, "Distribution by State"},
    };
    for (const auto& c : cases) {
        FIni.FMode = c.mode;
        useStateMap(c.stateMap);
        EXPECT_EQ(FDefn.FeatureToLong(dfLocation), c.name);
    }
}

TEST_F(Defn, UnknownCodesRaiseWithTheirNumber)
{
    for (TDiagFeature df : {dfNone, TDiagFeature(12)}) {
        EXPECT_THROW(FDefn.FeatureToLong(df), EVelloraError);
        EXPECT_THROW(FDefn.FeatureToName(df), EVelloraError);
        EXPECT_THROW(FDefn.FeatureToFuzzy(df), EVelloraError);
    }
    // 6 lies outside the level codes.
    EXPECT_THROW(FDefn.LevelToName(TLevelType(6)), EVelloraError);

    EXPECT_EQ(errorText([&] { FDefn.FeatureToLong(dfNone); }),
              "TDefn.FeatureToLong: Failed to find feature 0");
    EXPECT_EQ(errorText([&] { FDefn.FeatureToName(TDiagFeature(12)); }),
              "TDefn.FeatureToTableName: Cannot find tablename for feature 12");
    EXPECT_EQ(errorText([&] { FDefn.FeatureToFuzzy(dfCuticle); }),
              "TDefn.FeatureToTableName: Cannot find fuzzyname for feature 11");
    EXPECT_EQ(errorText([&] { FDefn.LevelToName(ltNone); }),
              "TDefn.LevelToTableName: Cannot find tableName for feature 0");
    // NSW exists only on the state map, so the region map rejects it; this message separates its
    // parts with CR LF.
    useStateMap(false);
    EXPECT_EQ(errorText([&] { FDefn.LocationToName(lsNSW); }),
              "TDefn.LocationToName\r\nUnknown location: 2");
}

TEST_F(Defn, NamesLevelTables)
{
    EXPECT_EQ(FDefn.LevelToName(ltSubClass), "SubClass");
    EXPECT_EQ(FDefn.LevelToName(ltOrder), "Order");
    EXPECT_EQ(FDefn.LevelToName(ltFamily), "Family");
    EXPECT_EQ(FDefn.LevelToName(ltSpecies), "Species");
    // The class level has an empty table name rather than raising.
    EXPECT_EQ(FDefn.LevelToName(ltClass), "");
}

// Each location is named only on its own map; reserved members on neither.
TEST_F(Defn, NamesLocationsOfTheMapInUse)
{
    const struct
    {
        TLocation location;
        const char* name;
        bool onState;
        bool onRegion;
    } cases[] = {
        {lsNone, "Unknown", true, true},
        {lsAust, "Australia wide", true, true},
        {lsNSW, "New South Wales", true, false},
        {lsVic, "Victoria", true, false},
        {lsSA, "South Australia", true, false},
        {lsWA, "Western Australia", true, false},
        {lsNT, "Northern Territory", true, false},
        {lsQLD, "Queensland", true, false},
        {lsTAS, "Tasmania", true, false},
        {lsRes1, nullptr, false, false},
        {lsRes8, nullptr, false, false},
        {lsNECoast, "North east coast", false, true},
        {lsSECoast, "South east coast", false, true},
        {lsSCoast, "South coast", false, true},
        {lsNEXCoast, "North east escarpment", false, true},
        {lsSEXCoast, "South east escarpment", false, true},
        {lsECentral, "East central", false, true},
        {lsCentral, "Central", false, true},
        {lsWCentral, "West central", false, true},
        {lsSWCoast, "South west coast", false, true},
        {lsSWXCoast, "South west", false, true},
        {lsNCentral, "North central", false, true},
        {lsNCoast, "North coast", false, true},
        {lsXTas, "Tasmania", false, true},
        {TLocation(30), nullptr, false, false},
        {TLocation(-1), nullptr, false, false},
    };
    // Every location runs under both maps, so each must name on its own map and throw on the
    // other.
    for (bool stateMap : {true, false}) {
        useStateMap(stateMap);
        for (const auto& c : cases) {
            if (stateMap ? c.onState : c.onRegion) {
                EXPECT_EQ(FDefn.LocationToName(c.location), c.name);
            } else {
                EXPECT_THROW(FDefn.LocationToName(c.location), EVelloraError)
                    << c.location << " state map " << stateMap;
            }
        }
    }
}

// A coded value is read through the half for the map in use, so state bits give Unknown on the
// region map and the reverse. With region bits present, bit 0 drops from the region half, so 1 +
// 65536 reads as the coast alone. On the state map it stays, giving Australia wide + Western
// Australia.
TEST_F(Defn, CodedLocationReadsAsNamesOfTheMapInUse)
{
    const struct
    {
        int32_t value;
        bool stateMap;
        const char* text;
    } cases[] = {
        {0, true, "Unknown"},
        {0, false, "Unknown"},
        {1, true, "Australia wide"},
        {1, false, "Australia wide"},
        {6, true, "New South Wales + Victoria"},
        {6, false, "Unknown"},
        {65536 + 131072, false, "North east coast + South east coast"},
        {65536 + 131072, true, "Unknown"},
        {1 + 16, true, "Australia wide + Western Australia"},
        {1 + 65536, false, "North east coast"},
        {2 + 268435456, true, "New South Wales"},
        {2 + 268435456, false, "Tasmania"},
        {1 << 15, true, "Unknown"},
    };
    for (const auto& c : cases) {
        useStateMap(c.stateMap);
        EXPECT_EQ(FDefn.LocationSetToString(c.value), c.text) << c.value << "/" << c.stateMap;
    }
    // Reserved bits inside the walked range have no name.
    useStateMap(true);
    EXPECT_THROW(FDefn.LocationSetToString(2 + 256), EVelloraError);
    useStateMap(false);
    EXPECT_THROW(FDefn.LocationSetToString(int32_t(1) << 15), EVelloraError);
}

// A set drops the whole country whenever another named member is present, even on the state map,
// so {lsAust, lsWA} reads as Western Australia. Names follow state order, not the order listed.
TEST_F(Defn, LocationSetReadsAsNamesWithoutTheWholeCountry)
{
    const struct
    {
        TLocationSet set;
        bool stateMap;
        const char* text;
    } cases[] = {
        {{}, true, "Unknown"},
        {{lsNone}, false, "Unknown"},
        {{lsAust}, true, "Australia wide"},
        {{lsAust}, false, "Australia wide"},
        {{lsWA, lsNECoast}, true, "Western Australia"},
        {{lsWA, lsNECoast}, false, "North east coast"},
        {{lsAust, lsWA}, true, "Western Australia"},
        {{lsAust, lsNone}, true, "Unknown"},
        {{lsNSW, lsTAS, lsQLD}, true, "New South Wales + Queensland + Tasmania"},
        {{lsNCoast, lsXTas}, false, "North coast + Tasmania"},
    };
    for (const auto& c : cases) {
        useStateMap(c.stateMap);
        EXPECT_EQ(FDefn.LocationSetToString(c.set), c.text) << c.stateMap;
    }
    useStateMap(true);
    // A reserved member in the set raises instead of being skipped.
    EXPECT_THROW(FDefn.LocationSetToString(TLocationSet{lsWA, lsRes3}), EVelloraError);
}

// Nearby colours can land on the same location: greys 200 and 128 both give Queensland on the
// state map. Red 254 misses the region map's pure red and falls to the whole country, as white and
// black do.
TEST_F(Defn, MapColoursAreQuantisedThenLookedUp)
{
    const struct
    {
        int red, green, blue;
        bool stateMap;
        TLocation location;
    } cases[] = {
        {130, 5, 0, false, lsNEXCoast},
        {254, 0, 0, false, lsAust},
        {255, 255, 255, false, lsAust},
        {255, 255, 255, true, lsAust},
        {255, 0, 0, true, lsWA},
        {255, 0, 0, false, lsNECoast},
        {200, 200, 200, true, lsQLD},
        {128, 128, 128, true, lsQLD},
        {15, 15, 15, false, lsXTas},
        {0, 0, 0, true, lsAust},
        {0, 0, 255, true, lsNSW},
        {0, 0, 255, false, lsECentral},
        {0, 143, 143, true, lsTAS},
        {0, 128, 128, false, lsCentral},
        {255, 0, 255, true, lsVic},
        {255, 0, 255, false, lsSWCoast},
        {0, 255, 0, true, lsNT},
        {0, 255, 0, false, lsSCoast},
        {255, 255, 0, true, lsSA},
        {255, 255, 0, false, lsSECoast},
        {0, 128, 0, false, lsNCoast},
        {128, 128, 0, false, lsSEXCoast},
        {0, 0, 128, false, lsWCentral},
        {128, 0, 128, false, lsSWXCoast},
        {192, 192, 192, false, lsNCentral},
    };
    for (const auto& c : cases) {
        useStateMap(c.stateMap);
        EXPECT_EQ(FDefn.ColorToLocation(QColor(c.red, c.green, c.blue)), c.location)
            << c.red << "," << c.green << "," << c.blue << " state map " << c.stateMap;
    }
}
