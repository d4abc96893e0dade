#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A recorded picture as the user's table stores it: the JPEG stream together with the image it
// decodes to. A JPEG file keeps its own bytes, so keeping it loses nothing; any other picture is
// compressed with the codec's default settings. A picture larger than the codecs can decode
// again (MaxPixels) is scaled down to fit, and its notice says so.
class TJpegImage
{
public:
    TJpegImage() = default;

    // The stream read back from the table; one that does not decode gives an empty image but
    // keeps its bytes.
    static TJpegImage FromBytes(const QByteArray& jpeg);
    static TJpegImage FromImage(const QImage& image);
    // Reads a JPEG, PNG or TIFF file (any format the image codecs know, by content); a file that
    // is not a readable picture is an error naming the file. A JPEG file that is cut short is
    // kept as it is, with a notice.
    static TJpegImage LoadFromFile(const QString& fileName);

    // The most pixels a kept picture has: what the codecs decode within their memory limit.
    static qint64 MaxPixels();

    bool IsEmpty() const { return FData.isEmpty(); }
    const QByteArray& Data() const { return FData; }
    const QImage& Image() const { return FImage; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // What the user should be told about how the picture was read, or empty: that it was
    // scaled down, or that its file is cut short.
    const QString& Notice() const { return FNotice; }

private:
    static TJpegImage Compressed(const QImage& image, const QString& notice);

    QByteArray FData;
    QImage FImage;
    QString FNotice;
};
