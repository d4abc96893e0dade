/*
 * Keeps a text file of species ids as a list of lines, each remembering its own text and line end,
 * so that rewriting the file changes only the lines that were added or removed. Read fills the
 * list; Add, Remove and ListExactly edit it and mark it changed; Write saves the bytes atomically.
 * A line lists an id only when it begins with a number read by TListFileReader::ReadNumber,
 * followed by a blank or nothing; every other line is carried through untouched.
 */
#include "TGroupFile.h"

#include "AtomicWrite.h"
#include "EVelloraError.h"
#include "TIntList.h"
#include "TListFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

const QByteArray cByteOrderMark("\xEF\xBB\xBF");
const QByteArray cLineEnd("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

TGroupFile::TGroupFile(const QString& fName) : FName(fName) {}

bool TGroupFile::Read(const QString& who)
{
    FLines.clear();
    FByteOrderMark = false;
    FChanged = false;
    // An empty name or a path that is not a file counts as no file, and Read then returns false
    // with no lines.
    FExists = !FName.isEmpty() && QFileInfo(FName).isFile();
    if (!FExists)
        return false;
    QFile file(FName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that exists but cannot be opened or read throws, naming the caller and the path.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw EVelloraError(
            QString("%1: Cannot read %2\r\n%3").arg(who, FName, file.errorString()));
    // The byte order mark is remembered and put back by Bytes, so a round trip keeps it.
    FByteOrderMark = bytes.startsWith(cByteOrderMark);
    FLines = Split(FByteOrderMark ? bytes.mid(cByteOrderMark.size()) : bytes);
    return true;
}

// Each line keeps the end it had: CR LF, LF, CR alone, or none after the last.
QList<TGroupFile::TLine> TGroupFile::Split(const QByteArray& bytes)
{
    QList<TLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next +=
                bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        lines << Parse(bytes.mid(start, end - start), bytes.mid(end, next - end));
        start = next;
    }
    return lines;
}

TGroupFile::TLine TGroupFile::Parse(const QByteArray& text, const QByteArray& end)
{
    TLine line{text, end};
    qsizetype pos = 0;
    int32_t id = 0;
    if (!TListFileReader::ReadNumber(text, pos, id))
        return line;
    // "12abc" is not an id line, but text after a blank is allowed and only clears Bare.
    if (pos < text.size() && !isBlank(text[pos]))
        return line;
    line.HasId = true;
    line.Id = id;
    line.Bare = std::all_of(text.begin() + pos, text.end(), isBlank);
    return line;
}

QList<int32_t> TGroupFile::Ids() const
{
    QList<int32_t> ids;
    for (const TLine& line : FLines)
        if (line.HasId)
            ids << line.Id;
    return ids;
}

bool TGroupFile::Lists(int32_t id) const
{
    return std::any_of(FLines.cbegin(), FLines.cend(),
                       [id](const TLine& line) { return line.HasId && line.Id == id; });
}

// Returns the 1-based number of the first non-blank line without an id, so a stray line at index 2
// gives 3, and 0 means there is none.
int TGroupFile::FirstForeignLine() const
{
    for (int i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines.at(i);
        if (!line.HasId && !line.Text.trimmed().isEmpty())
            return i + 1;
    }
    return 0;
}

bool TGroupFile::Bare() const
{
    return FirstForeignLine() == 0 &&
           std::all_of(FLines.cbegin(), FLines.cend(),
                       [](const TLine& line) { return !line.HasId || line.Bare; });
}

// The ids go in ascending order through one walk of the lines, so a file kept in order stays in
// order, and a group of every species is built in one pass. A file that lists nothing yet takes
// them in the order given.
void TGroupFile::Add(const QList<int32_t>& ids)
{
    const bool listsNone =
        std::none_of(FLines.cbegin(), FLines.cend(), [](const TLine& line) { return line.HasId; });
    QSet<int32_t> listed;
    for (const TLine& line : FLines)
        if (line.HasId)
            listed.insert(line.Id);
    QList<int32_t> missing;
    for (int32_t id : ids)
        if (!listed.contains(id)) {
            listed.insert(id);
            missing << id;
        }
    if (missing.isEmpty())
        return;
    if (!listsNone)
        std::sort(missing.begin(), missing.end());
    QList<TLine> lines;
    lines.reserve(FLines.size() + missing.size());
    auto next = missing.cbegin();
    const auto newLine = [](int32_t id) {
        return TLine{QByteArray::number(id), cLineEnd, true, true, id};
    };
    for (const TLine& line : std::as_const(FLines)) {
        for (; line.HasId && next != missing.cend() && *next < line.Id; ++next)
            lines << newLine(*next);
        lines << line;
    }
    // A last line with no end gets CR LF before ids are appended, so that a new id does not run
    // onto it.
    if (next != missing.cend() && !lines.isEmpty() && lines.last().End.isEmpty())
        lines.last().End = cLineEnd;
    for (; next != missing.cend(); ++next)
        lines << newLine(*next);
    FLines = lines;
    FChanged = true;
}

bool TGroupFile::Remove(int32_t id)
{
    // Removes every line listing the id, duplicates included.
    const qsizetype removed =
        FLines.removeIf([id](const TLine& line) { return line.HasId && line.Id == id; });
    FChanged = FChanged || removed > 0;
    return removed > 0;
}

void TGroupFile::ListExactly(const TIntList& ids)
{
    QList<int32_t> wanted;
    wanted.reserve(ids.Count());
    for (int i = 0; i < ids.Count(); ++i)
        wanted << ids.GetInt(i);
    const QSet<int32_t> keep(wanted.cbegin(), wanted.cend());
    // Drops the id lines that are not wanted, keeping the order of the others, and then Add
    // appends the wanted ids that are not yet listed.
    const qsizetype removed = FLines.removeIf(
        [&keep](const TLine& line) { return line.HasId && !keep.contains(line.Id); });
    FChanged = FChanged || removed > 0;
    Add(wanted);
}

QByteArray TGroupFile::Bytes() const
{
    QByteArray bytes = FByteOrderMark ? cByteOrderMark : QByteArray();
    for (const TLine& line : FLines)
        bytes += line.Text + line.End;
    return bytes;
}

void TGroupFile::Write(const QString& who)
{
    // A file that did not exist is written even when unchanged, so an empty group still gets
    // created.
    if (FExists && !FChanged)
        return;
    WriteFileAtomic(FName, Bytes(), who);
    FExists = true;
    FChanged = false;
}
