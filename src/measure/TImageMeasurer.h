#pragma once

#include "TEdgeFinder.h"
#include "TIntensityProfile.h"
#include "TMeasurement.h"

#include <QImage>
#include <QList>
#include <QPointF>

// The measuring tools on one image at one scale (µm per pixel; 0 when the image has none, and
// then only pixels are given). Every tool works along a line the user draws from `from` to `to`.
// A line along which the tool finds nothing raises EVelloraError saying what to draw instead.
class TImageMeasurer
{
public:
    TImageMeasurer(const QImage& image, double umPerPixel);

    TMeasurement Length(QPointF from, QPointF to) const;
    // The line runs across the hair, from background to background, square to it or aslant: the
    // width is the hair's own, square to its axis; the edges are where the line crosses them.
    // It is read on profiles parallel to the line over a stretch of the hair centred on it and
    // given as their mean, with their spread and their number.
    TMeasurement HairWidth(QPointF from, QPointF to) const;
    // The line runs across the hair through its medulla; gives the medullary index, read on the
    // same profiles. A medulla whose sides cannot be told from the hair's is an error that says
    // so, not a hair without one.
    TMeasurement Medulla(QPointF from, QPointF to) const;
    // The line runs along the hair; the scale margins are found from the profile...
    TMeasurement Scales(QPointF from, QPointF to) const;
    // ... or are the marks the user set, taken where they fall onto the line.
    TMeasurement MarkedScales(QPointF from, QPointF to, const QList<QPointF>& marks) const;

private:
    TMeasurement Started(TMeasureKind kind, QPointF from, QPointF to) const;
    // The hair's edges along the line and, for the medulla, the medulla's inside them.
    TMeasurement Across(TMeasureKind kind, QPointF from, QPointF to) const;
    // How far along the line the hair's edges move for each pixel the line is moved sideways
    // (the tangent of the angle between the line and the square across the hair); 0 where it
    // cannot be told.
    double Slant(QPointF from, QPointF to, const TEdgePair& hair) const;
    TMeasurement Counted(TMeasurement measurement, const QVector<double>& margins) const;

    TIntensityProfile FProfile;
    double FUmPerPixel;
};
