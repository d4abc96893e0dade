#pragma once

#include <QPointF>
#include <QString>

// A named scale of images taken through one optical set-up: how many micrometres one pixel spans.
struct TCalibration
{
    // The scales a set-up that images hairs can have: a nanometre to a centimetre per pixel.
    static constexpr double cMinUmPerPixel = 0.001;
    static constexpr double cMaxUmPerPixel = 10000;

    QString Name;
    double UmPerPixel = 0;

    // The scale given by a line of known length drawn on an image of a stage micrometer or
    // anything else of known size. Raises EVelloraError for a line too short to measure, a
    // length that is not positive, or an empty name.
    static TCalibration FromLine(const QString& name, QPointF from, QPointF to, double lengthUm);

    // A scale within the range; 0 (no scale), a negative, infinite or NaN one is not.
    bool IsValid() const { return ScaleProblem(UmPerPixel).isEmpty(); }
    // Why a scale cannot be used, in words; empty when it is within the range.
    static QString ScaleProblem(double umPerPixel);
    bool operator==(const TCalibration&) const = default;
};
