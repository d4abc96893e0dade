/*
 * Draws hair pictures for sample data onto a caller's QPainter: section outlines, shafts, medulla
 * patterns, cuticle scale margins, whole hairs, and a placeholder for an unknown value. Each
 * routine chooses its shape from a string key, accepts "unknown" as a default, and throws
 * EVelloraError on any other key it does not recognise. THairStyle supplies the colours and line
 * width, and its photo flag adds photographic touches such as granules, refraction shading and
 * light relief edges. All randomness comes from the caller's TSampleRandom, and each drawing
 * method saves and restores the painter around its work.
 */
#include "THairShapes.h"

#include "core/EVelloraError.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <functional>

namespace {

constexpr double cPi = 3.14159265358979323846;

// Marked [[noreturn]] so that the key-dispatch functions can end with this call and need no return
// value after it; the message names the method (what) and the rejected key.
[[noreturn]] void UnknownKey(const char* what, const QString& key)
{
    throw EVelloraError(
        QStringLiteral("THairShapes.%1: unknown key \"%2\"").arg(QLatin1String(what), key));
}

// Wraps an ellipse centred at (cx, cy) in a path so that it can be combined with united and
// subtracted.
QPainterPath Ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// A closed outline through `corners` with rounded corners (a quadratic curve through the middle
// of every edge), used for shapes that must not look machine-cut.
QPainterPath Rounded(const QList<QPointF>& corners)
{
    QPainterPath path;
    const int n = int(corners.size());
    // mid(i) is the midpoint of edge i to i+1; the indices wrap modulo n, so the last edge joins
    // back to corner 0.
    auto mid = [&](int i) { return (corners[i % n] + corners[(i + 1) % n]) / 2.0; };
    path.moveTo(mid(0));
    // Each corner acts only as a control point, so the outline passes through the edge midpoints
    // and just approaches the corners; for a triangle, three curves run from mid(0) to mid(3),
    // which is mid(0) again.
    for (int i = 1; i <= n; ++i)
        path.quadTo(corners[i % n], mid(i));
    path.closeSubpath();
    return path;
}

// Round caps and joins keep stroked margins and polylines from having sharp ends.
QPen Pen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Margin relief: a shift along the shaft at distance t along a scale margin.
double MarginShift(const QString& margin, double t, double unit)
{
    // Crenate: |sin| gives bumps all to one side, one every 1.6 units; with unit 3 that is a bump
    // every 4.8 along the margin, peaking 2.4 out.
    if (margin == QLatin1String("crenate"))
        return 0.8 * unit * std::abs(std::sin(cPi * t / (1.6 * unit)));
    // Rippled: a full sine that swings both ways, with period 3.2 units and amplitude 0.7 unit.
    if (margin == QLatin1String("rippled"))
        return 0.7 * unit * std::sin(2.0 * cPi * t / (3.2 * unit));
    // Smooth and unknown margins have no relief.
    if (margin == QLatin1String("smooth") || margin == QLatin1String("unknown"))
        return 0.0;
    // Only scale drawing uses this, so the error names DrawScales.
    UnknownKey("DrawScales", margin);
}

// Gap between scale margins as a fraction of shaft height; a 40-high shaft gives 4.8 (close), 8
// (near or unknown) or 13.6 (distant).
double Spacing(const QString& distance, double height)
{
    if (distance == QLatin1String("close"))
        return 0.12 * height;
    if (distance == QLatin1String("near") || distance == QLatin1String("unknown"))
        return 0.2 * height;
    if (distance == QLatin1String("distant"))
        return 0.34 * height;
    UnknownKey("DrawScales", distance);
}

// Inks a scale margin; a photograph gets a light edge beside the dark one (a cast's relief).
void InkMargin(QPainter& painter, const QPainterPath& path, const THairStyle& style)
{
    // The light copy is offset by (1, 0.8), half transparent, and drawn first, so the dark stroke
    // drawn afterwards lies over it.
    if (style.photo) {
        painter.setPen(Pen(QColor(255, 250, 235, 150), style.lineWidth));
        painter.drawPath(path.translated(1.0, 0.8));
    }
    painter.setPen(Pen(style.outline, style.lineWidth));
    painter.drawPath(path);
}

// Strokes one scale margin: a curve across the shaft given as x = f(y), y from y0 to y1, with
// the margin relief added.
void StrokeMargin(QPainter& painter, const std::function<double(double)>& f, double y0, double y1,
                  const QString& margin, double unit, const THairStyle& style)
{
    QPainterPath path;
    // At least 8 segments, otherwise about one per 0.7 of height; a span of 40 gives int(40 / 0.7)
    // = 57 segments.
    const int steps = std::max(8, int((y1 - y0) / 0.7));
    for (int i = 0; i <= steps; ++i) {
        const double y = y0 + (y1 - y0) * i / steps;
        // The relief is measured from y0, so every margin begins its relief in the same phase at
        // the top of its span.
        const QPointF p(f(y) + MarginShift(margin, y - y0, unit), y);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    InkMargin(painter, path, style);
}

// Coronal scales: each scale is a ring around the shaft like a stacked crown. Its free margin
// is drawn as the front arc of the ring, bowed towards the tip and toothed, with the back arc
// showing faintly through; at both edges of the shaft the rim stands out as a step.
void DrawCrowns(QPainter& painter, const QString& margin, const QRectF& shaft, double spacing,
                double unit, const THairStyle& style)
{
    const double h = shaft.height();
    // How far the rim stands out beyond each shaft edge, at least 2; a 40-high shaft gets 3.2.
    const double flare = std::max(2.0, h * 0.08);
    // Half-axis of the ring's arc across the shaft, reaching past both edges by the flare: 23.2
    // for that shaft.
    const double reach = h / 2 + flare;
    const double cy = shaft.center().y();
    // Crowns sit 1.7 margin spacings apart; the bow, how far the front arc bulges towards larger x
    // at mid-shaft, is 0.6 of that step.
    const double step = spacing * 1.7;
    const double bow = step * 0.6;
    // Height of one saw tooth along the margin: eight teeth across the shaft.
    const double tooth = h / 8.0;
    // The clip is widened above and below by the flare plus 2, so the rims that stand out beyond
    // the shaft stay visible.
    painter.setClipRect(shaft.adjusted(0, -flare - 2, 0, flare + 2));
    QColor back = style.outline;
    back.setAlpha(90);
    // Starts one step before the left edge and runs one past the right, so crowns cut off by the
    // clip at either end are still drawn.
    for (double xr = shaft.left() - step; xr < shaft.right() + step; xr += step) {
        auto arc = [&](double y) {
            // arc(y) is a unit half-ellipse: 1 at the shaft axis, falling to 0 at cy ± reach, and
            // clamped to 0 beyond.
            return std::sqrt(std::max(0.0, 1.0 - std::pow((y - cy) / reach, 2)));
        };
        QPainterPath hidden;
        QPainterPath rim;
        const int steps = std::max(16, int(2 * reach / 0.7));
        for (int i = 0; i <= steps; ++i) {
            const double y = cy - reach + 2 * reach * i / steps;
            // t runs from 0 to 1 within each tooth, so 0.35 tooth × (1 − t) is a sawtooth that
            // jumps out at each tooth's start and slopes back.
            const double t = std::fmod((y - cy + reach) / tooth, 1.0);
            const QPointF front(xr + bow * arc(y) + tooth * 0.35 * (1.0 - t) +
                                    MarginShift(margin, y - cy + reach, unit),
                                y);
            // The back arc mirrors the front one to the left, without teeth or relief, and is
            // drawn faint.
            const QPointF rear(xr - bow * arc(y), y);
            i == 0 ? rim.moveTo(front) : rim.lineTo(front);
            i == 0 ? hidden.moveTo(rear) : hidden.lineTo(rear);
        }
        // Runs once for the top edge (sign −1) and once for the bottom edge (sign +1).
        for (const double sign : {-1.0, 1.0}) {
            // The flared rim: filled out beyond the shaft, its slope and its step outlined.
            const double edge = cy + sign * h / 2;
            // The triangle has its base on the shaft edge 0.85 step before the crown, its lip at
            // the rim's outer tip, and its foot on the edge at the crown; it is filled with cortex
            // and then outlined along base, lip and foot only, so the edge line is left open.
            const QPointF base(xr - step * 0.85, edge);
            const QPointF lip(xr, cy + sign * reach);
            const QPointF foot(xr, edge);
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.cortex);
            painter.drawPolygon(QPolygonF({base, lip, foot}));
            painter.setPen(Pen(style.outline, style.lineWidth * 0.9));
            painter.drawPolyline(QPolygonF({base, lip, foot}));
        }
        // The rim triangles left a cortex brush set, which would otherwise fill the arc paths.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Pen(back, style.lineWidth * 0.8));
        painter.drawPath(hidden);
        InkMargin(painter, rim, style);
    }
}

// A cylinder of keratin in transmitted light: the edges bend the light away and look dark,
// with a bright line just inside them; the middle passes the light and glows a little.
QLinearGradient Refraction(const QRectF& shaft, const THairStyle& style)
{
    // The gradient runs vertically, so the shading depends only on the position between the top
    // and bottom edges of the shaft.
    QLinearGradient light(QPointF(0, shaft.top()), QPointF(0, shaft.bottom()));
    QColor dark = style.outline;
    dark.setAlpha(150);
    const QColor clear(0, 0, 0, 0);
    const QColor bright(255, 252, 240, 90);
    const QColor glow(255, 250, 235, 40);
    // The stops are symmetric about 0.5: dark at each edge, clear by 0.06, a bright line at 0.1
    // and 0.9, then clear, and a faint glow in the middle.
    light.setColorAt(0.0, dark);
    light.setColorAt(0.06, clear);
    light.setColorAt(0.1, bright);
    light.setColorAt(0.18, clear);
    light.setColorAt(0.5, glow);
    light.setColorAt(0.82, clear);
    light.setColorAt(0.9, bright);
    light.setColorAt(0.94, clear);
    light.setColorAt(1.0, dark);
    return light;
}

} // namespace

// The outline is centred on the origin and is about size wide along x (half-width r); callers
// place and rotate it.
QPainterPath THairShapes::CrossSection(const QString& key, double size)
{
    const double r = size / 2.0;
    if (key == QLatin1String("circular") || key == QLatin1String("unknown"))
        return Ellipse(0, 0, r, r);
    if (key == QLatin1String("oval"))
        return Ellipse(0, 0, r, r * 0.74);
    if (key == QLatin1String("elliptical"))
        return Ellipse(0, 0, r, r * 0.5);
    if (key == QLatin1String("eye")) {
        QPainterPath path;
        path.moveTo(-r, 0);
        path.cubicTo(-r * 0.5, -r * 0.62, r * 0.5, -r * 0.62, r, 0);
        path.cubicTo(r * 0.5, r * 0.62, -r * 0.5, r * 0.62, -r, 0);
        return path;
    }
    if (key == QLatin1String("concavo-convex")) {
        QPainterPath path;
        path.moveTo(-r, r * 0.12);
        path.cubicTo(-r * 0.95, -r * 0.75, r * 0.95, -r * 0.75, r, r * 0.12);
        path.cubicTo(r * 0.98, r * 0.32, r * 0.8, r * 0.34, r * 0.6, r * 0.24);
        path.cubicTo(r * 0.25, r * 0.06, -r * 0.25, r * 0.06, -r * 0.6, r * 0.24);
        path.cubicTo(-r * 0.8, r * 0.34, -r * 0.98, r * 0.32, -r, r * 0.12);
        return path;
    }
    if (key == QLatin1String("kidney"))
        return Ellipse(0, 0, r, r * 0.66).subtracted(Ellipse(0, r * 0.78, r * 0.36, r * 0.36));
    if (key == QLatin1String("dumb-bell")) {
        // Two circles of radius 0.45r at ±0.55r span the full width, and a flat ellipse 0.24r high
        // joins them at the waist.
        QPainterPath path = Ellipse(-r * 0.55, 0, r * 0.45, r * 0.45)
                                .united(Ellipse(r * 0.55, 0, r * 0.45, r * 0.45));
        return path.united(Ellipse(0, 0, r * 0.6, r * 0.24));
    }
    if (key == QLatin1String("cigar")) {
        // Long and slim: parallel sides that taper to blunt ends.
        const double half = r * 0.2;
        QPainterPath path;
        // With half at 0.2r the section is 2r long and 0.4r high, five to one.
        path.moveTo(-r, 0);
        path.cubicTo(-r, -half * 0.7, -r * 0.8, -half, -r * 0.5, -half);
        path.lineTo(r * 0.5, -half);
        path.cubicTo(r * 0.8, -half, r, -half * 0.7, r, 0);
        path.cubicTo(r, half * 0.7, r * 0.8, half, r * 0.5, half);
        path.lineTo(-r * 0.5, half);
        path.cubicTo(-r * 0.8, half, -r, half * 0.7, -r, 0);
        return path;
    }
    if (key == QLatin1String("triangular"))
        return Rounded({{0, -r * 0.85}, {r * 0.95, r * 0.7}, {-r * 0.95, r * 0.7}});
    if (key == QLatin1String("rectangular")) {
        // Square-cornered, so that it never reads as an ellipse.
        QPainterPath path;
        // A 2r by 1.1r box with corner radius 0.08r.
        path.addRoundedRect(QRectF(-r, -r * 0.55, 2 * r, r * 1.1), r * 0.08, r * 0.08);
        return path;
    }
    if (key == QLatin1String("irregular"))
        return Rounded({{-r * 0.9, -r * 0.3},
                        {-r * 0.3, -r * 0.85},
                        {r * 0.5, -r * 0.6},
                        {r * 0.95, -r * 0.05},
                        {r * 0.6, r * 0.7},
                        {-r * 0.1, r * 0.55},
                        {-r * 0.75, r * 0.8}});
    if (key == QLatin1String("crescent"))
        return Ellipse(0, 0, r, r * 0.7).subtracted(Ellipse(0, r * 0.5, r * 0.92, r * 0.62));
    if (key == QLatin1String("channelled"))
        return Ellipse(0, 0, r, r * 0.68).subtracted(Ellipse(0, -r * 0.42, r * 0.58, r * 0.5));
    if (key == QLatin1String("lobed")) {
        // A central disc of 0.5r, with three discs of 0.46r placed 0.52r out and 120° apart, the
        // first at −90°, which points to negative y.
        QPainterPath path = Ellipse(0, 0, r * 0.5, r * 0.5);
        for (int i = 0; i < 3; ++i) {
            const double a = -cPi / 2 + i * 2 * cPi / 3;
            path = path.united(
                Ellipse(std::cos(a) * r * 0.52, std::sin(a) * r * 0.52, r * 0.46, r * 0.46));
        }
        return path;
    }
    // Any other key throws, which also ends the function without a return value.
    UnknownKey("CrossSection", key);
}

void THairShapes::DrawCrossSection(QPainter& painter, const QString& key, const QPointF& centre,
                                   double size, double angle, bool withMedulla,
                                   const THairStyle& style, TSampleRandom& random)
{
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(angle);
    // The transform rotates the shape about its own origin and then moves it to centre; angle is
    // in degrees.
    const QPainterPath outline = place.map(CrossSection(key, size));
    painter.save();
    // Photo style uses a fixed 1.6 outline in place of the style's line width.
    painter.setPen(Pen(style.outline, style.photo ? 1.6 : style.lineWidth));
    painter.setBrush(style.cortex);
    painter.drawPath(outline);
    if (style.photo)
        DrawGranules(painter, outline, style, random, int(size * size / 40.0));
    if (withMedulla) {
        // The medulla sits in the thickest part of the section: the middle of most shapes,
        // the arch of the hollowed ones.
        const double r = size / 2.0;
        // The shifts put the medulla at the middle of the thick part: for crescent, −0.41r is
        // halfway between −0.7r and −0.12r; for channelled, 0.38r is halfway between 0.08r and
        // 0.68r.
        const double shift = key == QLatin1String("channelled")       ? 0.38 * r
                             : key == QLatin1String("crescent")       ? -0.41 * r
                             : key == QLatin1String("concavo-convex") ? -0.23 * r
                                                                      : 0.0;
        // The box comes from the unrotated outline, so the medulla's size does not change with
        // angle.
        const QRectF box = CrossSection(key, size).boundingRect();
        QTransform inner;
        inner.translate(centre.x(), centre.y());
        inner.rotate(angle);
        inner.translate(0, shift);
        // Radii: 0.14 of the width, capped at 0.3 of the smaller side, by 0.14 of the smaller
        // side; a circular section of size 40 gives 5.6 by 5.6, an elliptical one (40 by 20) gives
        // 5.6 by 2.8.
        const double across = std::min(box.width(), box.height());
        const QPainterPath core =
            inner.map(Ellipse(0, 0, std::min(box.width() * 0.14, across * 0.3), across * 0.14));
        // In photo style the medulla has no outline.
        painter.setPen(style.photo ? Qt::NoPen : Pen(style.outline, 0.8));
        painter.setBrush(style.medulla);
        painter.drawPath(core);
    }
    painter.restore();
}

// Fills the shaft rectangle with cortex, overlays refraction shading in photo style, strokes the
// top and bottom edges, and returns the filled path.
QPainterPath THairShapes::DrawShaft(QPainter& painter, const QRectF& shaft, const THairStyle& style,
                                    TSampleRandom& random)
{
    // Photographed shafts are never quite straight-edged.
    const double wobble = style.photo ? shaft.height() * 0.015 : 0.0;
    // Range is called in both styles, so the same number of values is taken from random whether or
    // not the edges wobble.
    const double phase = random.Range(0, 2 * cPi);
    QPainterPath path;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double x = shaft.left() + shaft.width() * i / steps;
        // The wobble is 1.5% of the height (0.6 on a 40-high shaft); the top and bottom edges use
        // different wavelengths (23 and 19) and a 1.7 phase offset, so they do not move in
        // parallel.
        const QPointF p(x, shaft.top() + wobble * std::sin(phase + x / 23.0));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    // The bottom edge is traced from right to left, so the two edges form one closed outline.
    for (int i = steps; i >= 0; --i) {
        const double x = shaft.left() + shaft.width() * i / steps;
        path.lineTo(x, shaft.bottom() + wobble * std::sin(phase + 1.7 + x / 19.0));
    }
    path.closeSubpath();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.cortex);
    painter.drawPath(path);
    if (style.photo)
        painter.fillPath(path, Refraction(shaft, style));
    painter.setPen(Pen(style.outline, style.lineWidth * (style.photo ? 1.4 : 1.0)));
    // The edge lines are straight along the rectangle, not along the wobbled fill.
    painter.drawLine(QPointF(shaft.left(), shaft.top()), QPointF(shaft.right(), shaft.top()));
    painter.drawLine(QPointF(shaft.left(), shaft.bottom()), QPointF(shaft.right(), shaft.bottom()));
    painter.restore();
    return path;
}

void THairShapes::DrawMedulla(QPainter& painter, const QString& key, const QRectF& shaft,
                              const THairStyle& style, TSampleRandom& random)
{
    const double h = shaft.height();
    const double cy = shaft.center().y();
    painter.save();
    // Clipping 1 inside the top and bottom edges keeps every pattern off the shaft outline.
    painter.setClipRect(shaft.adjusted(0, 1, 0, -1));
    const QPen cellPen = style.photo ? QPen(Qt::NoPen) : Pen(style.outline, 0.9);
    painter.setPen(cellPen);
    painter.setBrush(style.medulla);
    // band(fraction) is a strip centred on the shaft axis, fraction of the height tall, extended 2
    // past each end so the clip leaves no gap at the ends.
    auto band = [&](double fraction) {
        return QRectF(shaft.left() - 2, cy - h * fraction / 2, shaft.width() + 4, h * fraction);
    };
    if (key == QLatin1String("absent") || key == QLatin1String("unknown")) {
        // nothing to draw
    } else if (key == QLatin1String("fragmental")) {
        // Each fragment starts 8 to 18 after the previous start and is 5 to 12 long, so pieces
        // sometimes touch or overlap; each sits up to 0.08h off the axis.
        for (double x = shaft.left() + random.Range(0, 10); x < shaft.right();
             x += random.Range(8, 18)) {
            const double len = random.Range(5, 12);
            const double y = cy + random.Range(-0.08, 0.08) * h;
            painter.drawRoundedRect(QRectF(x, y - h * 0.08, len, h * random.Range(0.12, 0.2)), 2,
                                    2);
        }
    } else if (key == QLatin1String("interrupted")) {
        // Segments 16 to 32 long with gaps of 5 to 11, all 0.26 of the height.
        for (double x = shaft.left() + random.Range(0, 6); x < shaft.right();) {
            const double len = random.Range(16, 32);
            painter.drawRoundedRect(QRectF(x, cy - h * 0.13, len, h * 0.26), h * 0.1, h * 0.1);
            x += len + random.Range(5, 11);
        }
    } else if (key == QLatin1String("continuous-narrow") ||
               key == QLatin1String("continuous-wide")) {
        // The band is 0.52 or 0.18 of the height; both edges are jittered by up to 0.6 at each of
        // 81 points.
        const double fraction = key == QLatin1String("continuous-wide") ? 0.52 : 0.18;
        const QRectF b = band(fraction);
        QPainterPath path;
        const int steps = 80;
        for (int i = 0; i <= steps; ++i) {
            const double x = b.left() + b.width() * i / steps;
            const QPointF p(x, b.top() + random.Range(-0.6, 0.6));
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        for (int i = steps; i >= 0; --i)
            path.lineTo(b.left() + b.width() * i / steps, b.bottom() + random.Range(-0.6, 0.6));
        path.closeSubpath();
        painter.drawPath(path);
    } else if (key == QLatin1String("uniserial-ladder")) {
        // One row of cells 3.5 to 5.5 wide with 1.4 to 2.2 gaps, filling 0.36 of the height;
        // outside photo style each cell is outlined.
        const QRectF b = band(0.36);
        for (double x = b.left(); x < b.right();) {
            const double len = random.Range(3.5, 5.5);
            painter.drawRect(QRectF(x, b.top(), len, b.height()));
            x += len + random.Range(1.4, 2.2);
        }
    } else if (key == QLatin1String("multiserial-ladder")) {
        // Three rows across 0.58 of the height; each cell is inset 0.6 top and bottom, leaving 1.2
        // between rows, and each row starts up to 4 before the band, so the cells do not line up.
        const QRectF b = band(0.58);
        const int rows = 3;
        for (int row = 0; row < rows; ++row) {
            const double top = b.top() + b.height() * row / rows;
            for (double x = b.left() - random.Range(0, 4); x < b.right();) {
                const double len = random.Range(3.0, 5.0);
                painter.drawRect(QRectF(x, top + 0.6, len, b.height() / rows - 1.2));
                x += len + random.Range(1.2, 2.0);
            }
        }
    } else if (key == QLatin1String("lattice") || key == QLatin1String("cellular")) {
        // A dark matrix pierced by rounded polygonal spaces (lattice), or the medulla filled by
        // large polygonal cells with thin walls (cellular, as in deer).
        const bool cellular = key == QLatin1String("cellular");
        // Lattice paints the band in the medulla colour with septum-coloured holes; cellular does
        // the reverse, over a wider band with bigger cells.
        const QRectF b = band(cellular ? 0.86 : 0.6);
        painter.setBrush(cellular ? style.septum : style.medulla);
        painter.drawRect(b);
        // Rows are 0.86 cell apart and odd rows shift half a cell, a hexagonal packing; on a
        // 40-high shaft the lattice band is 24, the cell 8, and the rows 6.88 apart.
        const double cell = b.height() / (cellular ? 3.2 : 3.0);
        painter.setBrush(cellular ? style.medulla : style.septum);
        int row = 0;
        for (double y = b.top() + cell / 2; y < b.bottom(); y += cell * 0.86, ++row)
            for (double x = b.left() + (row % 2) * cell / 2; x < b.right(); x += cell) {
                // Each hexagon has a radius of 0.3 cell (lattice) or 0.44 cell (cellular) times
                // 0.8 to 1.15; its corner angles are jittered by up to 0.2 radian and it is
                // squashed to 0.95 vertically before rounding.
                const double s = cell * (cellular ? 0.44 : 0.3) * random.Range(0.8, 1.15);
                QList<QPointF> corners;
                for (int k = 0; k < 6; ++k) {
                    const double a = k * cPi / 3 + random.Range(-0.2, 0.2);
                    corners.append(QPointF(x + std::cos(a) * s, y + std::sin(a) * s * 0.95));
                }
                painter.drawPath(Rounded(corners));
            }
    } else if (key == QLatin1String("vacuolated")) {
        const QRectF b = band(0.46);
        painter.drawRoundedRect(b, 3, 3);
        painter.setBrush(style.septum);
        // One vacuole per 4 of band width, each with a radius between 1 and 0.2 of the band
        // height, its centre kept one radius inside the band's top and bottom.
        for (int i = 0; i < int(b.width() / 4); ++i) {
            const double rr = random.Range(1.0, b.height() * 0.2);
            painter.drawEllipse(QPointF(random.Range(b.left(), b.right()),
                                        random.Range(b.top() + rr, b.bottom() - rr)),
                                rr, rr);
        }
    } else if (key == QLatin1String("amorphous")) {
        // Overlapping ellipses every 2.5, from 4 before the shaft to 4 past it, merge into a
        // blotchy band.
        for (double x = shaft.left() - 4; x < shaft.right() + 4; x += 2.5)
            painter.drawEllipse(QPointF(x, cy + random.Range(-0.06, 0.06) * h),
                                random.Range(2.0, 5.0), h * random.Range(0.1, 0.22));
    } else if (key == QLatin1String("globular")) {
        // A chain of beads 0.34h across, spaced 0.95 to 1.2 diameters apart, so neighbours
        // slightly overlap or leave small gaps.
        const double d = h * 0.34;
        for (double x = shaft.left() + d / 2; x < shaft.right() + d;
             x += d * random.Range(0.95, 1.2))
            painter.drawEllipse(QPointF(x, cy + random.Range(-0.03, 0.03) * h), d / 2,
                                d / 2 * random.Range(0.85, 1.0));
    } else {
        UnknownKey("DrawMedulla", key);
    }
    painter.restore();
}

void THairShapes::DrawScales(QPainter& painter, const QString& pattern, const QString& margin,
                             const QString& distance, const QRectF& shaft, const THairStyle& style,
                             TSampleRandom& random)
{
    const double h = shaft.height();
    const double y0 = shaft.top();
    const double y1 = shaft.bottom();
    // The relief unit is 6% of the height but never below 3: a 40-high shaft gets 3, a 100-high
    // one gets 6.
    const double s = Spacing(distance, h);
    const double unit = std::max(3.0, h * 0.06);
    painter.save();
    painter.setClipRect(shaft);
    painter.setBrush(Qt::NoBrush);
    // Binds this call's margin, unit and style to StrokeMargin; f gives the margin's x as a
    // function of y.
    auto stroke = [&](const std::function<double(double)>& f, double from, double to) {
        StrokeMargin(painter, f, from, to, margin, unit, style);
    };
    if (pattern == QLatin1String("regular-wave") || pattern == QLatin1String("unknown")) {
        const double amp = s * 0.4;
        // Margins one spacing apart, each a sine of amplitude 0.4 spacing and period h / 1.2, all
        // in the same phase, so they never cross.
        for (double xb = shaft.left() - s; xb < shaft.right() + s; xb += s)
            stroke([&](double y) { return xb + amp * std::sin(2 * cPi * (y - y0) / (h / 1.2)); },
                   y0, y1);
    } else if (pattern == QLatin1String("irregular-wave")) {
        // Neighbouring margins share a slowly drifting wave, so they wander without crossing.
        const double l1 = h * random.Range(0.7, 1.1);
        double a1 = s * 0.4;
        double p1 = random.Range(0, 2 * cPi);
        for (double xb = shaft.left() - s; xb < shaft.right() + s;
             xb += s * random.Range(0.85, 1.2)) {
            // The shared amplitude random-walks in steps of up to 0.08 spacing and stays between
            // 0.25 and 0.5 spacing; the shared phase drifts by up to 0.5 radian per margin.
            a1 = std::clamp(a1 + s * random.Range(-0.08, 0.08), s * 0.25, s * 0.5);
            p1 += random.Range(-0.5, 0.5);
            // Each margin adds a small wave of its own, 0.03 to 0.12 spacing high.
            const double a2 = s * random.Range(0.03, 0.12);
            const double l2 = h * random.Range(0.2, 0.35);
            const double p2 = random.Range(0, 2 * cPi);
            stroke(
                [=](double y) {
                    return xb + a1 * std::sin(2 * cPi * y / l1 + p1) +
                           a2 * std::sin(2 * cPi * y / l2 + p2);
                },
                y0, y1);
        }
    } else if (pattern == QLatin1String("chevron") || pattern == QLatin1String("double-chevron")) {
        // A triangle wave: t runs from 0 to 1 once per peak over the height, and 1 − |2t − 1|
        // peaks at t = 0.5, so a chevron points at mid-shaft and a double chevron at one and three
        // quarters.
        const int peaks = pattern == QLatin1String("chevron") ? 1 : 2;
        const double amp = s * 1.3;
        // Peaks reach 1.3 spacings to the right, so margins start that far before the left edge
        // and their points still come into view.
        for (double xb = shaft.left() - amp; xb < shaft.right() + s; xb += s)
            stroke(
                [&](double y) {
                    const double t = std::fmod((y - y0) / h * peaks, 1.0);
                    return xb + amp * (1.0 - std::abs(2.0 * t - 1.0));
                },
                y0, y1);
    } else if (pattern == QLatin1String("coronal")) {
        // Coronal scales are drawn entirely by DrawCrowns, using the same spacing and relief unit.
        DrawCrowns(painter, margin, shaft, s, unit, style);
    } else if (pattern == QLatin1String("streaked")) {
        // Long narrow scales whose margins run nearly along the shaft.
        const int rows = 5;
        for (int row = 0; row < rows; ++row) {
            // Five rows centred in equal bands; each scale curves up to about 0.1h above its row
            // line, is 2.5 to 4 spacings long, and leaves 0.4 spacing before the next.
            const double y = y0 + h * (row + 0.5) / rows;
            for (double x = shaft.left() - random.Range(0, 3 * s); x < shaft.right();) {
                const double len = s * random.Range(2.5, 4.0);
                QPainterPath path;
                path.moveTo(x, y + random.Range(-1, 1) - h * 0.08);
                path.quadTo(x + len * 0.6, y - h * 0.1, x + len, y + random.Range(-1.5, 1.5));
                // Drawn with InkMargin directly, so these margins get no margin relief.
                InkMargin(painter, path, style);
                x += len + s * 0.4;
            }
        }
    } else if (pattern == QLatin1String("irregular-mosaic") ||
               pattern == QLatin1String("regular-mosaic")) {
        const bool irregular = pattern == QLatin1String("irregular-mosaic");
        const int rows = 3;
        const double rowH = h / rows;
        // Plates are 1.6 spacings wide in three rows; the boundary points lie every half plate.
        const double cellW = s * 1.6;
        // Boundaries between the rows of plates run along the shaft, jagged when irregular.
        QList<QList<QPointF>> bounds;
        // Only the inner boundaries are jittered, by up to 0.18 of a row height; the first and
        // last stay on the shaft edges.
        for (int r = 0; r <= rows; ++r) {
            QList<QPointF> line;
            for (double x = shaft.left() - cellW; x < shaft.right() + 2 * cellW; x += cellW / 2) {
                const double jitter =
                    (irregular && r > 0 && r < rows) ? random.Range(-0.18, 0.18) * rowH : 0;
                line.append(QPointF(x, y0 + r * rowH + jitter));
            }
            bounds.append(line);
        }
        // yOn(r, x) interpolates boundary r linearly at x; past its last point it returns the last
        // y.
        auto yOn = [&](int r, double x) {
            const QList<QPointF>& line = bounds[r];
            for (int i = 1; i < line.size(); ++i)
                if (line[i].x() >= x) {
                    const double t = (x - line[i - 1].x()) / (line[i].x() - line[i - 1].x());
                    return line[i - 1].y() + t * (line[i].y() - line[i - 1].y());
                }
            return line.last().y();
        };
        // Only the inner boundaries are stroked; the outer two lie on the shaft edges.
        for (int r = 1; r < rows; ++r) {
            const QList<QPointF>& line = bounds[r];
            QPainterPath path;
            path.moveTo(line.first());
            for (const QPointF& p : line)
                path.lineTo(p);
            painter.setPen(Pen(style.outline, style.lineWidth));
            painter.drawPath(path);
        }
        for (int r = 0; r < rows; ++r)
            for (double x = shaft.left() - cellW + (r % 2) * cellW / 2; x < shaft.right() + cellW;
                 x += cellW * (irregular ? random.Range(0.7, 1.3) : 1.0)) {
                // Each plate side runs straight from a point on the upper boundary to one on the
                // lower; when irregular, both ends move by up to a quarter plate independently, so
                // the sides lean.
                const double xt = x + (irregular ? random.Range(-0.25, 0.25) * cellW : 0);
                const double xbtm = x + (irregular ? random.Range(-0.25, 0.25) * cellW : 0);
                const double ya = yOn(r, xt);
                const double yb = yOn(r + 1, xbtm);
                stroke([=](double y) { return xt + (xbtm - xt) * (y - ya) / (yb - ya); }, ya, yb);
            }
    } else if (pattern == QLatin1String("broad-petal") ||
               pattern == QLatin1String("diamond-petal") ||
               pattern == QLatin1String("narrow-petal")) {
        const bool diamond = pattern == QLatin1String("diamond-petal");
        const bool narrow = pattern == QLatin1String("narrow-petal");
        // For a 40-high shaft at near spacing (8): broad petals are 22 across by 9.6 long, diamond
        // 16.8 by 12.8, narrow 10.4 by 20.8.
        const double pw = h * (narrow ? 0.26 : diamond ? 0.42 : 0.55);
        const double pl = s * (narrow ? 2.6 : diamond ? 1.6 : 1.2);
        // Columns step 0.7 petal length but at least one spacing: 8 for broad, 14.56 for narrow in
        // that example.
        const double step = std::max(pl * 0.7, s);
        int column = 0;
        for (double xb = shaft.left() - pl; xb < shaft.right() + pl; xb += step, ++column)
            for (double yc = y0 + (column % 2) * pw / 2 - pw; yc < y1 + pw; yc += pw) {
                const double len = pl * random.Range(0.9, 1.1);
                stroke(
                    [=](double y) {
                        // t runs from −1 to 1 across the petal; the margin bulges len to the right
                        // at its middle, as a round arch or, for diamond, a point.
                        const double t = std::clamp((y - yc) / (pw / 2), -1.0, 1.0);
                        return xb + len * (diamond ? 1.0 - std::abs(t) : std::sqrt(1.0 - t * t));
                    },
                    yc - pw / 2, yc + pw / 2);
            }
    } else {
        UnknownKey("DrawScales", pattern);
    }
    painter.restore();
}

void THairShapes::DrawHair(QPainter& painter, const QString& profile, const QString& tip,
                           const QRectF& area, double uStart, double width, const THairStyle& style,
                           TSampleRandom& random)
{
    // Relative width along the hair (u from 0 at the base to 1 at the tip) and the tip's
    // own shaping of the last part.
    std::function<double(double)> body;
    if (profile == QLatin1String("straight") || profile == QLatin1String("wavy") ||
        profile == QLatin1String("unknown"))
        body = [](double u) { return 0.55 + 0.45 * std::min(1.0, u / 0.25); };
    else if (profile == QLatin1String("shield"))
        body = [](double u) {
            // A narrow stalk of 0.38 with a slight ±0.04 ripple up to u 0.45, then a quarter-sine
            // swell to full width by u 0.72.
            if (u < 0.45)
                return 0.38 + 0.04 * std::sin(u * 40.0);
            if (u < 0.72)
                return 0.38 + 0.62 * std::sin((u - 0.45) / 0.27 * cPi / 2);
            return 1.0;
        };
    else
        UnknownKey("DrawHair", profile);

    // tipStart is the u where tip shaping begins; tipShape scales the body width as s runs from 0
    // at tipStart to 1 at the tip.
    double tipStart = 0.8;
    std::function<double(double)> tipShape; // s from 0 to 1 over the tip part
    if (tip == QLatin1String("fine") || tip == QLatin1String("unknown")) {
        tipStart = 0.78;
        // Falls to a point as (1 − s)^1.7; halfway through the tip, s 0.5 gives about 0.31 of the
        // width.
        tipShape = [](double s) { return std::pow(1.0 - s, 1.7); };
    } else if (tip == QLatin1String("tapering")) {
        tipStart = 0.7;
        // Narrows linearly to 0.04 of the width at the end.
        tipShape = [](double s) { return 1.0 - 0.96 * s; };
    } else if (tip == QLatin1String("rounded")) {
        tipStart = 0.93;
        // A quarter circle over the last 7% of the length.
        tipShape = [](double s) { return std::sqrt(std::max(0.0, 1.0 - s * s)); };
    } else if (tip == QLatin1String("truncate") || tip == QLatin1String("frayed")) {
        // Narrowing a little, then cut or broken off square.
        tipStart = 0.82;
        // Narrows only to 0.7, so the outline ends in a square cut.
        tipShape = [](double s) { return 1.0 - 0.3 * s; };
    } else if (tip == QLatin1String("spatulate")) {
        tipStart = 0.8;
        tipShape = [](double s) {
            // Widens to 1.45 times at s 0.4, returns to 1 at s 0.8, then closes to nothing over
            // the last 0.2.
            const double swell = 1.0 + 0.45 * std::sin(cPi * std::min(1.0, s / 0.8));
            return s < 0.8 ? swell
                           : swell * std::sqrt(std::max(0.0, 1.0 - std::pow((s - 0.8) / 0.2, 2)));
        };
    } else {
        UnknownKey("DrawHair", tip);
    }

    const bool wavy = profile == QLatin1String("wavy");
    const double phase = random.Range(0, 2 * cPi);
    // The wave is 22% of the area height; 5.5π over u from 0 to 1 gives 2.75 periods along a full
    // hair.
    const double waveAmp = area.height() * 0.22;
    auto widthAt = [&](double u) {
        const double w = body(u);
        // With a fine tip at u 0.89, s = (0.89 − 0.78) / 0.22 = 0.5, so the width is width × body
        // × 0.31.
        return width * (u < tipStart ? w : w * tipShape((u - tipStart) / (1.0 - tipStart)));
    };
    auto centreAt = [&](double u) {
        return area.center().y() + (wavy ? waveAmp * std::sin(phase + u * 5.5 * cPi) : 0.0);
    };
    // Maps uStart to the left edge and 1 to the right, so a hair starting partway fills the whole
    // area; uStart must be below 1.
    auto xAt = [&](double u) { return area.left() + area.width() * (u - uStart) / (1.0 - uStart); };

    QPainterPath outline;
    const int steps = 400;
    QList<QPointF> lower;
    // 401 points along the upper edge; the lower points are prepended, so appending them
    // afterwards runs the outline back from tip to base.
    for (int i = 0; i <= steps; ++i) {
        const double u = uStart + (1.0 - uStart) * i / steps;
        const double w = widthAt(u) / 2;
        const QPointF upper(xAt(u), centreAt(u) - w);
        i == 0 ? outline.moveTo(upper) : outline.lineTo(upper);
        lower.prepend(QPointF(xAt(u), centreAt(u) + w));
    }
    for (const QPointF& p : lower)
        outline.lineTo(p);
    outline.closeSubpath();

    painter.save();
    painter.setPen(Pen(style.outline, style.lineWidth));
    painter.setBrush(style.cortex);
    painter.drawPath(outline);
    if (style.photo)
        DrawGranules(painter, outline, style, random, int(area.width() * width / 20.0), 2.5);
    if (tip == QLatin1String("frayed")) {
        // The worn end splits into a brush of fibres.
        const double x0 = xAt(1.0);
        const double w = widthAt(1.0);
        for (int k = 0; k < 4; ++k) {
            const double y = centreAt(1.0) - w / 2 + w * (k + 0.5) / 4;
            QPainterPath fibre;
            fibre.moveTo(x0 - 1, y);
            fibre.quadTo(x0 + w * 0.6, y + (k - 1.5) * w * 0.1, x0 + w * random.Range(0.9, 1.4),
                         y + (k - 1.5) * w * 0.35);
            painter.setPen(Pen(style.outline, std::max(1.0, w / 7)));
            painter.drawPath(fibre);
        }
    }
    painter.restore();
}

void THairShapes::DrawUnknown(QPainter& painter, const QRectF& area, const THairStyle& style)
{
    painter.save();
    // A faint band 0.24 of the area height, at alpha 90, stands in for a shaft behind the mark.
    const QRectF shaft(area.left(), area.center().y() - area.height() * 0.12, area.width(),
                       area.height() * 0.24);
    QColor faint = style.cortex;
    faint.setAlpha(90);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faint);
    painter.drawRect(shaft);

    // A question mark built from strokes, so the picture needs no font.
    const double r = area.height() * 0.17;
    const QPointF c(area.center().x(), area.top() + area.height() * 0.36);
    QPainterPath mark;
    mark.moveTo(c.x() - r, c.y());
    // The arc starts at the circle's left (180°) and sweeps 250° clockwise over the top to below
    // the right side; the curve then runs down to the stem end, 1.55r below the centre.
    mark.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -250);
    mark.quadTo(c.x() + r * 0.05, c.y() + r * 0.9, c.x(), c.y() + r * 1.55);
    QPen pen = Pen(style.photo ? style.medulla : style.outline, r * 0.42);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    // The dot sits 2.35r below the circle's centre, with radius 0.27r, filled in the stroke's
    // colour.
    painter.drawEllipse(QPointF(c.x(), c.y() + r * 2.35), r * 0.27, r * 0.27);
    painter.restore();
}

void THairShapes::DrawGranules(QPainter& painter, const QPainterPath& region,
                               const THairStyle& style, TSampleRandom& random, int count,
                               double stretch)
{
    // Pigment lies in the cortex in streaks along the shaft: granules gather around a few
    // lines and are drawn out along them (`stretch` 1 gives round granules, as in sections).
    painter.save();
    // IntersectClip keeps any clip already set, so granules stay inside both that clip and region.
    painter.setClipPath(region, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    QColor grain = style.medulla;
    const QRectF box = region.boundingRect();
    QList<double> streaks;
    // Seven streak lines at random heights within the region's bounding box.
    for (int i = 0; i < 7; ++i)
        streaks.append(random.Range(box.top(), box.bottom()));
    for (int i = 0; i < count; ++i) {
        // Each granule gets its own alpha between 50 and 170.
        grain.setAlpha(random.Int(50, 170));
        painter.setBrush(grain);
        const double size = random.Range(0.45, 1.4);
        // With stretch above 1, 70% of the granules sit within ±1.5 size of a streak and the rest
        // are spread over the box height; with stretch 1 or less all are spread, and Chance is not
        // called at all.
        const double y = stretch > 1.0 && random.Chance(0.7)
                             ? streaks[random.Int(0, 6)] + random.Range(-1.5, 1.5) * size
                             : random.Range(box.top(), box.bottom());
        // Granules spread over the box width; the clip removes those outside region; the radii are
        // size × stretch × 0.7 to 1.3 along and size × 0.6 to 1.0 across.
        painter.drawEllipse(QPointF(random.Range(box.left(), box.right()), y),
                            size * stretch * random.Range(0.7, 1.3), size * random.Range(0.6, 1.0));
    }
    painter.restore();
}
