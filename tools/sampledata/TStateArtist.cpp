/*
 * Renders one picture for each state of a feature, as a line drawing or as a developed
 * "photograph". Picture seeds one TSampleRandom from the table and key, picks a style, fills the
 * background, may tilt the painter, and hands the work to Draw. Draw chooses THairShapes calls by
 * table name. Every random value comes from that one generator in call order, so adding, removing
 * or reordering a draw changes everything drawn after it for that key. An unknown table, or a size
 * key that is not listed, throws EVelloraError.
 */
#include "TStateArtist.h"

#include "THairShapes.h"
#include "TMicrograph.h"
#include "core/EVelloraError.h"

#include <QPainter>
#include <cmath>

namespace {

// Mixes in each UTF-16 code unit in turn. The result is a seed that depends only on the text, so a
// given table and key always gives the same picture.
uint64_t TextSeed(const QString& text)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a: the same on every run and machine
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}

// The key's position in the ordered class list serves as a size step. A key that is not listed
// throws instead of returning -1, which would give a negative width or fraction.
int ClassIndex(const QString& key, const QStringList& keys)
{
    const int index = int(keys.indexOf(key));
    if (index < 0)
        throw EVelloraError(QStringLiteral("TStateArtist.Picture: unknown key \"%1\"").arg(key));
    return index;
}

// A measuring scale along the bottom of a drawing; a photograph shows the finer graticule of
// the eyepiece along the top.
void DrawTicks(QPainter& painter, const QRectF& area, int count, const THairStyle& style)
{
    // A photo's line runs 12 px below the top and its ticks point down; a drawing's runs 8 px
    // above the bottom and its ticks point up. Either way the ticks point into the frame.
    const double y = style.photo ? area.top() + 12 : area.bottom() - 8;
    const double rise = style.photo ? -1.0 : 1.0;
    // The graticule is twice as fine: with count 10 a photo draws 20 intervals.
    if (style.photo)
        count *= 2;
    painter.setPen(QPen(style.photo ? style.medulla : style.outline, 1.0));
    painter.drawLine(QPointF(area.left() + 6, y), QPointF(area.right() - 6, y));
    // Every fifth tick is long (6 px, otherwise 3). count must not be zero because it divides
    // below; the callers pass 10 and 20.
    for (int i = 0; i <= count; ++i) {
        // With the 132 px area from Picture and count 10, the ticks are (132 - 12) / 10 = 12 px
        // apart.
        const double x = area.left() + 6 + (area.width() - 12) * i / count;
        painter.drawLine(QPointF(x, y), QPointF(x, y - rise * (i % 5 == 0 ? 6 : 3)));
    }
}

// The tables whose names begin with "Sc" get the Cast style in a photo instead of Photo.
bool IsScaleTable(const QString& table)
{
    return table.startsWith(QLatin1String("Sc"));
}

// A piece of shaft; in a photograph with the pigment streaks of its cortex.
void DrawBody(QPainter& painter, const QRectF& shaft, const THairStyle& style,
              TSampleRandom& random)
{
    // The granule count grows with the shaft's area at one per 30 square px. A photo band(48) of
    // 136 x 62.4 px gets 282 granules.
    const QPainterPath body = THairShapes::DrawShaft(painter, shaft, style, random);
    if (style.photo)
        THairShapes::DrawGranules(painter, body, style, random,
                                  int(shaft.width() * shaft.height() / 30), 2.5);
}

// The scale margins as the fine lines a whole mount shows on its surface.
void DrawSurface(QPainter& painter, const QRectF& shaft, const THairStyle& style,
                 TSampleRandom& random)
{
    // Drawings return before taking any random numbers, so only photos move the generator here.
    if (!style.photo)
        return;
    // Built from the Drawing style, using the photo's outline colour at alpha 50 and 0.6 px lines,
    // so the margins show only faintly over the cortex.
    THairStyle faint = THairStyle::Drawing();
    faint.outline = style.outline;
    faint.outline.setAlpha(50);
    faint.lineWidth = 0.6;
    THairShapes::DrawScales(painter, QStringLiteral("irregular-wave"), QStringLiteral("smooth"),
                            QStringLiteral("near"), shaft, faint, random);
}

// A section slide shows the section among others cut from the same tuft.
void DrawSections(QPainter& painter, const QString& key, const QRectF& area,
                  const THairStyle& style, TSampleRandom& random)
{
    // The section size comes from the area width: 0.62 x 132 is about 82 px.
    const double size = area.width() * 0.62;
    if (!style.photo) {
        THairShapes::DrawCrossSection(painter, key, area.center(), size, 0.0, true, style, random);
        return;
    }
    constexpr double cPi = 3.14159265358979323846;
    // Three neighbours sit 120 degrees apart from a random start, each moved by up to 0.4 rad.
    // They lie on an ellipse that reaches past the frame on its axes (0.56 x 132 is about 74 px,
    // against a half width of 66), so they are often cut off.
    const double start = random.Range(0, 2 * cPi);
    for (int i = 0; i < 3; ++i) {
        const double a = start + i * 2 * cPi / 3 + random.Range(-0.4, 0.4);
        const QPointF at(area.center().x() + std::cos(a) * area.width() * 0.56,
                         area.center().y() + std::sin(a) * area.height() * 0.62);
        THairShapes::DrawCrossSection(painter, key, at, size * random.Range(0.42, 0.58),
                                      random.Range(-90, 90), true, style, random);
    }
    // The central section is drawn last so that it covers the neighbours where they overlap.
    THairShapes::DrawCrossSection(painter, key, area.center(), size * 0.92, random.Range(-25, 25),
                                  true, style, random);
}

void Draw(QPainter& painter, const QString& table, const QString& key, const QRectF& area,
          const THairStyle& style, TSampleRandom& random)
{
    // Key "unknown" is state 0 for every table. It is handled before the table is checked, so it
    // never throws.
    if (key == QLatin1String("unknown")) {
        THairShapes::DrawUnknown(painter, area, style);
        return;
    }
    // The microscope looks closer than the drawing and seldom has the hair centred.
    const double zoom = style.photo ? 1.3 : 1.0;
    // The offset is drawn for every photo, including cross-sections that ignore it, so later draws
    // keep their place in the sequence.
    const double offset = style.photo ? random.Range(-5, 5) : 0.0;
    // Returns a full-width strip with 2 px overhang at each end, so the shaft runs past the frame.
    // It is centred vertically plus the offset. For example, band(48) is 48 px high in a drawing
    // and 62.4 px in a photo.
    auto band = [&](double across) {
        return QRectF(area.left() - 2, area.center().y() + offset - across * zoom / 2,
                      area.width() + 4, across * zoom);
    };
    if (table == QLatin1String("xct")) {
        DrawSections(painter, key, area, style, random);
    } else if (table == QLatin1String("Medulla")) {
        const QRectF shaft = band(48);
        DrawBody(painter, shaft, style, random);
        // The medulla goes over the body and the surface lines go last, so the margins lie on top.
        THairShapes::DrawMedulla(painter, key, shaft, style, random);
        DrawSurface(painter, shaft, style, random);
    } else if (table == QLatin1String("ScPattern")) {
        const QRectF shaft = band(48);
        // Each scale table varies only its own property and fixes the other two, so the pictures
        // of one table differ only in that feature.
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawScales(painter, key, QStringLiteral("smooth"), QStringLiteral("near"),
                                shaft, style, random);
    } else if (table == QLatin1String("ScDistance")) {
        const QRectF shaft = band(48);
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawScales(painter, QStringLiteral("regular-wave"), QStringLiteral("smooth"),
                                key, shaft, style, random);
    } else if (table == QLatin1String("ScMargin")) {
        // The margin pictures use a wider band of 84 px so that the margin detail is visible.
        const QRectF wide = band(84);
        THairShapes::DrawShaft(painter, wide, style, random);
        THairShapes::DrawScales(painter, QStringLiteral("regular-wave"), key,
                                QStringLiteral("distant"), wide, style, random);
    } else if (table == QLatin1String("Diameter")) {
        static const QStringList keys = {"d20", "d40", "d80", "d150", "d999"};
        // Widths step by 11 px: d20 gives 6 px and d999 gives 50 px. The hair sits 8 px above
        // centre to leave room for the scale along the bottom.
        const double width = 6.0 + 11.0 * ClassIndex(key, keys);
        const QRectF hair(area.left() - 2, area.center().y() - 8 - width / 2, area.width() + 4,
                          width);
        DrawBody(painter, hair, style, random);
        DrawSurface(painter, hair, style, random);
        DrawTicks(painter, area, 10, style);
    } else if (table == QLatin1String("Length")) {
        static const QStringList keys = {"l5", "l10", "l20", "l30", "l50", "l100", "l999"};
        // The length is a fraction of the 120 px tick span: l5 gives 0.12 and l999 gives 0.96.
        const double fraction = 0.12 + 0.14 * ClassIndex(key, keys);
        const QRectF span(area.left() + 6, area.top() + 26, (area.width() - 12) * fraction, 40);
        THairShapes::DrawHair(painter, QStringLiteral("straight"), QStringLiteral("fine"), span,
                              0.0, 12.0, style, random);
        DrawTicks(painter, area, 20, style);
    } else if (table == QLatin1String("Hairtip")) {
        // The area is cut by 12% on the right so the tip ends inside the frame.
        THairShapes::DrawHair(painter, QStringLiteral("straight"), key,
                              area.adjusted(0, 0, -area.width() * 0.12, 0), 0.7, 40.0, style,
                              random);
    } else if (table == QLatin1String("Profile")) {
        THairShapes::DrawHair(painter, key, QStringLiteral("fine"), area.adjusted(2, 20, -2, -20),
                              0.0, 16.0, style, random);
    } else {
        throw EVelloraError(
            QStringLiteral("TStateArtist.Picture: unknown feature \"%1\"").arg(table));
    }
}

} // namespace

QImage TStateArtist::Picture(const QString& table, const QString& key, bool photo)
{
    QImage image(PictureSize(), QImage::Format_RGB32);
    // The seed ignores `photo`, so the drawing and the photo of a state start from the same random
    // sequence.
    TSampleRandom random(TextSeed(table + QLatin1Char('/') + key));
    const THairStyle style = !photo                ? THairStyle::Drawing()
                             : IsScaleTable(table) ? THairStyle::Cast()
                                                   : THairStyle::Photo(0.45);
    image.fill(style.background);
    // Leaves a 4 px margin: the 140 x 110 picture gives a 132 x 102 area.
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(PictureSize())).adjusted(4, 4, -4, -4);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The rotation of up to 7 degrees either way is about the area centre, so the hair stays
        // in frame. Cross-sections are not rotated as a whole.
        if (photo && table != QLatin1String("xct")) {
            // A mounted hair rarely lies square to the frame.
            painter.translate(area.center());
            painter.rotate(random.Range(-7, 7));
            painter.translate(-area.center());
        }
        Draw(painter, table, key, area, style, random);
    }
    if (photo)
        TMicrograph::Develop(image, random);
    return image;
}
