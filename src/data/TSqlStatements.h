#pragma once

#include "platform/TSqlStatement.h"

#include <QString>
#include <QStringList>

// Every SQL statement the program issues. The numbers are bound as parameters (":df",
// ":lower", ":upper", ":id"); the texts are otherwise the program's own, run by the store as
// written. In the Twain statements df is the feature's ordinal and lower and upper are the
// exclusive bounds of one sample: the sample image ids of (sample, image 0, df) and of
// (sample + 1, image 0, df).
class TSqlStatements
{
public:
    // "HierarchyDb", then "UserDataDb" when it has a table "species": filling the species list.
    // Only the fields named (every field when none is), which are the program's own field names,
    // of the species for which the condition, when there is one, holds.
    static TSqlStatement SelectSpecies(const QStringList& fields = {},
                                       const TSqlStatement& condition = {});
    // "HierarchyDb": the names of the species whose ids the JSON array ids holds, in id order.
    static TSqlStatement SelectSpeciesNames(const QString& ids);
    // "HierarchyDb": the id of every reference species, in order.
    static TSqlStatement SelectSpeciesIds();
    // "HierarchyDb": the name of a tree node. nameField is "Common" or "Latin", levelTable the
    // table of a level ("SubClass", "Order", "Family", "Species").
    static TSqlStatement SelectLevelName(const QString& nameField, const QString& levelTable,
                                         int id);

    // "UserDataDb", table "Twain".
    static TSqlStatement TwainFeatureImages(int df);                      // all samples' images
    static TSqlStatement TwainSampleImages(int lower, int upper, int df); // one sample's images
    static TSqlStatement TwainSampleImageIds(int lower, int upper, int df);
    static TSqlStatement TwainFeatureImageIds(int df); // the samples of a feature
    static TSqlStatement DeleteTwainFeature(int df);
    static TSqlStatement DeleteTwainSample(int lower, int upper, int df);
    static TSqlStatement BrowseTwainFeature(int df);
    static TSqlStatement BrowseTwainSample(int lower, int upper, int df);
    static TSqlStatement NextTwainSampleIds(int df); // for the next sample number
    static TSqlStatement AllTwainIds();              // for the highest sample number
    static TSqlStatement NextTwainImageIds(int lower, int upper, int df); // next image number
};
