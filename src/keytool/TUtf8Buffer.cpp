#include "TUtf8Buffer.h"

#include "core/Common.h"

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
// a higher one set) when its unit is not printable ASCII: a control character, DEL or beyond
// ASCII; for JSON also when it is a quote or a backslash. A lane from 0xFF80 up may mark its
// neighbour by a carry, which costs nothing: the word is marked anyway.
template <bool Json> uint64_t specialUnits(uint64_t units)
{
    constexpr uint64_t cLanes = 0x0001000100010001;
    constexpr uint64_t cBit7 = 0x80 * cLanes;
    uint64_t special = units & (0xFF80 * cLanes);
    // Adding 1 carries into bit 7 from DEL; adding 0x60 carries into bit 7 from 0x20 up.
    special |= (units + cLanes) & cBit7;
    special |= ~(units + 0x60 * cLanes) & cBit7;
    if constexpr (Json) {
        // Adding 0x7F carries into bit 7 from 1 up, and the lanes equal to the quote or
        // backslash are 0 after the XOR.
        special |= ~((units ^ ('"' * cLanes)) + 0x7F * cLanes) & cBit7;
        special |= ~((units ^ ('\\' * cLanes)) + 0x7F * cLanes) & cBit7;
    }
    return special;
}

// Printable ASCII, as nearly every name is, is narrowed to bytes several units at a time; false,
// with nothing written, when a unit is not, or for a JSON string needs an escape.
template <bool Json> bool TUtf8Buffer::PlainAscii(const QString& text)
{
    const qsizetype size = text.size();
    char* out = Room(size);
    const char16_t* in = QStringView(text).utf16();
    uint64_t special = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time. A unit from 0x8000 up is negative to the signed compares, and so
    // below 0x20 to them: marked with the control characters.
    const __m128i below = _mm_set1_epi16(0x20);
    const __m128i above = _mm_set1_epi16(0x7E);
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

// A control character that an older table holds is shown as its escape, never sent to the
// terminal as it is.
void TUtf8Buffer::Text(const QString& text)
{
    if (PlainAscii<false>(text))
        return;
    Utf8(ShowControlChars(text));
}

void TUtf8Buffer::JsonString(const QString& text)
{
    Raw("\"");
    if (!PlainAscii<true>(text))
        JsonEscaped(text);
    Raw("\"");
}

void TUtf8Buffer::Utf8(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    Raw(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// C1 controls and DEL are escaped too, though JSON allows them as they are: an answer shown on a
// terminal must not steer it.
void TUtf8Buffer::JsonEscaped(const QString& text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool control = IsControlChar(c);
        if (!control && c != u'"' && c != u'\\')
            continue;
        Utf8(QStringView(text).mid(from, i - from));
        const QByteArray escaped = control ? ControlCharEscape(c) : QByteArray(1, '\\') + char(c);
        Raw(std::string_view(escaped.constData(), size_t(escaped.size())));
        from = i + 1;
    }
    Utf8(QStringView(text).mid(from));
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
