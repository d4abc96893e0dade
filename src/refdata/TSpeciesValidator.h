#pragma once

#include "TRecordProblem.h"

#include <QList>

class TDefnServer;
class TSpeciesRecord;

// Decides whether a species record can be saved: both names given, unique among the other
// species and of the size the tables hold, the Latin name a genus and a species with an optional
// subspecies, every taxon chosen or named, the order in the sub-class and the family in the
// order where the other species have them, a usual state chosen for every feature ("Unknown" counts
// as a choice), every picture a JPEG image and no page with more pictures than the tables hold.
class TSpeciesValidator
{
public:
    explicit TSpeciesValidator(TDefnServer& defnServer);

    // In the order of the editor's pages; empty when the record can be saved.
    TRecordProblems Problems(const TSpeciesRecord& record) const;
    // The problems of each of many new species (Id 0), each checked against the data alone, not
    // against the others: the data is read once for all of them.
    QList<TRecordProblems> ProblemsOfNew(const QList<TSpeciesRecord>& records) const;

    // What the names alone break: a name missing, too long or holding control characters, and a
    // Latin name that is not a genus and a species with an optional subspecies. Whether another
    // species has a name already is left to Problems.
    static TRecordProblems NameProblems(const TSpeciesRecord& record);
    // Two names are the same name when their keys are equal: letter case and surrounding blanks
    // do not count.
    static QString NameKey(const QString& name);

    // The characters the species table holds in its Latin and its common name, for the editor to
    // limit its boxes to as the names are typed.
    static int SpeciesNameSize(bool latin);

private:
    // What the checks compare a record with: the other species and the taxa of the data.
    struct TKnown;
    TKnown Known(int except) const;
    TRecordProblems Problems(const TSpeciesRecord& record, const TKnown& known) const;
    void CheckNames(const TSpeciesRecord& record, const TKnown& known,
                    TRecordProblems& problems) const;
    void CheckTaxa(const TSpeciesRecord& record, const TKnown& known,
                   TRecordProblems& problems) const;
    void CheckPlace(const TSpeciesRecord& record, const TKnown& known,
                    TRecordProblems& problems) const;
    void CheckHair(const TSpeciesRecord& record, TRecordProblems& problems) const;
    void CheckPictures(const TSpeciesRecord& record, TRecordProblems& problems) const;

    TDefnServer& FDefnServer;
};
