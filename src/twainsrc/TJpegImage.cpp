#include "TJpegImage.h"

#include "core/EVelloraError.h"
#include "core/PictureWords.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

// The JPEG codec decodes a step larger than the size asked for (a multiple of 1/8 of the
// picture) before it scales, so a scaled read can still pass the memory limit; it is tried
// again with three quarters of the pixels, this many times in all.
constexpr int cScaledReads = 6;

[[noreturn]] void failLoad(const QString& fileName, const QString& reason)
{
    throw EVelloraError(NotAPicture('"' + QFileInfo(fileName).fileName() + '"', reason));
}

bool IsLarger(QSize size, qint64 pixels)
{
    return pixels > 0 && qint64(size.width()) * size.height() > pixels;
}

// The size of the same shape with at most that many pixels.
QSize Fitted(QSize size, qint64 pixels)
{
    const double scale = std::sqrt(double(pixels) / (double(size.width()) * size.height()));
    return {std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))};
}

QString ScaledNotice(const QString& what, QSize from, QSize to)
{
    return QStringLiteral("%1 is %2 × %3 pixels, more than a recorded image can hold: it was "
                          "scaled down to %4 × %5 pixels.")
        .arg(what)
        .arg(from.width())
        .arg(from.height())
        .arg(to.width())
        .arg(to.height());
}

// A JPEG stream ends with the marker EOI after its last scan (marker SOS). Neither marker can
// occur inside compressed data, where a 0xFF byte is always followed by 0 or a restart marker;
// a thumbnail inside the header has its own, before the picture's scan.
bool IsCutShort(const QByteArray& jpeg)
{
    const qsizetype scan = jpeg.lastIndexOf("\xFF\xDA");
    return scan >= 0 && jpeg.indexOf("\xFF\xD9", scan) < 0;
}

struct TRead
{
    QImage image;
    QByteArray format;
    QSize size; // the picture's own
    bool scaled = false;
    QString error;
};

TRead ReadFile(const QString& fileName)
{
    TRead read;
    qint64 pixels = TJpegImage::MaxPixels();
    for (int attempt = 0; attempt < cScaledReads; ++attempt, pixels = pixels * 3 / 4) {
        QImageReader reader(fileName);
        reader.setDecideFormatFromContent(true);
        read.format = reader.format();
        read.size = reader.size();
        read.scaled = read.size.isValid() && IsLarger(read.size, pixels);
        if (read.scaled)
            reader.setScaledSize(Fitted(read.size, pixels));
        read.image = reader.read();
        read.error = reader.errorString();
        if (!read.image.isNull() || !read.scaled)
            break;
    }
    return read;
}

} // namespace

qint64 TJpegImage::MaxPixels()
{
    // Four bytes a pixel, as colour pictures are decoded; the limit is in megabytes.
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
}

TJpegImage TJpegImage::FromBytes(const QByteArray& jpeg)
{
    TJpegImage result;
    result.FData = jpeg;
    result.FImage = QImage::fromData(jpeg, "JPEG");
    return result;
}

TJpegImage TJpegImage::FromImage(const QImage& image)
{
    if (!IsLarger(image.size(), MaxPixels()))
        return Compressed(image, QString());
    const QImage scaled = image.scaled(Fitted(image.size(), MaxPixels()), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    return Compressed(scaled,
                      ScaledNotice(QStringLiteral("The picture"), image.size(), scaled.size()));
}

TJpegImage TJpegImage::Compressed(const QImage& image, const QString& notice)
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
    result.FNotice = notice;
    return result;
}

TJpegImage TJpegImage::LoadFromFile(const QString& fileName)
{
    TRead read = ReadFile(fileName);
    if (read.image.isNull())
        failLoad(fileName, read.error);
    const QString name = '"' + QFileInfo(fileName).fileName() + '"';
    QString notice;
    if (read.scaled)
        notice = ScaledNotice(name, read.size, read.image.size());
    if (read.format != "jpeg")
        return Compressed(read.image, notice);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        failLoad(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    if (IsCutShort(bytes))
        notice += (notice.isEmpty() ? "" : "\n") + name +
                  QStringLiteral(" is cut short: the end of the picture is missing. Record it "
                                 "again from a whole copy if you have one.");
    if (read.scaled)
        return Compressed(read.image, notice);
    TJpegImage result;
    result.FData = bytes;
    result.FImage = std::move(read.image);
    result.FNotice = notice;
    return result;
}
