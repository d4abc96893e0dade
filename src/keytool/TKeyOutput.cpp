#include "TKeyOutput.h"

#include "core/EVelloraError.h"

#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <iterator>

void TKeyOutput::Line(const QString& text)
{
    if (FIsJson)
        return;
    FText += text + QLatin1Char('\n');
}

void TKeyOutput::Text(const QString& text)
{
    if (FIsJson)
        return;
    FText += text;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        FText += QLatin1Char('\n');
}

void TKeyOutput::JsonText(const QString& key, const QByteArray& text)
{
    FJsonText.append({key, text});
}

void TKeyOutput::AppendJsonString(QByteArray& json, const QString& text)
{
    // Appended in place, and plain ASCII byte by byte: a list of tens of thousands of names
    // would otherwise spend its time allocating.
    const auto plain = [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x80 && c != QLatin1Char('"') &&
               c != QLatin1Char('\\');
    };
    json += '"';
    if (std::all_of(text.begin(), text.end(), plain)) {
        const qsizetype at = json.size();
        json.resize(at + text.size());
        std::transform(text.begin(), text.end(), json.begin() + at,
                       [](QChar c) { return char(c.unicode()); });
    } else {
        for (const char c : text.toUtf8()) {
            if (c == '"' || c == '\\')
                json += '\\';
            if (uchar(c) < 0x20)
                json += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                json += c;
        }
    }
    json += '"';
}

void TKeyOutput::AppendJsonNumber(QByteArray& json, int number)
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    json.append(digits, end - digits);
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
    const QList<QByteArray> pieces = FIsJson ? JsonPieces() : QList<QByteArray>{FText.toUtf8()};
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
