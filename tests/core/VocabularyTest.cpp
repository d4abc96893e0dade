/*
 * Pins the bit layouts of small packed value types. TPackedInt keeps a 16-bit id in the low half
 * and the level above it. TTwainInt packs number, feature and sample into successive bytes.
 * TByteSet holds codes limited to 0..255.
 */
#include "core/Vocabulary.h"

#include <gtest/gtest.h>

TEST(PackedInt, PacksLevelAndKeepsOnlyLow16BitsOfId)
{
    const struct
    {
        int level;
        int id;
        int packed;
    } cases[] = {
        {ltSpecies, 37, 262181},
        {ltSpecies, 70000, 4 * 65536 + 4464},
        {ltFamily, 65535, 3 * 65536 + 65535},
        {ltNone, 0, 0},
    };
    for (const auto& c : cases) {
        // The id is masked before packing, so 70000 becomes 70000 - 65536 = 4464, and 262181 is 4
        // * 65536 + 37 for the species level.
        const TPackedInt p{uint16_t(c.id & 0xFFFF), uint16_t(c.level)};
        EXPECT_EQ(p.toInt(), c.packed) << c.level << "/" << c.id;
        const TPackedInt back = TPackedInt::fromInt(c.packed);
        EXPECT_EQ(back.high, c.level);
        EXPECT_EQ(back.low, c.id & 0xFFFF);
    }
}

TEST(PackedInt, UnpackingTakesLevelFromBits16To23Only)
{
    // The top byte 0x7F is ignored; only 0x04 from bits 16 to 23 becomes the level and 0x0025 = 37
    // the id.
    const TPackedInt p = TPackedInt::fromInt(int32_t(0x7F040025));
    EXPECT_EQ(p.high, ltSpecies);
    EXPECT_EQ(p.low, 37);
}

TEST(TwainInt, RoundTripsSampleFeatureAndNumber)
{
    const TTwainInt t{3, uint8_t(dfMedulla), 12};
    EXPECT_EQ(t.toInt(), 3 + 2 * 256 + 12 * 65536);
    const TTwainInt back = TTwainInt::fromInt(t.toInt());
    EXPECT_EQ(back.num, 3);
    EXPECT_EQ(back.df, dfMedulla);
    EXPECT_EQ(back.sample, 12);
}

TEST(ByteSet, MembershipOfUpdateCodes)
{
    const TByteSet set{cUpdateTree, cOptSearch};
    EXPECT_TRUE(set.contains(cOptSearch));
    EXPECT_FALSE(set.contains(cOptExactMatch));
    EXPECT_TRUE(TByteSet{}.isEmpty());
    for (int code : {cOptAutoSave, cUpdateTree, cOptSearch, cOptStdFont})
        EXPECT_FALSE(TByteSet{}.contains(code));
}

TEST(ByteSet, IgnoresMembersOutsideItsRange)
{
    // -1 and 256 fall outside 0..255 and are dropped, leaving 255 and 0, so the count is 2.
    TByteSet set{-1, 256, 255, 0};
    EXPECT_EQ(set.count(), 2);
    EXPECT_TRUE(set.contains(255));
    EXPECT_FALSE(set.contains(256));
    set.exclude(255);
    EXPECT_EQ(set, TByteSet{0});
}
