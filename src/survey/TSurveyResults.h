#pragma once

#include "THairConclusion.h"

#include <QJsonObject>
#include <QList>

class TSurveyFile;

// What a survey's hairs add up to, for the whole survey or the samples chosen: for each species,
// and for each "one of" set taken as a whole, the samples holding it (its frequency of
// occurrence) and its hairs, beside the hairs not identified. Shares are of the samples with at
// least one hair and of all the hairs.
class TSurveyResults
{
public:
    struct TRow
    {
        bool FOneOf = false;
        QList<TSurveyTaxon> FSpecies;
        int FSamples = 0;
        int FHairs = 0;
    };

    // Counts the samples with these ids, or every sample when none are given.
    static TSurveyResults Of(TSurveyFile& file, const QList<qint64>& samples = {});

    // Most samples first, then most hairs, then by name.
    const QList<TRow>& Rows() const { return FRows; }
    int SampleCount() const { return FSamples; }
    int HairCount() const { return FHairs; }
    int UnidentifiedHairs() const { return FUnidentified; }
    double SampleShare(const TRow& row) const { return share(row.FSamples, FSamples); }
    double HairShare(const TRow& row) const { return share(row.FHairs, FHairs); }
    double UnidentifiedShare() const { return share(FUnidentified, FHairs); }
    // The row's species in words: "Vombatus ursinus" or "one of A | B".
    static QString Label(const TRow& row);

    QJsonObject ToJson() const;

private:
    static double share(int part, int whole) { return whole == 0 ? 0.0 : double(part) / whole; }

    QList<TRow> FRows;
    int FSamples = 0;
    int FHairs = 0;
    int FUnidentified = 0;
};
