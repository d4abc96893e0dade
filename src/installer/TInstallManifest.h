#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What an installation made, kept in the destination as "uninstall.lst" so that the uninstaller
// removes exactly that: the files written, the folders made, the shortcuts and the user folder.
// One entry a line: its kind, a tab, its absolute path.
class TInstallManifest
{
public:
    static inline const QString cFileName = QStringLiteral("uninstall.lst");

    enum TKind
    {
        mkFile,
        mkDir,
        mkLink,
        mkUser
    };

    // Reads the record in dest; a missing or unreadable record reads as empty.
    void Load(const QString& dest);
    // Raises EVelloraError when the record cannot be written.
    void Save(const QString& dest) const;

    void Add(TKind kind, const QString& path);
    void Add(TKind kind, const QStringList& paths);
    QStringList Entries(TKind kind) const;
    bool IsEmpty() const { return FEntries.isEmpty(); }

private:
    struct Entry
    {
        TKind kind;
        QString path;
    };
    QList<Entry> FEntries;
    QSet<QString> FSeen;
};
