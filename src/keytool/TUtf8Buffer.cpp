#include "TUtf8Buffer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {
// Large enough that sending it on costs little per entry, small enough to stay in the cache.
constexpr qsizetype cChunk = 64 * 1024;
} // namespace

char* TUtf8Buffer::Room(qsizetype bytes)
{
    if (FSize + bytes > FBytes.size())
        FBytes.resize(std::max(FSize + bytes, 2 * FBytes.size()));
    return FBytes.data() + FSize;
}

void TUtf8Buffer::Raw(std::string_view bytes)
{
    std::memcpy(Room(qsizetype(bytes.size())), bytes.data(), bytes.size());
    FSize += qsizetype(bytes.size());
}

// Plain ASCII, as nearly every name is, is copied unit by unit: every unit is written before it
// is looked at, so that the copy needs no branch. False, with nothing written, when a unit is not
// ASCII or, for a JSON string, needs an escape.
template <bool Json> bool TUtf8Buffer::PlainAscii(const QString& text)
{
    const qsizetype size = text.size();
    char* out = Room(size);
    const char16_t* in = QStringView(text).utf16();
    bool special = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        out[i] = char(c);
        special |= c >= 0x80;
        if constexpr (Json)
            special |= (c < 0x20) | (c == u'"') | (c == u'\\');
    }
    if (special)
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
    return std::exchange(FBytes, QByteArray());
}
