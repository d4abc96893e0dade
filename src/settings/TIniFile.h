#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// An INI file kept in memory in its own order: sections and keys stay where they are, lookups
// ignore case, and saving replaces the file atomically (a new file, then a rename), so a crash
// or a full disk never leaves a half-written file behind. Every line the program does not
// change is written back byte for byte (line ends, blank lines, comments, text that is not
// UTF-8); values the program writes are UTF-8.
class TIniFile
{
public:
    // Reads the file; a missing file reads as empty, and so does one that cannot be read, for
    // which ReadError gives the reason.
    explicit TIniFile(const QString& fileName);

    QString fileName() const { return FFileName; }
    // Empty when the file was read or does not exist.
    QString ReadError() const { return FReadError; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not a whole number reads as the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // True for any non-zero whole number; anything else that is not a number reads as the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    QStringList ReadSections() const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

    // Writes the file; raises EVelloraError naming the file when it cannot be written.
    void UpdateFile() const;
    QByteArray toText() const;

private:
    struct Line
    {
        QString key; // empty for a line that is not a key (comment, blank line)
        QString value;
        QByteArray raw; // the line as read, line end included; empty once the value changed
    };
    struct Section
    {
        QString name;
        QByteArray header;     // the header line as read; empty for a section made here
        bool hasHeader = true; // false only for the lines before the first header
        std::vector<Line> lines;
    };

    void parse(const QByteArray& text);
    void addLine(const QByteArray& raw);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    Line* findKey(const QString& section, const QString& key);
    const Line* findKey(const QString& section, const QString& key) const;
    QByteArray takeErasedLine(const QString& section, const QString& key, const QString& value);

    QString FFileName;
    QString FReadError;
    // The line end of new lines: the file's own, taken from its first line.
    QByteArray FLineEnd = "\n";
    std::vector<Section> FSections;
    // Sections erased since reading. A section written again takes back their header and
    // each line whose value it writes unchanged, so erasing and rewriting keeps the bytes.
    std::vector<Section> FErased;
};
