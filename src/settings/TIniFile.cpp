#include "TIniFile.h"

#include "core/AtomicWrite.h"

#include <QFile>

namespace {
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        parse(QString::fromUtf8(file.readAll()));
}

// Lines before the first section header belong to a section without a name.
void TIniFile::parse(const QString& text)
{
    Section* current = nullptr;
    for (QString raw : text.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            FSections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            current = &FSections.back();
            continue;
        }
        if (!current) {
            if (line.isEmpty())
                continue;
            FSections.push_back({QString(), {}});
            current = &FSections.back();
        }
        const qsizetype eq = line.indexOf('=');
        const bool isKey = eq > 0 && !line.startsWith(';') && !line.startsWith('#');
        if (isKey)
            current->lines.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), raw});
        else if (!line.isEmpty())
            current->lines.push_back({QString(), QString(), raw});
    }
}

const TIniFile::Section* TIniFile::findSection(const QString& name) const
{
    for (const Section& s : FSections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

TIniFile::Section& TIniFile::sectionFor(const QString& name)
{
    if (const Section* s = findSection(name))
        return const_cast<Section&>(*s);
    FSections.push_back({name, {}});
    return FSections.back();
}

const TIniFile::Line* TIniFile::findKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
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
    const int value = l->value.toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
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
    for (const Section& s : FSections)
        if (!s.name.isEmpty())
            names << s.name;
    return names;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value is one line: a line break would start a new key when read back.
    QString oneLine = value;
    oneLine.replace('\r', ' ').replace('\n', ' ');
    if (const Line* found = findKey(section, key)) {
        auto* l = const_cast<Line*>(found);
        l->value = oneLine;
        l->raw.clear();
        return;
    }
    sectionFor(section).lines.push_back({key, oneLine, QString()});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(const QString& section)
{
    std::erase_if(FSections, [&](const Section& s) { return sameName(s.name, section); });
}

QByteArray TIniFile::toText() const
{
    QString out;
    for (const Section& s : FSections) {
        if (!s.name.isEmpty())
            out += '[' + s.name + "]\n";
        for (const Line& l : s.lines)
            out += (l.raw.isEmpty() ? l.key + '=' + l.value : l.raw) + '\n';
    }
    return out.toUtf8();
}

void TIniFile::UpdateFile() const
{
    WriteFileAtomic(FFileName, toText(), "TIniFile.UpdateFile");
}
