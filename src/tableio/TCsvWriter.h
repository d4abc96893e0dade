#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Writes rows of cells as comma-separated values that spreadsheet programs open as they are:
// UTF-8 with a byte order mark, lines ending in CR LF, a cell quoted when it holds a comma, a
// quote, a line break or blanks at its ends. A cell beginning with "=", "+", "-" or "@" gets a
// leading apostrophe, so that a spreadsheet program shows it as text instead of running it as
// a formula; TCsvReader takes the apostrophe off again.
class TCsvWriter
{
public:
    static QByteArray Write(const QList<QStringList>& rows);
    static QString Cell(const QString& text);

    // Whether a spreadsheet program would take the text for a formula.
    static bool LooksLikeFormula(const QString& text);
};
