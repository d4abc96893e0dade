/*
 * Turns the raw bytes of a comma-separated file into a TCsvTable in three steps run by Read:
 * Decode picks UTF-8 or Windows-1252, Delimiter picks the separator from the first line, and a
 * parser walks the text once. The parser's row, cell and quoted-cell readers share one position
 * and one line counter. Each reader leaves the position on the character that ended its piece, so
 * its caller decides what that character means. Every cell passes through Unguarded, and an
 * unclosed quote raises EVelloraError.
 */
#include "TCsvReader.h"

#include "TCsvWriter.h"
#include "core/EVelloraError.h"

#include <QStringDecoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it leaves undefined
// are read as Latin-1 reads them.
const char16_t cWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives one character per byte, so no byte fails: 0x85 takes table entry 5 (the byte minus 0x80),
// and 0x41 outside the range gives "A".
QString FromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // The cast matters because a plain char may be signed, and byte 0x85 would then fall below
        // 0x80 and miss the table.
        const auto code = uchar(byte);
        text += code >= 0x80 && code < 0xA0 ? QChar(cWindows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

// Takes off the apostrophe TCsvWriter puts before a cell that would run as a formula.
QString Unguarded(const QString& cell)
{
    if (!cell.startsWith(QLatin1Char('\'')))
        return cell;
    // The apostrophe goes only where TCsvWriter adds one: "'=A1" gives "=A1", "''=A1" gives
    // "'=A1", and "'abc" stays.
    const QString rest = cell.mid(1);
    const bool guarded =
        TCsvWriter::LooksLikeFormula(rest) ||
        (rest.startsWith(QLatin1Char('\'')) && TCsvWriter::LooksLikeFormula(rest.mid(1)));
    return guarded ? rest : cell;
}

// FText is a reference, so the decoded text must outlive the parser.
class TParser
{
public:
    TParser(const QString& text, QChar delimiter) : FText(text), FDelimiter(delimiter) {}

    void Run(TCsvTable& table)
    {
        while (FPos < FText.size()) {
            // Taken before ReadRow moves FLine past the row's line breaks, so each row records the
            // line it starts on.
            const int line = FLine;
            QStringList row = ReadRow();
            // Blank lines (often at the end) hold no species.
            if (row.size() == 1 && row.first().isEmpty())
                continue;
            table.Rows << row;
            table.Lines << line;
        }
    }

private:
    QStringList ReadRow()
    {
        QStringList row;
        for (;;) {
            row << Unguarded(ReadCell());
            if (FPos >= FText.size())
                return row;
            const QChar c = FText.at(FPos++);
            if (c == FDelimiter)
                continue;
            // c ends the line: CR, LF or CR LF.
            if (c == QLatin1Char('\r') && FPos < FText.size() &&
                FText.at(FPos) == QLatin1Char('\n'))
                ++FPos;
            ++FLine;
            return row;
        }
    }

    QString ReadCell()
    {
        // Only a quote at the very start opens a quoted cell; in ab"c the quote is plain text.
        if (FPos < FText.size() && FText.at(FPos) == QLatin1Char('"'))
            return ReadQuoted();
        const int start = FPos;
        while (FPos < FText.size() && !EndsCell(FText.at(FPos)))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

    QString ReadQuoted()
    {
        // Kept for the error message, since FLine moves on with each LF inside the quotes.
        const int startLine = FLine;
        QString cell;
        ++FPos;
        for (;;) {
            if (FPos >= FText.size())
                throw EVelloraError(QStringLiteral("The file ends inside a quoted cell that "
                                                   "begins on line %1: a closing quote is "
                                                   "missing. Add it and try again.")
                                        .arg(startLine));
            const QChar c = FText.at(FPos++);
            if (c == QLatin1Char('\n'))
                ++FLine;
            if (c != QLatin1Char('"')) {
                cell += c;
                continue;
            }
            // A doubled quote stands for one, so "a""b" reads as a"b.
            if (FPos < FText.size() && FText.at(FPos) == QLatin1Char('"')) {
                cell += c;
                ++FPos;
                continue;
            }
            break;
        }
        // Text after the closing quote belongs to the same cell, as spreadsheet programs read it.
        while (FPos < FText.size() && !EndsCell(FText.at(FPos)))
            cell += FText.at(FPos++);
        return cell;
    }

    bool EndsCell(QChar c) const
    {
        // CR alone also ends a cell, so lines ending in CR only still split into rows.
        return c == FDelimiter || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }

    const QString& FText;
    const QChar FDelimiter;
    int FPos = 0;
    int FLine = 1;
};
} // namespace

QString TCsvReader::Decode(const QByteArray& bytes, QString& encoding)
{
    encoding = QStringLiteral("UTF-8");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Stateless decoding takes the bytes as a whole, so hasError reports an invalid sequence
    // anywhere in them.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    encoding = QStringLiteral("Windows-1252");
    return FromWindows1252(bytes);
}

QChar TCsvReader::Delimiter(const QString& text)
{
    int counts[3] = {};
    const QChar candidates[3] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    bool quoted = false;
    // Each quote flips the state, so a doubled quote flips twice; separators and line breaks
    // inside quotes are not counted.
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        for (int i = 0; i < 3 && !quoted; ++i)
            counts[i] += c == candidates[i];
    }
    // Only a strictly larger count wins, so ties go to comma, then semicolon, then tab: "a;b;c,d"
    // counts 1, 2, 0 and gives a semicolon.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

TCsvTable TCsvReader::Read(const QByteArray& bytes)
{
    TCsvTable table;
    const QString text = Decode(bytes, table.Encoding);
    table.Delimiter = Delimiter(text);
    TParser(text, table.Delimiter).Run(table);
    return table;
}
