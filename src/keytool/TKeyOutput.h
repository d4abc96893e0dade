#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdio>

// What a command answers, kept both as readable lines and as a JSON object, and written in
// the form asked for.
class TKeyOutput
{
public:
    void Line(const QString& text = QString());
    // Several lines; a text ending in a line feed adds no empty line.
    void Text(const QString& text);
    QJsonObject& Json() { return FJson; }

    // Raises EVelloraError when the stream cannot be written.
    void Write(std::FILE* stream, bool json) const;

private:
    QString FText;
    QJsonObject FJson;
};
