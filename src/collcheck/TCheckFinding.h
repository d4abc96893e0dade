#pragma once

#include <QList>
#include <QString>

// How much a finding of the collection check matters: an error is data the program refuses or
// cannot use as it stands; a warning is a weak point that leaves the key less sure.
enum TCheckSeverity : int
{
    csError = 0,
    csWarning
};

// What a finding is about, in the order the report lists them.
enum TCheckKind : int
{
    ckNames = 0,
    ckIds,
    ckRanges,
    ckExactSets,
    ckFuzzySets,
    ckUnknown,
    ckPictures,
    ckStatePictures,
    ckMap,
    ckNotes
};

// A species as a finding names it.
struct TCheckSpecies
{
    int Id = 0;
    QString Latin;
    QString Common;

    bool operator==(const TCheckSpecies&) const = default;
};

// One thing the collection check found, about one species or a set of them, in plain words.
struct TCheckFinding
{
    TCheckSeverity Severity = csWarning;
    TCheckKind Kind = ckNames;
    QList<TCheckSpecies> Species;
    QString Message;

    bool operator==(const TCheckFinding&) const = default;
};

using TCheckFindings = QList<TCheckFinding>;
