#pragma once

#include "TCalibration.h"
#include "TMeasurement.h"

#include <QList>

class TDataSet;

// The calibration and the measurements of a recorded image, in the fields of its record in the
// user's image table. A table of an earlier version that could not gain the fields reads as
// having neither; writing to it raises EVelloraError saying so.
class TImageMeasureFields
{
public:
    // Of the current record; an image without a calibration gives an invalid one. A scale kept
    // that is not a number within the range raises EVelloraError with the reason.
    static TCalibration ReadCalibration(const TDataSet& record);
    static QList<TMeasurement> ReadMeasurements(const TDataSet& record);

    // Into the record being edited or inserted; the caller posts it. An invalid calibration
    // clears the image's.
    static void WriteCalibration(TDataSet& record, const TCalibration& calibration);
    static void WriteMeasurements(TDataSet& record, const QList<TMeasurement>& measurements);
};
