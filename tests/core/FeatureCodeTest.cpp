/*
 * Tests the integer codes that pack feature states, locations and level types, and the font style
 * strings. State n of a feature sits at bit n-1, so the states {2, 5} code as 2 + 16 = 18. Each
 * table row is checked in both directions. The tests also check that states beyond a feature's
 * range drop out, and that features without states raise EVelloraError naming their number. A
 * location code is also split into its state half and its region half.
 */
#include "core/FeatureCode.h"
#include "core/EVelloraError.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns the message of the EVelloraError that call throws, or an empty string when it throws
// none; other exception types propagate.
QString errorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EVelloraError& e) {
        return e.message();
    }
    return QString();
}

// Holds every value from first to last inclusive, and is empty when first exceeds last.
TByteSet range(int first, int last)
{
    TByteSet set;
    for (int i = first; i <= last; ++i)
        set.include(i);
    return set;
}

} // namespace

TEST(FeatureSet, EncodesAndDecodesStatesAsBits)
{
    const struct
    {
        TDiagFeature df;
        TByteSet states;
        int32_t coded;
    } cases[] = {
        {dfXct, {2, 5}, 18},
        {dfXct, {}, 0},
        {dfScMargin, {1, 2, 3}, 7},
        {dfMedulla, {12}, 2048},
        {dfLocation, {lsNSW, lsVic}, 6},
        {dfLocation, {lsNECoast}, 65536},
        {dfLocation, {lsXTas}, 268435456},
        {dfLocation, {lsAust, lsWA, lsSECoast}, 1 + 16 + 131072},
        {dfDiameter, {1, 5}, 17},
        {dfLength, {7}, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeFeatureSet(c.df, c.states), c.coded) << c.df << "/" << c.coded;
        EXPECT_EQ(DecodeFeatureSet(c.df, c.coded), c.states) << c.df << "/" << c.coded;
    }
}

// Only the feature's own states count: higher bits and members out of range are dropped.
TEST(FeatureSet, IgnoresStatesBeyondTheFeature)
{
    // 255 sets bits 0 to 7, but only the three scale edge states are kept.
    EXPECT_EQ(DecodeFeatureSet(dfScMargin, 255), (TByteSet{1, 2, 3}));
    EXPECT_EQ(DecodeFeatureSet(dfLocation, -1), range(1, lsXTas));
    // Bit 3 stands for state 4, which the profile lacks, and the sign bit is far beyond it, so
    // nothing decodes.
    EXPECT_EQ(DecodeFeatureSet(dfProfile, int32_t(0x80000008)), TByteSet{});
    // Only state 3 counts: 0 and 200 are out of range, and 4 is beyond the profile's states.
    EXPECT_EQ(EncodeFeatureSet(dfProfile, {0, 3, 4, 200}), 4);
    // State 0 and everything past lsXTas are dropped, leaving states 1 to 29 at bits 0 to 28.
    EXPECT_EQ(EncodeFeatureSet(dfLocation, range(0, 255)), (1 << 29) - 1);
}

// A single value codes as its one bit, as medulla 12 gives 1 << 11 = 2048, or as 0 when it is not
// a state of the feature.
TEST(FeatureSet, EncodesOneStateOrNothing)
{
    const struct
    {
        TDiagFeature df;
        int value;
        int32_t coded;
    } cases[] = {
        {dfMedulla, 12, 2048}, {dfMedulla, 13, 0},     {dfMedulla, 0, 0},
        {dfMedulla, -1, 0},    {dfXct, 1, 1},          {dfHairTip, 6, 32},
        {dfHairTip, 7, 0},     {dfLocation, lsWA, 16}, {dfLocation, lsXTas, 268435456},
        {dfLocation, 30, 0},   {dfDiameter, 5, 16},    {dfDiameter, 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeFeatureInt(c.df, c.value), c.coded) << c.df << "/" << c.value;
}

TEST(FeatureSet, FeaturesWithoutStatesRaise)
{
    // Besides features that have no states, casts to 12 and -1 check values outside the enum.
    for (TDiagFeature df : {dfNone, dfCuticle, TDiagFeature(12), TDiagFeature(-1)}) {
        EXPECT_THROW(DecodeFeatureSet(df, 1), EVelloraError) << df;
        EXPECT_THROW(EncodeFeatureSet(df, {1}), EVelloraError) << df;
        EXPECT_THROW(EncodeFeatureInt(df, 1), EVelloraError) << df;
    }
    // The message starts with the function's name and ends with the feature's number.
    EXPECT_EQ(errorText([] { DecodeFeatureSet(dfCuticle, 0); }),
              ".DecodeFeatureSet: Cannot decode feature 11");
    EXPECT_EQ(errorText([] { EncodeFeatureInt(dfNone, 0); }),
              ".EncodeFeatureInt: Cannot encode feature 0");
    EXPECT_EQ(errorText([] { EncodeFeatureSet(TDiagFeature(12), {}); }),
              ".EncodeFeatureSet: Cannot encode feature 12");
}

// Bits 0 to 15 form the state part and bits 16 to 31 the region part. Bit 0, the whole country,
// stays in the region part only when no region bit is set, so 1 | 65536 gives regions 65536.
TEST(FeatureSet, LocationSplitsIntoStatesAndRegionsButTheWholeCountryStandsOnBoth)
{
    const struct
    {
        int32_t coded;
        int32_t states;
        int32_t regions;
    } cases[] = {
        {1, 1, 1},
        {0, 0, 0},
        {2 | 4, 6, 0},
        {1 | 65536, 1, 65536},
        {128 | 268435456, 128, 268435456},
        {int32_t(0xFFFFFFFFu), 0xFFFF, int32_t(0xFFFF0000u)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocationStatePart(c.coded), c.states) << c.coded;
        EXPECT_EQ(LocationRegionPart(c.coded), c.regions) << c.coded;
    }
}

// Only ltOrder (4) and ltFamily (8) are coded. Subclass, species and class are always added on
// decode and ignored on encode, as is ltNone.
TEST(TypeSet, OnlyOrdersAndFamiliesAreOptional)
{
    const TLevelTypeSet always{ltSubClass, ltSpecies, ltClass};
    EXPECT_EQ(EncodeTypeSet({ltSubClass, ltOrder, ltSpecies}), 4);
    EXPECT_EQ(EncodeTypeSet({ltFamily, ltNone}), 8);
    EXPECT_EQ(EncodeTypeSet(always), 0);
    EXPECT_EQ(DecodeTypeSet(4), always + TLevelTypeSet{ltOrder});
    EXPECT_EQ(DecodeTypeSet(0), always);
    EXPECT_EQ(DecodeTypeSet(12),
              (TLevelTypeSet{ltSubClass, ltOrder, ltFamily, ltSpecies, ltClass}));
    // Every bit except 4 and 8 is ignored, so this still decodes to the fixed levels alone.
    EXPECT_EQ(DecodeTypeSet(-1 & ~12), always);
    for (int value : {0, 4, 8, 12})
        EXPECT_EQ(EncodeTypeSet(DecodeTypeSet(value)), value);
}

TEST(FontStyle, EncodesInFixedOrderAndDecodesAnyDigit)
{
    QFont font("Arial", 8);
    font.setBold(true);
    font.setUnderline(true);
    // Each set style writes its digit into a fixed slot, and a plain font gives an empty string.
    EXPECT_EQ(EncodeStyle(font), " 0  2 ");
    EXPECT_EQ(EncodeStyle(QFont("Arial", 8)), "");

    for (int style = 0; style < 16; ++style) {
        QFont styled("Arial", 8);
        styled.setBold(style & 1);
        styled.setItalic(style & 2);
        styled.setUnderline(style & 4);
        styled.setStrikeOut(style & 8);
        QFont decoded("Arial", 8);
        // The target starts with italic opposite to the source, so decoding must clear styles as
        // well as set them.
        decoded.setItalic(!(style & 2));
        DecodeStyle(EncodeStyle(styled), decoded);
        EXPECT_EQ(EncodeStyle(decoded), EncodeStyle(styled)) << style;
    }

    QFont decoded("Arial", 8);
    decoded.setItalic(true);
    // Digits 0 to 3 mean bold, italic, underline and strike-out; italic is absent here, so it is
    // cleared.
    DecodeStyle("023", decoded);
    EXPECT_TRUE(decoded.bold());
    EXPECT_FALSE(decoded.italic());
    EXPECT_TRUE(decoded.underline());
    EXPECT_TRUE(decoded.strikeOut());
    // Text with none of the digits clears all four styles.
    DecodeStyle("bold x", decoded);
    EXPECT_EQ(EncodeStyle(decoded), "");
}

TEST(FontStyle, FontsAreEqualOnlyWithSameNameSizeColourAndStyle)
{
    const QFont base("Arial", 8);
    const QColor black(Qt::black);
    // Colours compare by value, so black built from components matches Qt::black.
    EXPECT_TRUE(FontEqual(base, black, QFont("Arial", 8), QColor(0, 0, 0)));
    // Family names are compared with case.
    EXPECT_FALSE(FontEqual(base, black, QFont("arial", 8), black));
    EXPECT_FALSE(FontEqual(base, black, QFont("Arial", 9), black));
    EXPECT_FALSE(FontEqual(base, black, base, QColor(Qt::blue)));
    QFont italic = base;
    italic.setItalic(true);
    EXPECT_FALSE(FontEqual(base, black, italic, black));
}
