/*
 * Keeps the folder's record as text, one tab-separated line per species: release id, folder id,
 * digest. Save writes the map in ascending release-id order in one atomic write, and Load reads it
 * back.
 */
#include "TReferenceRecord.h"

#include "core/AtomicWrite.h"

#include <QFile>

bool TReferenceRecord::Load(const QString& dataDir)
{
    // Cleared first, so a missing file leaves an empty record rather than a stale one.
    Entries.clear();
    QFile file(dataDir + u'/' + cFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            continue;
        bool releaseOk = false;
        bool folderOk = false;
        const int release = fields[0].toInt(&releaseOk);
        const int folder = fields[1].toInt(&folderOk);
        // A line whose ids do not both parse as positive integers is dropped. A release id that
        // appears twice keeps the last line read, since insert replaces.
        if (releaseOk && folderOk && release > 0 && folder > 0)
            Entries.insert(release, TEntry{folder, fields[2]});
    }
    return true;
}

void TReferenceRecord::Save(const QString& dataDir) const
{
    QByteArray text;
    for (auto it = Entries.begin(); it != Entries.end(); ++it)
        text += QByteArray::number(it.key()) + '\t' + QByteArray::number(it->FolderId) + '\t' +
                it->Digest + '\n';
    WriteFileAtomic(dataDir + u'/' + cFileName, text, QStringLiteral("TReferenceRecord.Save"));
}
