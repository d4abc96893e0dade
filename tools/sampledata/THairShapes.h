#pragma once

#include "THairStyle.h"
#include "TSampleRandom.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// Draws the parts of a hair that identification looks at, each in the form named by the
// state keys of the definition source (data/definitions/states.tsv): cross-sections, medulla,
// cuticle scales, tips and whole-hair profiles. The shaft always runs from its base at the
// left to its tip at the right. Unknown keys throw EVelloraError.
class THairShapes
{
public:
    // The outline of a cross-section `size` wide, centred on the origin.
    static QPainterPath CrossSection(const QString& key, double size);
    static void DrawCrossSection(QPainter& painter, const QString& key, const QPointF& centre,
                                 double size, double angle, bool withMedulla,
                                 const THairStyle& style, TSampleRandom& random);

    // A straight piece of shaft filling `shaft`, with the medulla or the cuticle scales.
    static QPainterPath DrawShaft(QPainter& painter, const QRectF& shaft, const THairStyle& style,
                                  TSampleRandom& random);
    static void DrawMedulla(QPainter& painter, const QString& key, const QRectF& shaft,
                            const THairStyle& style, TSampleRandom& random);
    static void DrawScales(QPainter& painter, const QString& pattern, const QString& margin,
                           const QString& distance, const QRectF& shaft, const THairStyle& style,
                           TSampleRandom& random);

    // A hair from `uStart` (0 = base) to its tip, fitted to `area` at `width` pixels wide.
    static void DrawHair(QPainter& painter, const QString& profile, const QString& tip,
                         const QRectF& area, double uStart, double width, const THairStyle& style,
                         TSampleRandom& random);

    // The picture of state 0: a question mark over a faint piece of shaft.
    static void DrawUnknown(QPainter& painter, const QRectF& area, const THairStyle& style);

    // Pigment granules inside `region`, drawn out `stretch` times along the x axis.
    static void DrawGranules(QPainter& painter, const QPainterPath& region, const THairStyle& style,
                             TSampleRandom& random, int count, double stretch = 1.0);
};
