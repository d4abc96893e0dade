#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

class TUtf8Buffer;

// What a command answers, as readable lines or as a JSON object, whichever was asked for.
// Commands fill both; the lines are dropped at once when JSON was asked for.
class TKeyOutput
{
public:
    // Writes a long part of the answer, such as a list of tens of thousands of species, straight
    // into the text sent out, calling EntryDone after each entry. It runs when the answer is
    // written, so whatever it reads must live until then.
    using TWriter = std::function<void(TUtf8Buffer&)>;

    explicit TKeyOutput(bool json) : FIsJson(json) {}

    bool IsJson() const { return FIsJson; }
    // Control characters in the text, line feeds among them, are written as escapes ("\\u001b"),
    // so that a name from an older table can neither steer the terminal nor fake a line.
    void Line(const QString& text = QString());
    // Several lines, split by line feeds; other control characters are written as escapes. A text
    // ending in a line feed adds no empty line.
    void Text(const QString& text);
    // Lines, each ending in a line feed, written by lines.
    void Lines(TWriter lines);
    QJsonObject& Json() { return FJson; }
    // A member of the JSON answer written as JSON text by text, after the members of Json(): a
    // list of tens of thousands of entries costs many times more as a QJsonObject than as text.
    void JsonText(const QString& key, TWriter text);
    // An entry of such a member given as an object, on one line, escaped as the rest.
    static void JsonEntry(TUtf8Buffer& out, const QJsonObject& entry);
    // Raises EVelloraError when the stream cannot be written.
    void Write(std::FILE* stream) const;
    // The exit status of a command whose answer was written: 0 unless the answer itself is a
    // failure a script should see, such as a check that found errors.
    void SetStatus(int status) { FStatus = status; }
    int Status() const { return FStatus; }

private:
    // Lines given whole, then those a writer adds.
    struct TPiece
    {
        QByteArray Lines;
        TWriter Writer;
    };

    void WriteText(TUtf8Buffer& out) const;
    void WriteJson(TUtf8Buffer& out) const;

    bool FIsJson;
    std::vector<TPiece> FText{TPiece()};
    QJsonObject FJson;
    std::vector<std::pair<QString, TWriter>> FJsonText;
    int FStatus = 0;
};
