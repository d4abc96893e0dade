/*
 * Codes diagnostic feature states as 32-bit masks, state n at bit n-1, and back, with
 * LastFeatureState giving how many states a feature has; a feature without states raises. Location
 * codes keep states in the low half and regions in the high half; small helpers code level-type
 * sets and font styles.
 */
#include "FeatureCode.h"

#include "EVelloraError.h"

namespace {

int32_t stateBit(int state)
{
    // Shifting in unsigned keeps state 32 from overflowing into the sign bit: state 1 gives 1,
    // state 3 gives 4.
    return int32_t(uint32_t(1) << (state - 1));
}

// The features whose values are coded as state sets; the others raise with the given text.
int checkedLastState(TDiagFeature df, const char* routine, const char* verb)
{
    const int last = LastFeatureState(df);
    // The message reads like ".DecodeFeatureSet: Cannot decode feature 7", naming the feature by
    // its number.
    if (last == 0)
        throw EVelloraError(QString(".%1: Cannot %2 feature %3").arg(routine, verb).arg(int(df)));
    return last;
}

} // namespace

int LastFeatureState(TDiagFeature df)
{
    switch (df) {
    case dfXct:
        return cNumXct - 1;
    case dfMedulla:
        return cNumMed - 1;
    case dfScPattern:
        return cNumScPat - 1;
    case dfScDistance:
        return cNumScDist - 1;
    case dfScMargin:
        return cNumScMarg - 1;
    case dfDiameter:
        return cNumDiam - 1;
    case dfLength:
        return cNumLen - 1;
    case dfHairTip:
        return cNumHairTip - 1;
    case dfProfile:
        return cNumProf - 1;
    case dfLocation:
        return lsXTas;
    default:
        return 0;
    }
}

TByteSet DecodeFeatureSet(TDiagFeature df, int32_t value)
{
    const int last = checkedLastState(df, "DecodeFeatureSet", "decode");
    TByteSet set;
    for (int i = 1; i <= last; ++i) {
        if ((value & stateBit(i)) == stateBit(i))
            set.include(i);
    }
    return set;
}

int32_t EncodeFeatureSet(TDiagFeature df, const TByteSet& set)
{
    const int last = checkedLastState(df, "EncodeFeatureSet", "encode");
    int32_t result = 0;
    for (int i = 1; i <= last; ++i) {
        if (set.contains(i))
            result |= stateBit(i);
    }
    return result;
}

int32_t EncodeFeatureInt(TDiagFeature df, int value)
{
    const int last = checkedLastState(df, "EncodeFeatureInt", "encode");
    // An out-of-range value, 0 included, codes as no state rather than raising.
    return value >= 1 && value <= last ? stateBit(value) : 0;
}

int32_t LocationStatePart(int32_t coded)
{
    // A coded value of exactly 1 is returned whole by both parts instead of being split.
    return coded == 1 ? 1 : int32_t(uint32_t(coded) & 0x0000FFFFu);
}

int32_t LocationRegionPart(int32_t coded)
{
    return coded == 1 ? 1 : int32_t(uint32_t(coded) & 0xFFFF0000u);
}

int32_t LocationEverywhere()
{
    int32_t coded = stateBit(lsAust);
    // Only lsAust and the ranges lsNSW..lsTAS and lsNECoast..lsXTas are set; any state between
    // lsTAS and lsNECoast stays clear.
    for (int place = lsNSW; place <= lsTAS; ++place)
        coded |= stateBit(place);
    for (int place = lsNECoast; place <= lsXTas; ++place)
        coded |= stateBit(place);
    return coded;
}

int32_t StoredLocation(int32_t coded)
{
    return (coded & stateBit(lsAust)) != 0 ? LocationEverywhere() : coded;
}

int EncodeTypeSet(const TLevelTypeSet& set)
{
    // Only order and family are stored, as bits 4 and 8; DecodeTypeSet always adds subclass,
    // species and class, so 12 decodes to all five levels.
    return (set.contains(ltOrder) ? 4 : 0) | (set.contains(ltFamily) ? 8 : 0);
}

TLevelTypeSet DecodeTypeSet(int value)
{
    TLevelTypeSet set{ltSubClass, ltSpecies, ltClass};
    if ((value & 4) == 4)
        set.include(ltOrder);
    if ((value & 8) == 8)
        set.include(ltFamily);
    return set;
}

QString EncodeStyle(const QFont& font)
{
    QString text;
    // Each style is a digit padded by spaces, so bold italic gives " 0  1 "; DecodeStyle only
    // tests which digits appear.
    if (font.bold())
        text += " 0 ";
    if (font.italic())
        text += " 1 ";
    if (font.underline())
        text += " 2 ";
    if (font.strikeOut())
        text += " 3 ";
    return text;
}

void DecodeStyle(const QString& text, QFont& font)
{
    font.setBold(text.contains(u'0'));
    font.setItalic(text.contains(u'1'));
    font.setUnderline(text.contains(u'2'));
    font.setStrikeOut(text.contains(u'3'));
}

bool FontEqual(const QFont& font1, const QColor& color1, const QFont& font2, const QColor& color2)
{
    // Only family, both size measures, colour and the four style flags are compared.
    return font1.family() == font2.family() && font1.pointSizeF() == font2.pointSizeF() &&
           font1.pixelSize() == font2.pixelSize() && color1 == color2 &&
           EncodeStyle(font1) == EncodeStyle(font2);
}
