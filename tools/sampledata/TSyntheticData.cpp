/*
 * Makes a synthetic species list and writes it as reference databases. MakeSpecies takes every
 * value from one generator seeded by `seed` in a fixed order, so the same count and seed give the
 * same list. Write stages the Hierarchy, HairDefn and HairData folders in a temporary folder,
 * fills them through TSampleTables, and only then installs them into the Data folder.
 */
#include "TSyntheticData.h"

#include "TSampleDatabase.h"
#include "TSampleRandom.h"
#include "TSampleTables.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "maps/TMapPlaces.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each state from 1 up to the last is included on its own with probability `chance`. With 0.15 and
// six states about 0.9 states are expected, and the set may be empty.
int32_t RandomSet(TDiagFeature feature, TSampleRandom& random, double chance)
{
    TByteSet set;
    for (int state = 1; state <= LastFeatureState(feature); ++state)
        if (random.Chance(chance))
            set.include(state);
    return EncodeFeatureSet(feature, set);
}

} // namespace

QList<TSpeciesSource> TSyntheticData::MakeSpecies(int count, uint64_t seed) const
{
    if (count < 1 || count > cMaxSpecies)
        throw EVelloraError(
            QStringLiteral("TSyntheticData: the species count must be 1 to %1").arg(cMaxSpecies));
    TSampleRandom random(seed);
    QList<TSpeciesSource> result;
    result.reserve(count);
    for (int id = 1; id <= count; ++id) {
        TSpeciesSource species;
        species.id = id;
        // Consecutive ids share a family, as in a taxonomically ordered list.
        const TTaxonSource& family =
            FSources.Families.at(int((int64_t(id - 1) * FSources.Families.size()) / count));
        species.family = family.id;
        species.order = family.parent;
        species.subClass = FSources.Taxon(ltOrder, species.order).parent;
        species.latin = QStringLiteral("Synthetica %1").arg(id);
        species.common = QStringLiteral("Synthetic species %1").arg(id);
        species.status = QStringLiteral("native");
        for (const TDiagFeature feature :
             {dfXct, dfMedulla, dfScPattern, dfScDistance, dfScMargin, dfHairTip, dfProfile}) {
            // The loop draws the state and then the variations for each feature in a fixed order,
            // which keeps the output tied to the seed.
            species.primary[feature] = random.Int(1, LastFeatureState(feature));
            species.variations[feature] = RandomSet(feature, random, 0.15);
        }
        species.primary[dfDiameter] = random.Int(5, 300);
        species.primary[dfLength] = random.Int(3, 500);
        // Diameter and length variations come from the measurement instead of being drawn, so the
        // classes always agree with the value.
        species.variations[dfDiameter] =
            TSampleSources::DiameterClasses(species.primary[dfDiameter]);
        species.variations[dfLength] = TSampleSources::LengthClasses(species.primary[dfLength]);
        // At least one state and one region, as for every real species.
        QList<TLocation> states;
        QList<TLocation> regions;
        for (const TMapPlace& place : TMapPlaces::All())
            (place.onStateMap ? states : regions).append(place.location);
        // One forced pick from each list, then each place again with a 25% chance. The codes are
        // ORed together, so a place chosen twice is simply set again.
        for (const QList<TLocation>* places : {&states, &regions}) {
            species.location |=
                EncodeFeatureInt(dfLocation, places->at(random.Int(0, int(places->size()) - 1)));
            for (const TLocation place : *places)
                if (random.Chance(0.25))
                    species.location |= EncodeFeatureInt(dfLocation, place);
        }
        result.append(species);
    }
    return result;
}

void TSyntheticData::Write(const QString& dataDir, int count, uint64_t seed) const
{
    const QList<TSpeciesSource> species = MakeSpecies(count, seed);
    // The staging folder is removed when this function returns or throws.
    QTemporaryDir staging(TSampleDatabase::StagingBase() +
                          QStringLiteral("/vellora-synthetic-XXXXXX"));
    if (!staging.isValid())
        throw EVelloraError(QStringLiteral("TSyntheticData: cannot make a staging folder"));
    const QStringList folders = {QStringLiteral("Hierarchy"), QStringLiteral("HairDefn"),
                                 QStringLiteral("HairData")};
    for (const QString& folder : folders)
        TSampleDatabase::Empty(staging.filePath(folder));
    const TGeoOutline noMaps;
    const TSampleTables tables(FSources, noMaps);
    tables.WriteHierarchy(staging.filePath(folders[0]), species, {}, true);
    tables.WriteDefinitions(staging.filePath(folders[1]), false);
    tables.WriteHairData(staging.filePath(folders[2]), species, {}, false);
    // Install is reached only after all three tables are written, so a failure while writing
    // leaves the Data folder as it was.
    for (const QString& folder : folders)
        TSampleDatabase::Install(staging.filePath(folder), QDir(dataDir).filePath(folder));
}
