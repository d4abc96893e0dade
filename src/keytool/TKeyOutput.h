#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdio>
#include <string_view>
#include <utility>

// What a command answers, as readable lines or as a JSON object, whichever was asked for.
// Commands fill both; the lines are dropped at once when JSON was asked for.
class TKeyOutput
{
public:
    explicit TKeyOutput(bool json) : FIsJson(json) {}

    bool IsJson() const { return FIsJson; }
    void Line(const QString& text = QString());
    // Several lines; a text ending in a line feed adds no empty line.
    void Text(const QString& text);
    QJsonObject& Json() { return FJson; }
    // A member of the JSON answer given as finished JSON text, written after the members of
    // Json(): a list of tens of thousands of entries costs many times more as a QJsonObject
    // than as text.
    void JsonText(const QString& key, const QByteArray& text);
    // Appends finished JSON text. QByteArray::append goes the long way round through insert,
    // which a list of tens of thousands of entries feels.
    static void AppendRaw(QByteArray& json, std::string_view bytes);
    // Appends a string as a JSON literal, quotes and escapes included.
    static void AppendJsonString(QByteArray& json, const QString& text);
    static void AppendJsonNumber(QByteArray& json, int number);

    // Raises EVelloraError when the stream cannot be written.
    void Write(std::FILE* stream) const;

private:
    static void AppendEscaped(QByteArray& json, const QString& text);
    QList<QByteArray> JsonPieces() const;

    bool FIsJson;
    QString FText;
    QJsonObject FJson;
    QList<std::pair<QString, QByteArray>> FJsonText;
};
