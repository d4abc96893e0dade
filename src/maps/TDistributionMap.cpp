#include "TDistributionMap.h"

#include "TGeoOutline.h"
#include "TMapPainter.h"
#include "core/EVelloraError.h"

#include <QBuffer>
#include <QImageWriter>

namespace {
// 72 dots per inch.
constexpr int cDotsPerMeter = 2835;
} // namespace

// The outlines are read once, from the program's resources.
const TGeoOutline& TDistributionMap::BuiltInOutline()
{
    static const TGeoOutline outline = [] {
        TGeoOutline loaded;
        loaded.Load(QStringLiteral(":/maps/australia.txt"));
        return loaded;
    }();
    return outline;
}

QImage TDistributionMap::Picture(int32_t codedLocation)
{
    return TMapPainter(BuiltInOutline()).DistributionMap(uint32_t(codedLocation), cWidth);
}

QByteArray TDistributionMap::Jpeg(int32_t codedLocation)
{
    return JpegOf(Picture(codedLocation));
}

QByteArray TDistributionMap::JpegOf(const QImage& image)
{
    // The header records the picture's resolution, which a new image takes from the screen
    // when there is one: fixed, the same picture gives the same bytes in every program.
    QImage fixed = image;
    fixed.setDotsPerMeterX(cDotsPerMeter);
    fixed.setDotsPerMeterY(cDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(88);
    if (!writer.write(fixed))
        throw EVelloraError(QStringLiteral("TDistributionMap.JpegOf: ") + writer.errorString());
    return bytes;
}
