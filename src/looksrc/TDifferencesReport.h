#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QTextDocument;
class TDefnString;
class TDefnStrings;
class TSpeciesItem;

// The table of the features on which a few species differ, one column per species: each cell
// holds the drawing of the species' state, its label and, after "also", its variations; the
// measurements and the distribution in words. Copied and printed like the species descriptions.
class TDifferencesReport
{
public:
    // comName 1 names the species by their common names, anything else by their Latin names.
    static void Build(QTextDocument& document, TDefnStrings& strings,
                      const std::vector<const TSpeciesItem*>& species, int comName);
    static QString SpeciesName(const TSpeciesItem& item, int comName);
    // A cell's words: the recorded value, "not recorded" for none, and the variations of a
    // picture feature, lowest state first.
    static QString ValueWords(TDefnString& line, int32_t value);
    static QStringList VariationWords(TDefnString& line, int32_t variations);
};
