#pragma once

#include "TSampleSources.h"
#include "maps/TGeoOutline.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class TSampleDatabase;
class TTable;
struct TTableLayout;

// Writes the sample reference data into the store: the databases "Hierarchy", "HairDefn" and
// "HairData" of a data directory, and the sample import package. The same sources always give
// the same files.
class TSampleTables
{
public:
    TSampleTables(const TSampleSources& sources, const TGeoOutline& outline)
        : FSources(sources), FOutline(outline)
    {
    }

    // Told the folder and name of each table as it is begun; it may throw to stop the writing.
    void SetProgress(std::function<void(const QString&)> progress)
    {
        FProgress = std::move(progress);
    }

    void WriteReference(const QString& dataDir) const;
    // A ZIP archive of the package's tables, made in `workDir` (emptied first).
    void WritePackage(const QString& packageFile, const QString& workDir) const;

    // The species and level tables of a database; `allLevels` false keeps only the taxa the
    // species belong to. `families` are families beyond those of the reference set.
    void WriteHierarchy(const QString& directory, const QList<TSpeciesSource>& species,
                        const QList<TTaxonSource>& families, bool allLevels) const;
    // The definition tables, with or without their pictures.
    void WriteDefinitions(const QString& directory, bool pictures) const;
    // Notes of the species and families, and the species' reference image and map records,
    // with or without pictures.
    void WriteHairData(const QString& directory, const QList<TSpeciesSource>& species,
                       const QList<TTaxonSource>& families, bool pictures) const;

    static QByteArray Jpeg(const QImage& image);

private:
    std::unique_ptr<TTable> Create(TSampleDatabase& database, const TTableLayout& layout) const;
    static void WriteSpeciesRecord(TTable& table, const TSpeciesSource& species);

    const TSampleSources& FSources;
    const TGeoOutline& FOutline;
    std::function<void(const QString&)> FProgress;
};
