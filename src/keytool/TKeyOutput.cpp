#include "TKeyOutput.h"

#include "TUtf8Buffer.h"
#include "core/EVelloraError.h"

#include <QJsonDocument>

namespace {
std::string_view bytesOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}
} // namespace

void TKeyOutput::Line(const QString& text)
{
    if (FIsJson)
        return;
    Text(text + QLatin1Char('\n'));
}

void TKeyOutput::Text(const QString& text)
{
    if (FIsJson)
        return;
    if (FText.back().Writer)
        FText.emplace_back();
    QByteArray& lines = FText.back().Lines;
    lines += text.toUtf8();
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

// The object's members given as text follow those of Json(), indented as they are.
void TKeyOutput::WriteJson(TUtf8Buffer& out) const
{
    QByteArray head = QJsonDocument(FJson).toJson(QJsonDocument::Indented);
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
