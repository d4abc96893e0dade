#pragma once

#include "TCalibration.h"
#include "TMeasurement.h"

#include <QList>
#include <QString>
#include <QStringList>

// Measurements and calibrations in the words every window, report and the key tool show them in.
// Micrometres are given to a tenth, pixels to a tenth, the medullary index to two places; a
// mean of several profiles is given with its spread, to no finer a place than the spread's
// first digit.
class TMeasureText
{
public:
    // "Hair width 52.3 µm (209.2 px)", "Hair width 16.2 ± 0.4 µm (81 ± 2 px), 25 profiles"; a
    // measurement of an image without a calibration is given in pixels alone.
    static QString Line(const TMeasurement& measurement, double umPerPixel);
    static QStringList Lines(const QList<TMeasurement>& measurements, double umPerPixel);
    // "Calibration 40× objective, camera A: 0.25 µm per pixel", or "No calibration".
    static QString Calibration(const TCalibration& calibration);
    // "40× objective, camera A: 0.25 µm per pixel", as a list of calibrations shows it.
    static QString NameAndScale(const TCalibration& calibration);
    // The same after a "Calibration:" caption of its own: NameAndScale, or "None".
    static QString CalibrationValue(const TCalibration& calibration);
    // The kind's name as a heading or a tool's name: "Length", "Hair width" ...
    static QString KindName(TMeasureKind kind);
};
