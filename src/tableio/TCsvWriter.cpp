/*
 * Turns rows of cells into UTF-8 bytes behind a byte order mark. Each cell goes through Cell,
 * which adds the formula guard first and then quotes if needed, and each row is joined with commas
 * and ended with CR LF.
 */
#include "TCsvWriter.h"

QByteArray TCsvWriter::Write(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << Cell(cell);
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TCsvWriter::LooksLikeFormula(const QString& text)
{
    return !text.isEmpty() && QStringLiteral("=+-@").contains(text.front());
}

QString TCsvWriter::Cell(const QString& text)
{
    QString cell = text;
    // An apostrophe already in front stays: the reader takes off only the guard's.
    if (LooksLikeFormula(cell) ||
        (cell.startsWith(QLatin1Char('\'')) && LooksLikeFormula(cell.mid(1))))
        cell.prepend(QLatin1Char('\''));
    // Semicolons and tabs are quoted too, so that TCsvReader, counting separators outside quotes,
    // still picks the comma. For example, a"b is written as "a""b".
    const bool quoted = cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                        cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) ||
                        cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('\t')) ||
                        cell != cell.trimmed();
    if (!quoted)
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}
