#pragma once

#include "TGeoOutline.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <cstdint>

// Paints maps of Australia from the hand-drawn outlines: the two picker maps in exact flat
// colours (no smoothing, so every pixel names its place) and the smoother distribution maps.
class TMapPainter
{
public:
    explicit TMapPainter(const TGeoOutline& outline) : FOutline(outline) {}

    // The map of states (stateMap true) or habitat regions: every place in its own colour,
    // 1-pixel grey boundaries and coast, aqua sea.
    QImage PickerMap(bool stateMap, int width) const;
    // A distribution map: the land that lies both in a recorded state and in a recorded
    // habitat region is shaded, with the state borders drawn over it. A part of the coded set
    // that names no place of its map (as in the whole country, value 1) leaves that map
    // unrestricted; 0 shades nothing.
    QImage DistributionMap(uint32_t codedLocation, int width) const;
    static QRgb RangeColour() { return qRgb(118, 163, 92); }

    QSize MapSize(int width) const;
    // The pixel of a map `width` pixels wide at which a longitude and latitude are drawn.
    QPoint Pixel(double longitude, double latitude, int width) const;

private:
    QTransform Projection(int width) const;
    // Every place of one map in its flat colour, without boundary lines.
    QImage Places(bool stateMap, int width) const;
    void ShadeRange(QImage& image, uint32_t codedLocation, int width) const;
    QPainterPath LandPath() const;

    const TGeoOutline& FOutline;
};
