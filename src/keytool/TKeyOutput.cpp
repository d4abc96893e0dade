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

void TKeyOutput::AppendJsonString(QByteArray& json, const QString& text)
{
    // Appended in place: a list of tens of thousands of names would otherwise build each
    // literal twice.
    const auto needsEscape = [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20;
    };
    json += '"';
    if (std::none_of(text.begin(), text.end(), needsEscape)) {
        json += text.toUtf8();
        json += '"';
        return;
    }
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
        bytes += "    ";
        AppendJsonString(bytes, key);
        bytes += ": ";
        bytes += text;
        bytes += '\n';
    }
    bytes += "}\n";
    return bytes;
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
