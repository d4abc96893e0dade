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
    TMeasurement HairWidth(QPointF from, QPointF to) const;
    // The line runs across the hair through its medulla; gives the medullary index.
    TMeasurement Medulla(QPointF from, QPointF to) const;
    // The line runs along the hair; the scale margins are found from the profile...
    TMeasurement Scales(QPointF from, QPointF to) const;
    // ... or are the marks the user set, taken where they fall onto the line.
    TMeasurement MarkedScales(QPointF from, QPointF to, const QList<QPointF>& marks) const;

private:
    TMeasurement Started(TMeasureKind kind, QPointF from, QPointF to) const;
    // The hair's edges along the line and, for the medulla, the medulla's inside them.
    TMeasurement Across(TMeasureKind kind, QPointF from, QPointF to) const;
    // The cosine of the angle between the line and the square across the hair, which turns a
    // width along the line into the hair's own.
    double SquareShare(QPointF from, QPointF to, const TEdgePair& hair) const;
    TMeasurement Counted(TMeasurement measurement, const QVector<double>& margins) const;

    TIntensityProfile FProfile;
    double FUmPerPixel;
};
