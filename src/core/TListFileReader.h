#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Reads the numbers at the start of each line of a text list file. Lines may end in LF or
// CR LF; blank lines are skipped; whatever follows the expected numbers on a line is ignored.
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

private:
    [[noreturn]] void fail(const QString& detail) const;

    QString FOwner;
    QString FName;
    QList<QByteArray> FLines;
    int FLine = 0;
};
