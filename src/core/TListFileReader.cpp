/*
 * Loads a list file whole, splits it into lines and hands out the leading numbers of each
 * non-blank line in turn; an unreadable or malformed file raises EVelloraError prefixed with the
 * owner name. open must run before nextLine, which keeps its place in FLine between calls.
 */
#include "TListFileReader.h"

#include "EVelloraError.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Lines as any of the three line ends divide them.
QList<QByteArray> splitLines(QByteArray text)
{
    // The byte order mark is dropped so that it does not sit in front of the first line's number.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // CR LF must become LF before lone CRs do, or each CR LF would yield an extra empty line.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.split('\n');
}

} // namespace

TListFileReader::TListFileReader(const QString& owner, const QString& fName)
    : FOwner(owner), FName(fName)
{
}

bool TListFileReader::ReadNumber(const QByteArray& line, qsizetype& pos, int32_t& number)
{
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+'))
        negative = line[pos++] == '-';
    const qsizetype digitsStart = pos;
    int64_t value = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        value = value * 10 + (line[pos++] - '0');
        // Stops once the magnitude passes 2147483648, the most any 32-bit value needs (for
        // -2147483648), so long digit runs cannot overflow value.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    if (pos == digitsStart)
        return false;
    value = negative ? -value : value;
    // Only the positive side needs a check: 2147483648 passes after "-" but fails after "+" or no
    // sign.
    if (value > std::numeric_limits<int32_t>::max())
        return false;
    number = int32_t(value);
    return true;
}

bool TListFileReader::exists() const
{
    return !FName.isEmpty() && QFileInfo(FName).isFile();
}

void TListFileReader::open()
{
    QFile file(FName);
    if (!file.open(QIODevice::ReadOnly))
        fail(QString("Cannot read %1\r\n%2").arg(FName, file.errorString()));
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QString("Cannot read %1\r\n%2").arg(FName, file.errorString()));
    FLines = splitLines(text);
    FLine = 0;
}

bool TListFileReader::nextLine(QList<int32_t>& numbers, int count)
{
    for (; FLine < FLines.size(); ++FLine) {
        const QByteArray& line = FLines.at(FLine);
        // FLine still advances past blank lines, so an error names the line's real place in the
        // file.
        if (line.trimmed().isEmpty())
            continue;
        numbers.clear();
        qsizetype pos = 0;
        int32_t number = 0;
        while (numbers.size() < count && ReadNumber(line, pos, number))
            numbers.append(number);
        if (numbers.size() < count)
            fail(QString("Line %1 of %2 does not start with %3.\r\nPlease correct or remove "
                         "that line.")
                     .arg(FLine + 1)
                     .arg(FName,
                          count == 1 ? QString("a number") : QString("%1 numbers").arg(count)));
        // Advanced here because the return skips the loop's own increment.
        ++FLine;
        return true;
    }
    return false;
}

void TListFileReader::fail(const QString& detail) const
{
    throw EVelloraError(FOwner + ": " + detail);
}
