#pragma once

#include <QPointF>
#include <QString>

// A named scale of images taken through one optical set-up: how many micrometres one pixel spans.
struct TCalibration
{
    QString Name;
    double UmPerPixel = 0;

    // The scale given by a line of known length drawn on an image of a stage micrometer or
    // anything else of known size. Raises EVelloraError for a line too short to measure, a
    // length that is not positive, or an empty name.
    static TCalibration FromLine(const QString& name, QPointF from, QPointF to, double lengthUm);

    bool IsValid() const { return UmPerPixel > 0; }
    bool operator==(const TCalibration&) const = default;
};
