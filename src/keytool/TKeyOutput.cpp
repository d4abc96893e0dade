#include "TKeyOutput.h"

#include "core/EVelloraError.h"

#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

void TKeyOutput::Line(const QString& text)
{
    if (FIsJson)
        return;
    QByteArray& last = FText.last();
    AppendUtf8(last, text);
    last += '\n';
}

void TKeyOutput::Text(const QString& text)
{
    if (FIsJson)
        return;
    QByteArray& last = FText.last();
    AppendUtf8(last, text);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        last += '\n';
}

void TKeyOutput::Utf8Lines(const QByteArray& lines)
{
    if (FIsJson)
        return;
    FText << lines << QByteArray();
}

void TKeyOutput::JsonText(const QString& key, const QByteArray& text)
{
    FJsonText.append({key, text});
}

void TKeyOutput::AppendRaw(QByteArray& json, std::string_view bytes)
{
    const qsizetype at = json.size();
    json.resize(at + qsizetype(bytes.size()));
    std::memcpy(json.data() + at, bytes.data(), bytes.size());
}

// Plain ASCII, as nearly every name is, is copied byte by byte into the space made for it, as
// long as plain(c) holds for each of its characters; false, and bytes as it was, when not.
template <typename Plain>
bool TKeyOutput::AppendPlain(QByteArray& bytes, const QString& text, Plain plain)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 || !plain(c.unicode())) {
            bytes.truncate(at);
            return false;
        }
        *out++ = char(c.unicode());
    }
    return true;
}

void TKeyOutput::AppendJsonString(QByteArray& json, const QString& text)
{
    const auto unescaped = [](char16_t c) { return c >= 0x20 && c != u'"' && c != u'\\'; };
    json += '"';
    if (!AppendPlain(json, text, unescaped)) {
        json.chop(1);
        AppendEscaped(json, text);
        return;
    }
    json += '"';
}

void TKeyOutput::AppendUtf8(QByteArray& bytes, const QString& text)
{
    if (!AppendPlain(bytes, text, [](char16_t) { return true; }))
        bytes += text.toUtf8();
}

void TKeyOutput::AppendEscaped(QByteArray& json, const QString& text)
{
    json += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            json += '\\';
        if (uchar(c) < 0x20)
            json += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            json += c;
    }
    json += '"';
}

void TKeyOutput::AppendJsonNumber(QByteArray& json, int number)
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    AppendRaw(json, std::string_view(digits, size_t(end - digits)));
}

// The object's members given as text follow those of Json(), indented as they are. The pieces
// share the texts rather than copy them into one block.
QList<QByteArray> TKeyOutput::JsonPieces() const
{
    QByteArray head = QJsonDocument(FJson).toJson(QJsonDocument::Indented);
    if (FJsonText.isEmpty())
        return {head};
    head.chop(FJson.isEmpty() ? 2 : 3); // "}\n", and the last member's line feed
    QList<QByteArray> pieces{head};
    bool first = FJson.isEmpty();
    for (const auto& [key, text] : FJsonText) {
        QByteArray name = first ? "    " : ",\n    ";
        first = false;
        AppendJsonString(name, key);
        pieces << name + ": " << text;
    }
    pieces << "\n}\n";
    return pieces;
}

void TKeyOutput::Write(std::FILE* stream) const
{
    const QList<QByteArray> pieces = FIsJson ? JsonPieces() : FText;
    const bool written =
        std::all_of(pieces.begin(), pieces.end(),
                    [&](const QByteArray& piece) {
                        return std::fwrite(piece.constData(), 1, size_t(piece.size()), stream) ==
                               size_t(piece.size());
                    }) &&
        std::fflush(stream) == 0;
    if (!written)
        throw EVelloraError(QStringLiteral("the answer could not be written"));
}
