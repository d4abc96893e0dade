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
    // The state map with the states of a coded location set (whole country: value 1) shaded.
    QImage DistributionMap(uint32_t codedLocation, int width) const;

    QSize MapSize(int width) const;
    // The pixel of a map `width` pixels wide at which a longitude and latitude are drawn.
    QPoint Pixel(double longitude, double latitude, int width) const;

private:
    QTransform Projection(int width) const;
    QPainterPath LandPath() const;

    const TGeoOutline& FOutline;
};
