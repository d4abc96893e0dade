#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <algorithm>

// A species as a conclusion names it: its id in the reference data and its names when the hair
// was identified, so that the survey reads the same whatever later becomes of the data.
struct TSurveyTaxon
{
    int FId = 0;
    QString FScientific;
    QString FVernacular;

    bool operator==(const TSurveyTaxon&) const = default;
};

// What was concluded about one hair: one species, one of a set the key cannot tell apart, or
// not identified and why; how sure, by whom, when, and a remark.
struct THairConclusion
{
    enum TKind : int
    {
        ckOne = 0,
        ckOneOf,
        ckNotIdentified
    };
    enum TQualifier : int
    {
        cqCertain = 0,
        cqProbable,
        cqPossible
    };

    TKind FKind = ckNotIdentified;
    // Ordered by id, so that one set is always written alike.
    QList<TSurveyTaxon> FSpecies;
    QString FReason;
    TQualifier FQualifier = cqCertain;
    QString FExaminer;
    QDateTime FWhen;
    QString FRemark;

    static QString KindName(TKind kind);
    // The kind and qualifier as stored; a number out of range is taken as the nearest one.
    static TKind KindFrom(qint64 stored) { return TKind(std::clamp<qint64>(stored, 0, 2)); }
    static TQualifier QualifierFrom(qint64 stored)
    {
        return TQualifier(std::clamp<qint64>(stored, 0, 2));
    }
    static QString QualifierName(TQualifier qualifier);
    // Species concluded in words: "Vombatus ursinus", "one of A | B", "not identified".
    static QString Words(TKind kind, const QList<TSurveyTaxon>& species);
    QString SpeciesWords() const { return Words(FKind, FSpecies); }
    // Raises EVelloraError saying what to mend when the conclusion cannot be kept as it is.
    void Check() const;
    // The species in id order; a set given in any order is the same set.
    void SortSpecies();

    QJsonObject ToJson() const;
    static THairConclusion FromJson(const QJsonObject& json);

    bool operator==(const THairConclusion&) const = default;
};
