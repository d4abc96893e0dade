#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// One sample of a survey: a scat, a hair tube, a pellet or a case item, where and when it was
// collected. The hair count, the species found and the status follow from its hairs and are
// filled in when samples are read.
struct TSurveySample
{
    enum TStatus : int
    {
        ssNotStarted = 0,
        ssInProgress,
        ssDone
    };

    qint64 FId = 0;
    QString FLabel;
    QString FKind;
    QDate FCollected;
    // The place as the location map names it: a state or a region (a TLocation code, 0 for
    // none) and its name.
    bool FStateMap = true;
    int FPlace = 0;
    QString FPlaceName;
    std::optional<double> FLatitude;
    std::optional<double> FLongitude;
    QString FCollector;
    QString FNotes;
    // How many hairs are to be examined; 0 when the sample is done with its first hair.
    int FPlannedHairs = 0;

    int FHairCount = 0;
    QStringList FSpeciesFound;

    TStatus Status() const;
    static QString StatusName(TStatus status);
    // Raises EVelloraError saying what to mend when the sample cannot be kept as it is.
    void Check() const;
};
