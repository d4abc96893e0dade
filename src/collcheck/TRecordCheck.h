#pragma once

#include "TCheckFinding.h"

#include <QStringList>

class TSpeciesRecord;

// What one species record lacks or breaks on its own: names against the editor's rules,
// measurements missing or out of order, features recorded as unknown, picture pages without
// pictures, and no distribution map or notes.
class TRecordCheck
{
public:
    static TCheckFindings Findings(const TSpeciesRecord& record);
    // The species as a finding names it.
    static TCheckSpecies SpeciesOf(const TSpeciesRecord& record);
    // "a", "a and b", "a, b and c".
    static QString Listed(const QStringList& words);

private:
    static void Names(const TSpeciesRecord& record, TCheckFindings& findings);
    static void Ranges(const TSpeciesRecord& record, TCheckFindings& findings);
    static void Unknown(const TSpeciesRecord& record, TCheckFindings& findings);
    static void Pictures(const TSpeciesRecord& record, TCheckFindings& findings);
    static void MapAndNotes(const TSpeciesRecord& record, TCheckFindings& findings);
};
