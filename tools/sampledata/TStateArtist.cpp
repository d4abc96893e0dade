#include "TStateArtist.h"

#include "THairShapes.h"
#include "TMicrograph.h"
#include "core/EVelloraError.h"

#include <QPainter>

namespace {

uint64_t TextSeed(const QString& text)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a: the same on every run and machine
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}

int ClassIndex(const QString& key, const QStringList& keys)
{
    const int index = int(keys.indexOf(key));
    if (index < 0)
        throw EVelloraError(QStringLiteral("TStateArtist.Picture: unknown key \"%1\"").arg(key));
    return index;
}

void DrawTicks(QPainter& painter, const QRectF& area, int count, const THairStyle& style)
{
    const double y = area.bottom() - 8;
    painter.setPen(QPen(style.photo ? style.medulla : style.outline, 1.0));
    painter.drawLine(QPointF(area.left() + 6, y), QPointF(area.right() - 6, y));
    for (int i = 0; i <= count; ++i) {
        const double x = area.left() + 6 + (area.width() - 12) * i / count;
        painter.drawLine(QPointF(x, y), QPointF(x, y - (i % 5 == 0 ? 6 : 3)));
    }
}

void Draw(QPainter& painter, const QString& table, const QString& key, const QRectF& area,
          const THairStyle& style, TSampleRandom& random)
{
    if (key == QLatin1String("unknown")) {
        THairShapes::DrawUnknown(painter, area, style);
        return;
    }
    const QRectF shaft(area.left() - 2, area.center().y() - 24, area.width() + 4, 48);
    if (table == QLatin1String("xct")) {
        THairShapes::DrawCrossSection(painter, key, area.center(), area.width() * 0.62, 0.0, true,
                                      style, random);
    } else if (table == QLatin1String("Medulla")) {
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawMedulla(painter, key, shaft, style, random);
    } else if (table == QLatin1String("ScPattern")) {
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawScales(painter, key, QStringLiteral("smooth"), QStringLiteral("near"),
                                shaft, style, random);
    } else if (table == QLatin1String("ScDistance")) {
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawScales(painter, QStringLiteral("regular-wave"), QStringLiteral("smooth"),
                                key, shaft, style, random);
    } else if (table == QLatin1String("ScMargin")) {
        const QRectF wide = shaft.adjusted(0, -18, 0, 18);
        THairShapes::DrawShaft(painter, wide, style, random);
        THairShapes::DrawScales(painter, QStringLiteral("regular-wave"), key,
                                QStringLiteral("distant"), wide, style, random);
    } else if (table == QLatin1String("Diameter")) {
        static const QStringList keys = {"d20", "d40", "d80", "d150", "d999"};
        const double width = 6.0 + 11.0 * ClassIndex(key, keys);
        const QRectF band(area.left() - 2, area.center().y() - 8 - width / 2, area.width() + 4,
                          width);
        THairShapes::DrawShaft(painter, band, style, random);
        DrawTicks(painter, area, 10, style);
    } else if (table == QLatin1String("Length")) {
        static const QStringList keys = {"l5", "l10", "l20", "l30", "l50", "l100", "l999"};
        const double fraction = 0.12 + 0.14 * ClassIndex(key, keys);
        const QRectF span(area.left() + 6, area.top() + 20, (area.width() - 12) * fraction, 40);
        THairShapes::DrawHair(painter, QStringLiteral("straight"), QStringLiteral("fine"), span,
                              0.0, 7.0, style, random);
        DrawTicks(painter, area, 20, style);
    } else if (table == QLatin1String("Hairtip")) {
        THairShapes::DrawHair(painter, QStringLiteral("straight"), key,
                              area.adjusted(0, 0, -area.width() * 0.12, 0), 0.55, 40.0, style,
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
    TSampleRandom random(TextSeed(table + QLatin1Char('/') + key));
    const THairStyle style = photo ? THairStyle::Photo(0.45) : THairStyle::Drawing();
    image.fill(style.background);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        Draw(painter, table, key,
             QRectF(QPointF(0, 0), QSizeF(PictureSize())).adjusted(4, 4, -4, -4), style, random);
    }
    if (photo)
        TMicrograph::Develop(image, random);
    return image;
}
