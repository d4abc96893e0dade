#pragma once

#include "TSampleSources.h"

#include <QByteArray>

// The reference notes of the sample data as rich text: for a species its place in the
// hierarchy, the remark of the source, its distribution and a summary of its hair; for a
// family its note and the species of the data set that belong to it.
class TSampleNotes
{
public:
    explicit TSampleNotes(const TSampleSources& sources) : FSources(sources) {}

    QByteArray Species(const TSpeciesSource& species) const;
    QByteArray Family(const TTaxonSource& family, const QList<TSpeciesSource>& members) const;

private:
    QString Distribution(int32_t location) const;
    QString Hair(const TSpeciesSource& species) const;
    QString Form(const TSpeciesSource& species, TDiagFeature feature) const;

    const TSampleSources& FSources;
};
