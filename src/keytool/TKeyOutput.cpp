#include "TKeyOutput.h"

#include "TUtf8Buffer.h"
#include "core/Common.h"
#include "core/EVelloraError.h"

#include <QJsonDocument>

namespace {
std::string_view bytesOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}
} // namespace

// A line holds no line feed of its own: one in a name would start a false line.
void TKeyOutput::Line(const QString& text)
{
    if (FIsJson)
        return;
    Text(ShowControlChars(text) + QLatin1Char('\n'));
}

void TKeyOutput::Text(const QString& text)
{
    if (FIsJson)
        return;
    if (FText.back().Writer)
        FText.emplace_back();
    QByteArray& lines = FText.back().Lines;
    lines += ShowControlChars(text, true).toUtf8();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        lines += '\n';
}

void TKeyOutput::Lines(TWriter lines)
{
    if (FIsJson)
        return;
    if (FText.back().Writer)
        FText.emplace_back();
    FText.back().Writer = std::move(lines);
}

void TKeyOutput::JsonText(const QString& key, TWriter text)
{
    FJsonText.emplace_back(key, std::move(text));
}

void TKeyOutput::WriteText(TUtf8Buffer& out) const
{
    for (const TPiece& piece : FText) {
        out.Raw(bytesOf(piece.Lines));
        if (piece.Writer)
            piece.Writer(out);
    }
}

// DEL and the C1 controls, which the JSON writer leaves as they are, as escapes; outside strings
// a JSON text is ASCII, so they can only be inside strings.
QByteArray escapedJson(const QByteArray& json)
{
    QByteArray escaped;
    qsizetype from = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto c = uchar(json[i]);
        const bool c1 = c == 0xC2 && i + 1 < json.size() && uchar(json[i + 1]) <= 0x9F &&
                        uchar(json[i + 1]) >= 0x80;
        if (c != 0x7F && !c1)
            continue;
        escaped += QByteArrayView(json).sliced(from, i - from);
        escaped += ControlCharEscape(c1 ? char16_t(uchar(json[++i])) : char16_t(c));
        from = i + 1;
    }
    if (from == 0)
        return json;
    escaped += QByteArrayView(json).sliced(from);
    return escaped;
}

// The object's members given as text follow those of Json(), indented as they are.
void TKeyOutput::WriteJson(TUtf8Buffer& out) const
{
    QByteArray head = escapedJson(QJsonDocument(FJson).toJson(QJsonDocument::Indented));
    if (FJsonText.empty()) {
        out.Raw(bytesOf(head));
        return;
    }
    head.chop(FJson.isEmpty() ? 2 : 3); // "}\n", and the last member's line feed
    out.Raw(bytesOf(head));
    bool first = FJson.isEmpty();
    for (const auto& [key, text] : FJsonText) {
        out.Raw(first ? "    " : ",\n    ");
        first = false;
        out.JsonString(key);
        out.Raw(": ");
        text(out);
    }
    out.Raw("\n}\n");
}

void TKeyOutput::Write(std::FILE* stream) const
{
    // After a failed write nothing more is sent.
    bool written = true;
    TUtf8Buffer out([&](std::string_view bytes) {
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    });
    if (FIsJson)
        WriteJson(out);
    else
        WriteText(out);
    out.Drain();
    if (!written || std::fflush(stream) != 0)
        throw EVelloraError(QStringLiteral("the answer could not be written"));
}

void TKeyOutput::JsonEntry(TUtf8Buffer& out, const QJsonObject& entry)
{
    out.Raw(bytesOf(escapedJson(QJsonDocument(entry).toJson(QJsonDocument::Compact))));
}
