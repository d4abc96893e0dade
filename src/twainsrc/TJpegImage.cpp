#include "TJpegImage.h"

#include "core/EVelloraError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {
[[noreturn]] void failLoad(const QString& fileName, const QString& reason)
{
    throw EVelloraError(QStringLiteral("TJpegImage.LoadFromFile: \"%1\" is not a readable image "
                                       "(%2).")
                            .arg(QFileInfo(fileName).fileName(), reason));
}
} // namespace

TJpegImage TJpegImage::FromBytes(const QByteArray& jpeg)
{
    TJpegImage result;
    result.FData = jpeg;
    result.FImage = QImage::fromData(jpeg, "JPEG");
    return result;
}

TJpegImage TJpegImage::FromImage(const QImage& image)
{
    TJpegImage result;
    if (image.isNull())
        return result;
    QBuffer buffer(&result.FData);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    if (!writer.write(image))
        throw EVelloraError(
            QStringLiteral("TJpegImage.FromImage: the image could not be compressed (%1).")
                .arg(writer.errorString()));
    result.FImage = image;
    return result;
}

TJpegImage TJpegImage::LoadFromFile(const QString& fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        failLoad(fileName, reader.errorString());
    if (format != "jpeg")
        return FromImage(image);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        failLoad(fileName, file.errorString());
    TJpegImage result;
    result.FData = file.readAll();
    result.FImage = std::move(image);
    return result;
}
