#include "TDistributionMap.h"

#include "TGeoOutline.h"
#include "TMapPainter.h"
#include "core/EVelloraError.h"

#include <QBuffer>
#include <QImageWriter>

namespace {
// The outlines are read once, from the program's resources.
const TGeoOutline& BuiltInOutline()
{
    static const TGeoOutline outline = [] {
        TGeoOutline loaded;
        loaded.Load(QStringLiteral(":/maps/australia.txt"));
        return loaded;
    }();
    return outline;
}
} // namespace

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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(88);
    if (!writer.write(image))
        throw EVelloraError(QStringLiteral("TDistributionMap.JpegOf: ") + writer.errorString());
    return bytes;
}
