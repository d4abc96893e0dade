/*
 * Checks how TJpegImage takes in pictures: one too large for the image codecs is scaled down to at
 * most MaxPixels with a notice naming its source, and a JPEG file cut short is kept byte for byte
 * with a notice. Pattern draws a gradient whose colour depends only on a pixel's place as a
 * fraction of the picture, so ExpectPatternColours can check a picture at any size. PictureFile
 * writes the bytes under the test home so LoadFromFile reads a named file.
 */
#include "twainsrc/TJpegImage.h"

#include "TestFiles.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Colour changing across and down, so that a picture scaled or cut shows in its pixels.
QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Red follows x and green follows y as a share of 255; for w = 800, x = 400 gives 127.
            line[3 * x] = uchar(x * 255 / w);
            line[3 * x + 1] = uchar(y * 255 / h);
            line[3 * x + 2] = 128;
        }
    }
    return image;
}

// As a camera writes it: the codec's default quality.
QByteArray CameraJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // No quality is set, so the writer uses its default.
    EXPECT_TRUE(QImageWriter(&buffer, "JPEG").write(image));
    return bytes;
}

QString PictureFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testHome()).filePath(QStringLiteral("pictures/") + name);
    writeFile(path, bytes);
    return path;
}

void ExpectPatternColours(const QImage& image)
{
    // Points are fractions of the size, so any scaled size works; at (0.9, 0.8) in 800 × 600 the
    // pixel (720, 480) should be near red 229 and green 204, within 8 for JPEG loss.
    for (const QPointF at : {QPointF(0.1, 0.1), QPointF(0.5, 0.5), QPointF(0.9, 0.8)}) {
        const QColor colour =
            image.pixelColor(int(at.x() * image.width()), int(at.y() * image.height()));
        EXPECT_NEAR(colour.red(), at.x() * 255, 8) << at.x() << "," << at.y();
        EXPECT_NEAR(colour.green(), at.y() * 255, 8) << at.x() << "," << at.y();
        EXPECT_NEAR(colour.blue(), 128, 8) << at.x() << "," << at.y();
    }
}

} // namespace

// A camera's 48-megapixel photo is more than the codecs decode within their memory limit.
TEST(JpegImage, APictureLargerThanTheCodecsReadIsScaledDownToWhatTheTableKeeps)
{
    const QImage photo = Pattern(8000, 6000);
    const QString file = PictureFile("camera.jpg", CameraJpeg(photo));
    // This precondition makes sure the picture really exceeds what the reader decodes (8000 × 6000
    // is 48,000,000 pixels); otherwise the cases would prove nothing.
    ASSERT_TRUE(QImageReader(file).read().isNull()) << "the codecs read it whole after all";
    const struct
    {
        const char* source;
        TJpegImage picture;
        const char* named;
    } cases[] = {
        {"a file", TJpegImage::LoadFromFile(file), "\"camera.jpg\" is 8000 × 6000 pixels"},
        {"a scanner or camera", TJpegImage::FromImage(photo), "The picture is 8000 × 6000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QSize size = c.picture.Image().size();
        // The product is taken in 64 bits before it is compared with the limit.
        EXPECT_LE(qint64(size.width()) * size.height(), TJpegImage::MaxPixels());
        // A width of at least 4000 allows no more than halving each side.
        EXPECT_GE(size.width(), 4000) << "scaled down further than it had to be";
        EXPECT_NEAR(double(size.width()) / size.height(), 4.0 / 3.0, 0.002);
        ExpectPatternColours(c.picture.Image());
        EXPECT_TRUE(c.picture.Notice().startsWith(QString::fromUtf8(c.named)))
            << c.picture.Notice().toStdString();
        EXPECT_TRUE(c.picture.Notice().contains(
            QStringLiteral("scaled down to %1 × %2 pixels").arg(size.width()).arg(size.height())))
            << c.picture.Notice().toStdString();
        // What the table keeps reads back at the size kept.
        EXPECT_EQ(TJpegImage::FromBytes(c.picture.Data()).Image().size(), size);
    }
}

TEST(JpegImage, AJpegFileCutShortIsKeptAsItIsWithANotice)
{
    const QByteArray whole = CameraJpeg(Pattern(800, 600));
    // A thumbnail inside the header has an end of its own, before the picture's data.
    const QByteArray thumbnail = CameraJpeg(Pattern(80, 60));
    const qsizetype length = thumbnail.size() + 2;
    // The thumbnail goes in as an APP9 segment right after the start-of-image marker; its
    // big-endian length field counts its own two bytes, hence the + 2.
    const QByteArray withThumbnail = whole.left(2) + "\xFF\xE9" + char(length >> 8) +
                                     char(length & 0xFF) + thumbnail + whole.mid(2);
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool cutShort;
    } cases[] = {
        {"whole", whole, false},
        {"whole, with bytes after its end", whole + "camera maker's notes", false},
        {"whole, with a thumbnail", withThumbnail, false},
        {"cut in the middle", whole.left(whole.size() * 6 / 10), true},
        {"without its end marker", whole.chopped(2), true},
        {"with a thumbnail, cut in the middle", withThumbnail.left(withThumbnail.size() * 6 / 10),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TJpegImage picture = TJpegImage::LoadFromFile(PictureFile("sample.jpg", c.bytes));
        // Even a file cut short is kept exactly as read.
        EXPECT_EQ(picture.Data(), c.bytes);
        // The size comes from the header, so it is 800 × 600 whether or not the data is complete.
        EXPECT_EQ(picture.Image().size(), QSize(800, 600));
        if (c.cutShort) {
            EXPECT_TRUE(picture.Notice().startsWith(QStringLiteral("\"sample.jpg\" is cut short")))
                << picture.Notice().toStdString();
        } else {
            EXPECT_EQ(picture.Notice(), QString());
            // Colours are only checked for whole files, since a cut file's lower part may not
            // decode.
            ExpectPatternColours(picture.Image());
        }
    }
}
