#pragma once

#include "refdata/TSpeciesRecord.h"

#include <QList>
#include <QString>

// What an import of a spreadsheet would do, shown before anything is written: the species each
// row makes, every cell that keeps its row from being imported with the reason, and the orders
// and families the import would add.
struct TTablePreview
{
    struct TProblem
    {
        // Index into the table's rows (0 is the headings); Column -1 for the row as a whole.
        int Row = 0;
        int Column = -1;
        QString Reason;

        bool operator==(const TProblem&) const = default;
    };
    struct TNewTaxon
    {
        TLevelType Level = ltNone;
        QString Latin;
        QString Common;
    };

    // By data row (the table's row 1 first).
    QList<TSpeciesRecord> Records;
    QList<TProblem> Problems;
    QList<TNewTaxon> NewTaxa;

    // Nothing keeps the import from going ahead.
    bool Ready() const { return Problems.isEmpty(); }
    // The problems of one cell (or, with column -1, of the row as a whole).
    QStringList ReasonsAt(int row, int column) const;
};
