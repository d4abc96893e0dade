/*
 * Keeps an INI file in memory as a list of sections, each holding its lines with the bytes they
 * were read as. The constructor reads and splits the file. Lookups take the first section and the
 * first key whose names match, ignoring case. A write either edits the line it finds, which drops
 * its bytes so the line is rebuilt from key and value, or appends a line, taking back the bytes of
 * an erased line when the value is the same. toText joins the sections again, and UpdateFile hands
 * that text to WriteFileAtomic.
 */
#include "TIniFile.h"

#include "core/AtomicWrite.h"

#include <QFile>

namespace {
// Section and key names are compared ignoring case, so "Paths" and "PATHS" are the same section.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text of a line without its line end; a run of carriage returns before the line feed
// belongs to the line end.
QString lineText(const QByteArray& raw)
{
    qsizetype size = raw.size();
    // For example "a=1\r\r\n" keeps only "a=1"; a last line with no line end is left as it is.
    while (size > 0 && (raw[size - 1] == '\n' || raw[size - 1] == '\r'))
        --size;
    // Trimming lets indented headers and keys be recognised; only the parsed text is decoded,
    // while the line's raw bytes are kept untouched.
    return QString::fromUtf8(raw.constData(), size).trimmed();
}
} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName)
{
    QFile file(fileName);
    // A missing file leaves no sections and no read error, so every read returns its default and
    // the first UpdateFile creates the file.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        FReadError = file.errorString();
        return;
    }
    const QByteArray text = file.readAll();
    // A failure part-way through the read discards everything, so no partial file is ever parsed.
    if (file.error() != QFileDevice::NoError) {
        FReadError = file.errorString();
        return;
    }
    parse(text);
}

void TIniFile::parse(const QByteArray& text)
{
    // Only the first line decides the line end of new lines; firstEnd > 0 guards the index, so a
    // file that begins with a bare '\n' keeps "\n".
    const qsizetype firstEnd = text.indexOf('\n');
    if (firstEnd > 0 && text[firstEnd - 1] == '\r')
        FLineEnd = "\r\n";
    // Each piece keeps its own '\n', so "a=1\nb=2" gives "a=1\n" and "b=2", the last without a
    // line end.
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lineFeed = text.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed + 1;
        addLine(text.mid(start, end - start));
        start = end;
    }
}

// Lines before the first section header belong to a section without a header.
void TIniFile::addLine(const QByteArray& raw)
{
    const QString line = lineText(raw);
    if (line.startsWith('[') && line.endsWith(']')) {
        // The name is the trimmed text between the brackets, e.g. "[ Paths ]" gives "Paths"; the
        // raw header is kept for toText.
        FSections.push_back({line.mid(1, line.size() - 2).trimmed(), raw, true, {}});
        return;
    }
    // That headerless section is made once, and only when a non-header line comes before any
    // header.
    if (FSections.empty())
        FSections.push_back({QString(), QByteArray(), false, {}});
    const qsizetype eq = line.indexOf('=');
    // eq > 0 turns away lines that begin with '='. The value is everything after the first '=', so
    // "a=b=c" gives key "a" and value "b=c".
    const bool isKey = eq > 0 && !line.startsWith(';') && !line.startsWith('#');
    if (isKey)
        FSections.back().lines.push_back(
            {line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), raw});
    else
        FSections.back().lines.push_back({QString(), QString(), raw});
}

const TIniFile::Section* TIniFile::findSection(const QString& name) const
{
    // When names repeat, only the first section is ever read or written; an empty name matches the
    // headerless section.
    for (const Section& s : FSections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

TIniFile::Section& TIniFile::sectionFor(const QString& name)
{
    if (const Section* s = findSection(name))
        return const_cast<Section&>(*s);
    QByteArray header;
    // A section erased earlier gives its header bytes back, so erasing and rewriting a section
    // leaves its header as it was.
    for (const Section& erased : FErased)
        if (erased.hasHeader && sameName(erased.name, name)) {
            header = erased.header;
            break;
        }
    FSections.push_back({name, header, true, {}});
    return FSections.back();
}

const TIniFile::Line* TIniFile::findKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    // Comment and blank lines have an empty key and are passed over; the first matching key wins.
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

TIniFile::Line* TIniFile::findKey(const QString& section, const QString& key)
{
    // The non-const lookup reuses the const search, which is valid here because this object is not
    // const.
    return const_cast<Line*>(std::as_const(*this).findKey(section, key));
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = findKey(section, key);
    return l ? l->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const Line* l = findKey(section, key);
    if (!l)
        return def;
    bool ok = false;
    // Base 10 only, so "0x10" or "1.5" reads as the default.
    const int value = l->value.toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // "2" reads true and "0" false; text such as "yes" is not a number and gives the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) != nullptr;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    // The headerless section, and any header of the form "[]", have empty names and are left out.
    for (const Section& s : FSections)
        if (!s.name.isEmpty())
            names << s.name;
    return names;
}

// A value that reads back as it stands keeps its line as it was.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value is one line: a line break would start a new key when read back.
    QString oneLine = value;
    oneLine.replace('\r', ' ').replace('\n', ' ');
    if (Line* l = findKey(section, key)) {
        // Values are trimmed when read, so the comparison uses the trimmed text. An unchanged
        // value keeps its bytes; a changed one clears them and keeps the key's existing spelling.
        if (l->value != oneLine.trimmed())
            *l = {l->key, oneLine, QByteArray()};
        return;
    }
    const QByteArray raw = takeErasedLine(section, key, oneLine.trimmed());
    // A key not yet present goes at the end of its section, and a section not yet present goes at
    // the end of the file.
    sectionFor(section).lines.push_back({key, oneLine, raw});
}

QByteArray TIniFile::takeErasedLine(const QString& section, const QString& key,
                                    const QString& value)
{
    for (Section& erased : FErased) {
        if (!sameName(erased.name, section))
            continue;
        for (Line& l : erased.lines)
            if (!l.key.isEmpty() && sameName(l.key, key)) {
                // Only the first matching key in a matching erased section counts; when its value
                // differs, no later erased section is searched.
                if (l.value != value)
                    return QByteArray();
                // Clearing the key means the same erased line is never given back twice.
                l.key.clear(); // taken once
                return l.raw;
            }
    }
    return QByteArray();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // Written as "1" and "0", which ReadBool reads back.
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(const QString& section)
{
    // Every section with a matching name is moved to FErased in order, not only the first.
    for (auto s = FSections.begin(); s != FSections.end();) {
        if (!sameName(s->name, section)) {
            ++s;
            continue;
        }
        FErased.push_back(std::move(*s));
        s = FSections.erase(s);
    }
}

// A line read without a line end (the last of the file) gets one once anything follows it.
QByteArray TIniFile::toText() const
{
    QByteArray out;
    const auto put = [&](const QByteArray& line) {
        // A line end is added only after a line that had none, which can only be the file's last
        // line as read.
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += FLineEnd;
        out += line;
    };
    for (const Section& s : FSections) {
        if (s.hasHeader)
            put(s.header.isEmpty() ? ('[' + s.name + ']').toUtf8() + FLineEnd : s.header);
        for (const Line& l : s.lines)
            put(l.raw.isEmpty() ? (l.key + '=' + l.value).toUtf8() + FLineEnd : l.raw);
    }
    return out;
}

void TIniFile::UpdateFile() const
{
    WriteFileAtomic(FFileName, toText(), "TIniFile.UpdateFile");
}
