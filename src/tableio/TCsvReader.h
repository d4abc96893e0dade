#pragma once

#include "TCsvTable.h"

#include <QByteArray>

// Reads comma-separated values as spreadsheet programs save them: UTF-8 with or without a byte
// order mark, or else Windows-1252; cells separated by commas, semicolons or tabs, whichever
// the first line uses most; cells quoted as RFC 4180 has it, so that a quoted cell may hold the
// separator, doubled quotes and line breaks. A cell the writer guarded with an apostrophe
// against being run as a formula comes back without it.
class TCsvReader
{
public:
    // Raises EVelloraError when the file ends inside a quoted cell.
    static TCsvTable Read(const QByteArray& bytes);

    // The text of the bytes, and the encoding it was found in.
    static QString Decode(const QByteArray& bytes, QString& encoding);
    // The separator the first line of text uses most, a comma when it uses none.
    static QChar Delimiter(const QString& text);
};
