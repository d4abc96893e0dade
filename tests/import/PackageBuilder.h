#pragma once

#include "data/TTableLayout.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Builds import packages as a user would get them: real tables of the store in a folder, packed
// with libzip, plus any crafted entries a test needs.
class PackageBuilder
{
public:
    using TValues = QList<QPair<QString, QVariant>>;
    struct TEntry
    {
        QString Name;
        QByteArray Data;
        bool Link = false;
        bool Encrypted = false;
    };

    // Tables are built in folder, which must exist.
    explicit PackageBuilder(const QString& folder) : FFolder(folder) {}

    // Creates the table of the layout and adds the records. Fields can be left out of the
    // layout (drop) or added to it (extra), as a foreign package might.
    void AddTable(const TTableLayout& layout, const QList<TValues>& records,
                  const QStringList& drop = {}, const QList<TFieldDef>& extra = {});
    // Writes the package: every table built so far, then the extra entries. False on failure.
    bool Write(const QString& path, const QList<TEntry>& extra = {}) const;

private:
    QString FFolder;
    QStringList FFiles;
};
