#include "TMapPainter.h"

#include "TMapPlaces.h"
#include "core/FeatureCode.h"

#include <QPainter>
#include <QSet>
#include <cmath>

namespace {

// The part of the globe shown: a little sea around the mainland, Tasmania and the islands.
constexpr double cWest = 112.4;
constexpr double cEast = 154.4;
constexpr double cNorth = -9.4;
constexpr double cSouth = -44.2;
// Longitude shrinks with the cosine of the middle latitude (a plain cylindrical projection).
const double cLonFactor = std::cos((cNorth + cSouth) / 2.0 * M_PI / 180.0);

const QColor cMapSea(204, 255, 255);
const QColor cMapLand(240, 234, 214);
const QColor cMapLine(90, 90, 90);

// Turns every land pixel that touches another colour below or to its right, or the sea on
// any side, into a boundary pixel, so each boundary is one pixel wide.
void MarkBoundaries(QImage& image)
{
    const QRgb sea = TMapPlaces::SeaColour();
    const QRgb border = TMapPlaces::BorderColour();
    const QImage source = image.copy();
    const int w = source.width();
    const int h = source.height();
    auto at = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? sea : (source.pixel(x, y) | 0xFF000000u);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = at(x, y);
            if (c == sea)
                continue;
            const bool edge = at(x + 1, y) != c || at(x, y + 1) != c || at(x - 1, y) == sea ||
                              at(x, y - 1) == sea;
            if (edge)
                image.setPixel(x, y, border);
        }
}

// The colours of the places of one map that a coded location names; none when that part of
// the set names no place of the map.
QSet<QRgb> RecordedColours(uint32_t codedLocation, bool stateMap)
{
    QSet<QRgb> colours;
    for (const TMapPlace& place : TMapPlaces::All())
        if (place.onStateMap == stateMap &&
            (codedLocation & uint32_t(EncodeFeatureInt(dfLocation, place.location))) != 0)
            colours.insert(place.colour);
    return colours;
}

} // namespace

QSize TMapPainter::MapSize(int width) const
{
    const double scale = width / ((cEast - cWest) * cLonFactor);
    return QSize(width, int(std::lround((cNorth - cSouth) * scale)));
}

QPoint TMapPainter::Pixel(double longitude, double latitude, int width) const
{
    const QPointF p = Projection(width).map(QPointF(longitude, latitude));
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

QTransform TMapPainter::Projection(int width) const
{
    const double scale = width / ((cEast - cWest) * cLonFactor);
    return QTransform(cLonFactor * scale, 0, 0, -scale, -cWest * cLonFactor * scale,
                      cNorth * scale);
}

QPainterPath TMapPainter::LandPath() const
{
    QPainterPath land;
    for (const TGeoArea& area : FOutline.Areas(TGeoArea::akLand))
        land.addPolygon(area.corners);
    land.closeSubpath();
    return land;
}

QImage TMapPainter::Places(bool stateMap, int width) const
{
    QImage image(MapSize(width), QImage::Format_RGB32);
    image.fill(TMapPlaces::SeaColour());
    const QTransform projection = Projection(width);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setClipPath(projection.map(LandPath()));
    const TGeoArea::Kind kind = stateMap ? TGeoArea::akState : TGeoArea::akRegion;
    for (const TGeoArea& area : FOutline.Areas(kind)) {
        painter.setBrush(QColor(TMapPlaces::Find(area.name, stateMap).colour));
        painter.drawPolygon(projection.map(area.corners));
    }
    return image;
}

QImage TMapPainter::PickerMap(bool stateMap, int width) const
{
    QImage image = Places(stateMap, width);
    MarkBoundaries(image);
    return image;
}

void TMapPainter::ShadeRange(QImage& image, uint32_t codedLocation, int width) const
{
    const QSet<QRgb> states = RecordedColours(codedLocation, true);
    const QSet<QRgb> regions = RecordedColours(codedLocation, false);
    const QImage stateCells = Places(true, width);
    const QImage regionCells = Places(false, width);
    const QRgb sea = TMapPlaces::SeaColour();
    for (int y = 0; y < image.height(); ++y) {
        const auto* stateLine = reinterpret_cast<const QRgb*>(stateCells.constScanLine(y));
        const auto* regionLine = reinterpret_cast<const QRgb*>(regionCells.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb state = stateLine[x] | 0xFF000000u;
            const QRgb region = regionLine[x] | 0xFF000000u;
            if (state == sea && region == sea)
                continue;
            if ((states.isEmpty() || states.contains(state)) &&
                (regions.isEmpty() || regions.contains(region)))
                line[x] = RangeColour();
        }
    }
}

QImage TMapPainter::DistributionMap(uint32_t codedLocation, int width) const
{
    QImage image(MapSize(width), QImage::Format_RGB32);
    image.fill(cMapSea);
    const QTransform projection = Projection(width);
    const QPainterPath land = projection.map(LandPath());
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(land, cMapLand);
    }
    // The range is shaded pixel by pixel from the flat place maps, so it follows the same
    // cells as the picker maps; the borders drawn afterwards smooth its edges.
    if (codedLocation != 0)
        ShadeRange(image, codedLocation, width);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipPath(land);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(cMapLine, 0.8));
    for (const TGeoArea& area : FOutline.Areas(TGeoArea::akState))
        painter.drawPolygon(projection.map(area.corners));
    painter.setClipping(false);
    painter.setPen(QPen(cMapLine.darker(140), 1.0));
    painter.drawPath(land);
    return image;
}
