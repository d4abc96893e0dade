#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Reads the numbers at the start of each line of a text list file. Lines may end in CR LF, LF or
// CR alone, and a UTF-8 byte order mark before the first line is skipped; blank lines are
// skipped. Whatever follows the expected numbers on a line is passed over.
class TListFileReader
{
public:
    // owner names the calling operation in error messages, e.g. "TInt3List.ReadFromFile".
    TListFileReader(const QString& owner, const QString& fName);

    // A signed decimal number at pos after optional blanks, within 32 bits; pos moves past it.
    static bool ReadNumber(const QByteArray& line, qsizetype& pos, int32_t& number);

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
