#include "TWebKeyMap.h"

#include "maps/TDistributionMap.h"
#include "maps/TGeoOutline.h"
#include "maps/TMapPainter.h"
#include "maps/TMapPlaces.h"

#include <QJsonArray>

namespace {

// An SVG path of the polygons: a move to the first corner, lines to the others, closed; a corner
// that falls on the pixel of the one before it is left out.
QString pathOf(const QList<QPolygonF>& polygons, const TMapPainter& painter)
{
    QString path;
    for (const QPolygonF& corners : polygons) {
        QPoint last(-1, -1);
        QChar command = QLatin1Char('M');
        for (const QPointF& corner : corners) {
            const QPoint p = painter.Pixel(corner.x(), corner.y(), TWebKeyMap::cWidth);
            if (p == last)
                continue;
            path += QStringLiteral("%1%2 %3").arg(command).arg(p.x()).arg(p.y());
            command = QLatin1Char('L');
            last = p;
        }
        path += QLatin1Char('Z');
    }
    return path;
}

} // namespace

QJsonObject TWebKeyMap::Outline(bool stateMap)
{
    const TGeoOutline& outline = TDistributionMap::BuiltInOutline();
    const TMapPainter painter(outline);
    QList<QPolygonF> land;
    for (const TGeoArea& area : outline.Areas(TGeoArea::akLand))
        land << area.corners;
    QJsonArray places;
    for (const TGeoArea& area : outline.Areas(stateMap ? TGeoArea::akState : TGeoArea::akRegion))
        places.append(QJsonObject{
            {QStringLiteral("code"), int(TMapPlaces::Find(area.name, stateMap).location)},
            {QStringLiteral("path"), pathOf({area.corners}, painter)}});
    const QSize size = painter.MapSize(cWidth);
    return {{QStringLiteral("width"), size.width()},
            {QStringLiteral("height"), size.height()},
            {QStringLiteral("land"), pathOf(land, painter)},
            {QStringLiteral("places"), places}};
}
