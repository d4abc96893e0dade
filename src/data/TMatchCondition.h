#pragma once

#include "platform/TSqlStatement.h"

#include <QStringList>

class TDefn;
class TIniFiler;

// The match of the settings as a condition on the records of a species table, so that the store
// passes over the species the match would hide instead of handing every record over to be
// matched. It holds for exactly the records whose species the match keeps in play, read as
// TSpeciesRecordReader reads them: a missing value, or a variation field the table lacks, counts
// as 0. The match itself is still run on what the store returns; the condition only saves
// reading the rest.
class TMatchCondition
{
public:
    // tableFields are the fields the species table has. An empty text: every species may be in
    // play, so there is no condition.
    static TSqlStatement Of(const TIniFiler& settings, const TDefn& defn,
                            const QStringList& tableFields);
};
