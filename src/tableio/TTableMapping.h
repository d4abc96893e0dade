#pragma once

#include "TTableColumns.h"

#include <QList>
#include <QStringList>

// Which field of a species each column of a spreadsheet holds: proposed from the headings,
// confirmed or changed by the user. A column of no field is left out of the import.
class TTableMapping
{
public:
    // The proposal for these headings: each column the field its heading names, the first
    // column of a field keeping it when two name the same.
    static TTableMapping Propose(const QStringList& headings);

    int ColumnCount() const { return int(FFields.size()); }
    TTableField Field(int column) const { return FFields.value(column, tfNone); }
    void SetField(int column, TTableField field);
    // The column holding the field, or -1.
    int Column(TTableField field) const;

    // Changes the mapping as a command line gives it: "HEADING=FIELD" pairs separated by
    // commas, a heading by its text or its column number (1 for the first), a field by its key
    // or heading, or "-" to leave the column out. Raises EVelloraError naming what was not found.
    void Apply(const QString& text, const QStringList& headings);

    // What keeps the mapping from being used, in plain words: a field two columns hold, a
    // field a species needs that no column holds. Empty when it can be used.
    QStringList Problems() const;
    // One line per column: its heading and the field it holds, for a person to check.
    QStringList Describe(const QStringList& headings) const;

private:
    QList<TTableField> FFields;
};
