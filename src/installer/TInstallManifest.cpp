/*
 * Reads, extends and writes the uninstall record, one line per entry: a kind name from cKindNames,
 * a tab and the path. FSeen holds kind-and-path keys, so each pair is kept once, in the order
 * first seen, whether it came from Load or from a later Add. Save writes all lines back through
 * WriteFileAtomic.
 */
#include "TInstallManifest.h"

#include "core/AtomicWrite.h"

#include <QFile>

namespace {
// The order must match TKind, since the enum value is used as an index into this list in both
// directions.
const QStringList cKindNames{"file", "dir", "link", "user"};
}

void TInstallManifest::Load(const QString& dest)
{
    FEntries.clear();
    FSeen.clear();
    QFile file(dest + "/" + cFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        const qsizetype kind = cKindNames.indexOf(line.left(tab));
        // A line with no tab (tab is -1), an empty kind (tab 0) or an unknown kind name is
        // skipped.
        if (tab > 0 && kind >= 0)
            Add(static_cast<TKind>(kind), line.mid(tab + 1));
    }
}

void TInstallManifest::Save(const QString& dest) const
{
    QByteArray text;
    for (const Entry& entry : FEntries)
        text += (cKindNames.at(entry.kind) + u'\t' + entry.path + u'\n').toUtf8();
    WriteFileAtomic(dest + "/" + cFileName, text, QStringLiteral("TInstallManifest.Save"));
}

// A path is recorded once; paths holding a line break cannot be recorded and are left out.
void TInstallManifest::Add(TKind kind, const QString& path)
{
    if (path.isEmpty() || path.contains(u'\n'))
        return;
    const QString key = cKindNames.at(kind) + u'\t' + path;
    if (FSeen.contains(key))
        return;
    FSeen.insert(key);
    FEntries.append({kind, path});
}

void TInstallManifest::Add(TKind kind, const QStringList& paths)
{
    for (const QString& path : paths)
        Add(kind, path);
}

QStringList TInstallManifest::Entries(TKind kind) const
{
    QStringList paths;
    for (const Entry& entry : FEntries) {
        if (entry.kind == kind)
            paths << entry.path;
    }
    return paths;
}
