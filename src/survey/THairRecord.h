#pragma once

#include "THairConclusion.h"
#include "THairCriteria.h"

#include <QList>
#include <QString>

// A recorded image of the hair and its measurements in words, as the image's record had them.
struct THairImage
{
    QString FPath;
    QString FMeasurements;

    bool operator==(const THairImage&) const = default;
};

// One hair of a sample and everything its identification rested on: the search as set, the
// species group and the reference data it was made against (its folder and a fingerprint of its
// contents), the species left in play, the conclusion and the images.
struct THairRecord
{
    qint64 FId = 0;
    qint64 FSample = 0;
    // The hair's number within its sample, from 1.
    int FNumber = 0;
    THairCriteria FCriteria;
    QString FGroup;
    QString FDataFolder;
    QString FFingerprint;
    QList<int> FInPlay;
    THairConclusion FConclusion;
    QList<THairImage> FImages;
};

// One edit of a kept conclusion: who made it, when, and the conclusion before and after.
struct TConclusionChange
{
    QDateTime FWhen;
    QString FBy;
    THairConclusion FWas;
    THairConclusion FNow;
};
