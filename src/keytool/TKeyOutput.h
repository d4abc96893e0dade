#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdio>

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

    // Raises EVelloraError when the stream cannot be written.
    void Write(std::FILE* stream) const;

private:
    bool FIsJson;
    QString FText;
    QJsonObject FJson;
};
