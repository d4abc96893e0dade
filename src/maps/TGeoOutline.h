#pragma once

#include <QList>
#include <QPolygonF>
#include <QString>

// One outline of the hand-drawn map source: a piece of land, a state or a habitat region,
// its corners in degrees (x = longitude east, y = latitude, south negative).
struct TGeoArea
{
    enum Kind
    {
        akLand,
        akState,
        akRegion
    };
    Kind kind = akLand;
    QString name;
    QPolygonF corners;
};

// The outlines of Australia read from the text source in data/maps (format described there).
class TGeoOutline
{
public:
    // Reads the file; throws EVelloraError naming the file and line on any fault.
    void Load(const QString& fileName);

    QList<TGeoArea> Areas(TGeoArea::Kind kind) const;
    const QList<TGeoArea>& AllAreas() const { return FAreas; }

private:
    QList<TGeoArea> FAreas;
};
