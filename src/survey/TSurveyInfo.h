#pragma once

#include <QString>
#include <QStringList>

// What a survey is: a study or a case, named and described, with the people who examine its
// hairs. The id is made once with the file and names the survey's records in exports.
struct TSurveyInfo
{
    enum TKind : int
    {
        skDietStudy = 0,
        skHairTube,
        skForensicCase,
        skTeaching
    };

    QString FName;
    TKind FKind = skDietStudy;
    QString FDescription;
    QStringList FExaminers;
    QString FId;

    static QString KindName(TKind kind)
    {
        switch (kind) {
        case skHairTube:
            return QStringLiteral("hair-tube survey");
        case skForensicCase:
            return QStringLiteral("forensic case");
        case skTeaching:
            return QStringLiteral("teaching");
        case skDietStudy:
            break;
        }
        return QStringLiteral("diet study");
    }
};
