#pragma once

#include "TSampleSources.h"

#include <QString>
#include <cstdint>

// A large made-up reference data set for scale benchmarks: `count` species (up to 65,535)
// spread over the real hierarchy, each with random but valid states, variations, measurements
// and distribution, and its notes; definition tables with labels only, and no pictures.
class TSyntheticData
{
public:
    explicit TSyntheticData(const TSampleSources& sources) : FSources(sources) {}

    QList<TSpeciesSource> MakeSpecies(int count, uint64_t seed) const;
    void Write(const QString& dataDir, int count, uint64_t seed) const;

    static constexpr int cMaxSpecies = 65535;

private:
    const TSampleSources& FSources;
};
