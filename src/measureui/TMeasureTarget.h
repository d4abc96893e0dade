#pragma once

#include "core/Vocabulary.h"
#include "measure/TCalibration.h"
#include "measure/TMeasurement.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

// A recorded image offered for measuring, with what its owner does with the results.
struct TMeasureTarget
{
    QImage Image;
    QString ImageName; // "image 3 of sample 2"
    TCalibration Calibration;
    QList<TMeasurement> Measurements;
    // Why the measurements kept with the image could not be read; empty when they were. Those
    // stay in the store untouched, and no others can be kept with the image.
    QString Unreadable;
    // Keeps the image's measurements; false, with the user told, when they could not be kept.
    std::function<bool(const QList<TMeasurement>&)> Save;
    // Makes a value measured on the image a Search criterion (diameter in µm, length in mm);
    // false, with the user told, when it could not be set.
    std::function<bool(TDiagFeature, int)> UseAsCriterion;
    // Lets the user calibrate; the image's calibration afterwards.
    std::function<TCalibration()> Calibrate;
};
