#pragma once

#include "PackageBuilder.h"
#include "ServerFixture.h"
#include "core/TIntList.h"
#include "import/TImportServer.h"

#include <QByteArray>
#include <QVariant>

// Reference data with species 1 and its records, and packages of new species to import into it.
class ImportFixture : public ServerFixture
{
protected:
    void SetUp() override;

    static int Packed(int id);
    // A package of the given species (Latin "Imported <id>"), their notes, an xct image and a
    // location map each, built in a fresh folder; more entries or table changes through shape.
    QString Package(const QList<int>& ids, const std::function<void(PackageBuilder&)>& shape = {},
                    const QList<PackageBuilder::TEntry>& extra = {});
    // Builds the tables of a package the usual way, for a test that changes one of them.
    static void AddStandardTables(PackageBuilder& builder, const QList<int>& ids,
                                  const QStringList& skip = {});

    // One field of the record with the id, or an invalid value when there is none.
    QVariant Value(const QString& database, const QString& table, int id, const QString& field);
    bool Has(const QString& database, const QString& table, int id);
    // Everything the import may change: reference data, user data and the group files.
    QByteArray DataHash() const;
    // The records of every table the import may change, read through the store (which rolls
    // back what a killed program left half written).
    QByteArray Contents();
    // Keeps a copy of the data and user tables, and puts it back.
    void SaveData(const QString& folder) const;
    void RestoreData(const QString& folder) const;

    // True when the package was merged.
    bool Import(const QString& path, bool overwrite, const std::function<void(int)>& gauge = {});

    TImportServer FServer;
    TIntList FIds;
    QStringList FMessages;
    int FPackages = 0;
};
