#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

class TGeoOutline;

// The distribution map of a species as the reference tables hold it, drawn from its coded
// location by the map painter over the outlines built into the program.
class TDistributionMap
{
public:
    // The width of the maps in the tables.
    static constexpr int cWidth = 360;

    static QImage Picture(int32_t codedLocation);
    static QByteArray Jpeg(int32_t codedLocation);
    // The JPEG bytes of a picture, at the quality of the reference pictures.
    static QByteArray JpegOf(const QImage& image);
    // The outlines of the states and regions built into the program.
    static const TGeoOutline& BuiltInOutline();
};
