/*
 * Converts single bytes of code page 1252 to UTF-16 and back. Bytes outside 0x80 to 0x9F map to
 * the code point of the same value. Inside that range the table gives the character, and the
 * reverse direction searches the same table linearly.
 */
#include "TCodePage1252.h"

#include <algorithm>
#include <iterator>

namespace {

// 0x80 to 0x9F; U+FFFD marks the five bytes that stand for nothing.
const char16_t cHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

} // namespace

char16_t TCodePage1252::ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? cHigh[byte - 0x80] : char16_t(byte);
}

int TCodePage1252::FromUnicode(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    // U+FFFD fills the table's unused entries; without this check it would map back to the first
    // of them.
    if (character == 0xFFFD)
        return -1;
    const auto* found = std::find(std::begin(cHigh), std::end(cHigh), character);
    // The entry's index plus 0x80 is the byte.
    return found == std::end(cHigh) ? -1 : int(0x80 + (found - std::begin(cHigh)));
}
