#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <functional>
#include <vector>

class QXmlStreamWriter;
class TSddMediaWriter;
class TSpeciesItem;
class TSpeciesList;

// One coded description per species: its taxon, the areas it occurs in, its pictures, the
// usual state of each feature with the variations the key also accepts (marked with the
// variation modifier), and its maximum diameter and length.
class TSddDescriptionWriter
{
public:
    TSddDescriptionWriter(const TSpeciesList& species, const TSddMediaWriter& media);

    // progress, when set, is told how many species are written, before the first and after
    // each.
    void Write(QXmlStreamWriter& xml, const std::function<void(int, int)>& progress = {});

private:
    struct TCharacter
    {
        TDiagFeature FFeature = dfNone;
        QString FId;
        // By state; the first, for state 0, is not used.
        std::vector<QString> FStateIds;
    };

    void writeDescription(QXmlStreamWriter& xml, const TSpeciesItem& item);
    void writeSummary(QXmlStreamWriter& xml, const TSpeciesItem& item);
    static void writeCategorical(QXmlStreamWriter& xml, const TSpeciesItem& item,
                                 const TCharacter& character);

    const TSpeciesList& FSpecies;
    const TSddMediaWriter& FMedia;
    std::vector<TCharacter> FCharacters;
};
