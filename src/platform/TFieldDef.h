#pragma once

#include <QString>

// Field types of the table store. Reads follow the stored value, so a field of unknown type (an
// expression in a query result, a column of a foreign file) can still be read.
enum TFieldType
{
    ftUnknown = 0,
    ftInteger, // 32-bit signed integer
    ftString,  // text with a maximum length in characters (Size; 0 = unlimited)
    ftMemo,    // text large object
    ftBlob     // binary large object
};

// One field of a table: as given to table creation, and as read back from an open table.
struct TFieldDef
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;

    bool operator==(const TFieldDef&) const = default;
};
