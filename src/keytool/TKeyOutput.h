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
    // Lines given as finished UTF-8 text, each ending in a line feed: a list of tens of
    // thousands of species costs many times more line by line.
    void Utf8Lines(const QByteArray& lines);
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
    // Appends a string as UTF-8.
    static void AppendUtf8(QByteArray& bytes, const QString& text);
    static void AppendJsonNumber(QByteArray& json, int number);

    // Raises EVelloraError when the stream cannot be written.
    void Write(std::FILE* stream) const;

private:
    template <typename Plain>
    static bool AppendPlain(QByteArray& bytes, const QString& text, Plain plain);
    static void AppendEscaped(QByteArray& json, const QString& text);
    QList<QByteArray> JsonPieces() const;

    bool FIsJson;
    // The text answer in UTF-8, in pieces so that lines given whole are not copied again; lines
    // are added to the last piece.
    QList<QByteArray> FText{QByteArray()};
    QJsonObject FJson;
    QList<std::pair<QString, QByteArray>> FJsonText;
};
