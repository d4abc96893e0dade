#include "TKeyOutput.h"

#include "core/EVelloraError.h"

#include <QJsonDocument>

#include <algorithm>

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

QByteArray TKeyOutput::JsonString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto needsEscape = [](char c) { return c == '"' || c == '\\' || uchar(c) < 0x20; };
    if (std::none_of(utf8.begin(), utf8.end(), needsEscape))
        return '"' + utf8 + '"';
    QByteArray json = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            json += '\\';
        if (uchar(c) < 0x20)
            json += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            json += c;
    }
    return json + '"';
}

// The members given as text go in before the object's closing brace, indented as the rest.
QByteArray TKeyOutput::JsonBytes() const
{
    QByteArray bytes = QJsonDocument(FJson).toJson(QJsonDocument::Indented);
    if (FJsonText.isEmpty())
        return bytes;
    bytes.chop(2); // "}\n"
    bool first = FJson.isEmpty();
    for (const auto& [key, text] : FJsonText) {
        if (!first)
            bytes.insert(bytes.size() - 1, ',');
        first = false;
        bytes += "    " + JsonString(key) + ": " + text + '\n';
    }
    return bytes + "}\n";
}

void TKeyOutput::Write(std::FILE* stream) const
{
    const QByteArray bytes = FIsJson ? JsonBytes() : FText.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
        std::fflush(stream) == 0;
    if (!written)
        throw EVelloraError(QStringLiteral("the answer could not be written"));
}
