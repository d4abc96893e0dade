#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A recorded picture as the user's table stores it: the JPEG stream together with the image it
// decodes to. A JPEG file keeps its own bytes, so keeping it loses nothing; any other picture is
// compressed with the codec's default settings.
class TJpegImage
{
public:
    TJpegImage() = default;

    // The stream read back from the table; one that does not decode gives an empty image but
    // keeps its bytes.
    static TJpegImage FromBytes(const QByteArray& jpeg);
    static TJpegImage FromImage(const QImage& image);
    // Reads a JPEG, PNG or TIFF file (any format the image codecs know, by content); a file that
    // is not a readable picture is an error naming the file.
    static TJpegImage LoadFromFile(const QString& fileName);

    bool IsEmpty() const { return FData.isEmpty(); }
    const QByteArray& Data() const { return FData; }
    const QImage& Image() const { return FImage; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

private:
    QByteArray FData;
    QImage FImage;
};
