#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <QStringList>

// What a column of a species spreadsheet holds: one field of a species, by the name the export
// writes as its heading and the key a command line names it by.
enum TTableField : int
{
    tfNone = -1,
    tfLatin = 0,
    tfCommon,
    tfSubClass,
    tfSubClassCommon,
    tfOrder,
    tfOrderCommon,
    tfFamily,
    tfFamilyCommon,
    // The nine hair features, in the order of TDiagFeature from dfXct.
    tfFirstFeature,
    tfLastFeature = tfFirstFeature + int(dfProfile) - int(dfXct),
    tfStates,
    tfRegions,
    tfStatesNowAndThen,
    tfRegionsNowAndThen,
    tfNotes,
    tfCount
};

// The layout of a species spreadsheet: the fields in the order the export writes them, their
// headings and keys, and the other words for them that a heading written by hand may use.
class TTableColumns
{
public:
    static QString Heading(TTableField field);
    static QString Key(TTableField field);
    // Every field's heading, in order: the first row the export writes.
    static QStringList Headings();
    static QStringList Keys();
    // The field a heading names, by its heading, its key or a usual other word for it, letter
    // case, blanks and punctuation aside; tfNone when none fits.
    static TTableField Guess(const QString& heading);
    // The field of a key or heading as a person types it; tfNone when there is none.
    static TTableField ByKey(const QString& key);

    static bool IsFeature(TTableField field)
    {
        return field >= tfFirstFeature && field <= tfLastFeature;
    }
    static TDiagFeature Feature(TTableField field)
    {
        return TDiagFeature(int(dfXct) + int(field) - int(tfFirstFeature));
    }
    static TTableField OfFeature(TDiagFeature df)
    {
        return TTableField(int(tfFirstFeature) + int(df) - int(dfXct));
    }
    static bool IsMeasured(TTableField field);
    // The fields a species cannot be made without; a feature left out is "Unknown".
    static bool IsRequired(TTableField field);
};
