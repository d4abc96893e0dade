#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An INI file kept in memory in its own order: sections and keys stay where they are, lookups
// ignore case, and saving replaces the file atomically (a new file, then a rename), so a crash
// or a full disk never leaves a half-written file behind. Text is UTF-8.
class TIniFile
{
public:
    // Reads the file; a missing file reads as empty.
    explicit TIniFile(const QString& fileName);

    QString fileName() const { return FFileName; }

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
    // Lines read from the file keep their exact text until they are written to, so an
    // unchanged file is written back byte for byte.
    struct Line
    {
        QString key; // empty for a line that is not a key (comment)
        QString value;
        QString raw; // the line as read; empty once the value has been written
    };
    struct Section
    {
        QString name;
        std::vector<Line> lines;
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    const Line* findKey(const QString& section, const QString& key) const;

    QString FFileName;
    std::vector<Section> FSections;
};
