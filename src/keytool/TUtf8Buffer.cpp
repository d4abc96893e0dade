#include "TUtf8Buffer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Large enough that sending it on costs little per entry, small enough to stay in the cache.
constexpr qsizetype cChunk = 64 * 1024;
} // namespace

void TUtf8Buffer::Grow(qsizetype bytes)
{
    FBytes.resize(std::max(FSize + bytes, 2 * FBytes.size()));
    FData = FBytes.data();
}

// Four UTF-16 units at a time, one in each 16-bit lane of a word. A lane is marked (its bit 7 or
// a higher one set) when its unit is not ASCII, and for JSON also when it is a control character,
// a quote or a backslash. A lane that is not ASCII may mark its neighbour by a carry, which costs
// nothing: the word is marked anyway.
template <bool Json> uint64_t specialUnits(uint64_t units)
{
    constexpr uint64_t cLanes = 0x0001000100010001;
    constexpr uint64_t cBit7 = 0x80 * cLanes;
    uint64_t special = units & (0xFF80 * cLanes);
    if constexpr (Json) {
        // Adding 0x60 carries into bit 7 from 0x20 up; adding 0x7F from 1 up, and the lanes
        // equal to the quote or backslash are 0 after the XOR.
        special |= ~(units + 0x60 * cLanes) & cBit7;
        special |= ~((units ^ ('"' * cLanes)) + 0x7F * cLanes) & cBit7;
        special |= ~((units ^ ('\\' * cLanes)) + 0x7F * cLanes) & cBit7;
    }
    return special;
}

// Plain ASCII, as nearly every name is, is narrowed to bytes several units at a time; false, with
// nothing written, when a unit is not ASCII or, for a JSON string, needs an escape.
template <bool Json> bool TUtf8Buffer::PlainAscii(const QString& text)
{
    const qsizetype size = text.size();
    char* out = Room(size);
    const char16_t* in = QStringView(text).utf16();
    uint64_t special = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time. A unit from 0x8000 up is negative to the signed compares, and so
    // below 0x20 to them: marked with the rest that are not ASCII.
    const __m128i below = _mm_set1_epi16(Json ? 0x20 : 0);
    const __m128i above = _mm_set1_epi16(0x7F);
    const __m128i quote = _mm_set1_epi16(Json ? '"' : -1);
    const __m128i backslash = _mm_set1_epi16(Json ? '\\' : -1);
    __m128i marked = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        marked = _mm_or_si128(marked, _mm_cmplt_epi16(units, below));
        marked = _mm_or_si128(marked, _mm_cmpgt_epi16(units, above));
        marked = _mm_or_si128(marked, _mm_cmpeq_epi16(units, quote));
        marked = _mm_or_si128(marked, _mm_cmpeq_epi16(units, backslash));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
    }
    special = uint64_t(_mm_movemask_epi8(marked));
#endif
    for (; i + 4 <= size; i += 4) {
        uint64_t units = 0;
        std::memcpy(&units, in + i, sizeof units);
        special |= specialUnits<Json>(units);
        // The low bytes of the four lanes side by side; the high bytes are 0 in ASCII.
        const uint64_t pairs = units | (units >> 8);
        const auto bytes = uint32_t((pairs & 0xFFFF) | ((pairs >> 16) & 0xFFFF0000));
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
    for (; i < size; ++i) {
        // One unit in the lowest lane; the empty lanes above it are ignored.
        special |= specialUnits<Json>(in[i]) & 0xFFFF;
        out[i] = char(in[i]);
    }
    if (special != 0)
        return false;
    FSize += size;
    return true;
}

void TUtf8Buffer::Text(const QString& text)
{
    if (PlainAscii<false>(text))
        return;
    const QByteArray utf8 = text.toUtf8();
    Raw(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void TUtf8Buffer::JsonString(const QString& text)
{
    Raw("\"");
    if (!PlainAscii<true>(text))
        JsonEscaped(text);
    Raw("\"");
}

void TUtf8Buffer::JsonEscaped(const QString& text)
{
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            Raw("\\");
        if (uchar(c) >= 0x20) {
            Raw(std::string_view(&c, 1));
            continue;
        }
        const char hex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', hex[uchar(c) >> 4], hex[uchar(c) & 0xF]};
        Raw(std::string_view(escaped, sizeof escaped));
    }
}

void TUtf8Buffer::Number(int number)
{
    constexpr qsizetype cDigits = 12; // "-2147483648"
    char* out = Room(cDigits);
    FSize += std::to_chars(out, out + cDigits, number).ptr - out;
}

void TUtf8Buffer::EntryDone()
{
    if (FDrain && FSize >= cChunk)
        Drain();
}

void TUtf8Buffer::Drain()
{
    if (!FDrain || FSize == 0)
        return;
    FDrain(std::string_view(FBytes.constData(), size_t(FSize)));
    FSize = 0;
}

QByteArray TUtf8Buffer::Take()
{
    FBytes.truncate(FSize);
    FSize = 0;
    FData = nullptr;
    return std::exchange(FBytes, QByteArray());
}
