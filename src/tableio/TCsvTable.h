#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A spreadsheet saved as text: its rows of cells, the first row the column headings, and how
// the file spelled them out.
struct TCsvTable
{
    QList<QStringList> Rows;
    // "UTF-8" or "Windows-1252".
    QString Encoding;
    QChar Delimiter = QLatin1Char(',');
    // By row, the line of the file it starts on (1 for the first), for messages: a quoted cell
    // may run over several lines.
    QList<int> Lines;
};
