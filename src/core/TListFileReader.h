#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Reads the numbers at the start of each line of a text list file. Lines may end in CR LF, LF or
// CR alone, and a UTF-8 byte order mark before the first line is skipped; blank lines are
// skipped. Whatever follows the expected numbers on a line is passed over, but the file then no
// longer counts as whole: written back, it would lose that text.
class TListFileReader
{
public:
    // owner names the calling operation in error messages, e.g. "TIntList.ReadFromFile".
    TListFileReader(const QString& owner, const QString& fName);

    bool exists() const;
    // Loads the file; raises when it cannot be read.
    void open();
    // The first count numbers of the next non-blank line; false at the end of the file.
    // Raises when the line does not start with count numbers.
    bool nextLine(QList<int32_t>& numbers, int count);
    // Whether every line read so far held exactly the expected numbers and nothing else.
    bool whole() const { return FWhole; }

private:
    [[noreturn]] void fail(const QString& detail) const;

    QString FOwner;
    QString FName;
    QList<QByteArray> FLines;
    int FLine = 0;
    bool FWhole = true;
};
