#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The reference species a data folder was made from, as the release or package that brought
// them held them. It is kept in the folder as "ReferenceSpecies.lst", one species a line: its id
// in the release, its id in the folder (another when the release's id was the user's already),
// and a digest of everything the release held of it. A species of the folder that is not listed
// is the user's own; a listed one whose digest differs the user has changed.
class TReferenceRecord
{
public:
    static inline const QString cFileName = QStringLiteral("ReferenceSpecies.lst");

    struct TEntry
    {
        int FolderId = 0;
        QByteArray Digest;
    };

    // False when the folder has no record (it was made before records were kept); a line that
    // cannot be read is left out.
    bool Load(const QString& dataDir);
    // Replaces the record in one step. Raises EVelloraError when it cannot be written.
    void Save(const QString& dataDir) const;

    // By the species' id in the release.
    QMap<int, TEntry> Entries;
};
