/*
 * Tests that TProgramPictures serves every named picture the windows load: at its natural and a
 * requested height, as icon and image list, visible on light and dark backgrounds, and drawn
 * sharply at the screen's device pixel ratio. A parameterised suite runs three checks for each
 * PictureSet from pictureSets(), and plain tests cover strips, zoom cursors, unknown names, window
 * pictures and PNG location maps. Helpers compare bitmaps against an SVG rendered straight from
 * BitmapPath, and SHA-1 fingerprints of ARGB32 pixels catch names that share a drawing.
 */
#include "core/EVelloraError.h"
#include "platform/TProgramPictures.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {
// Every bitmap name the windows load, grouped as they load them, with the size it is drawn at.
struct PictureSet
{
    // Becomes the gtest name suffix in INSTANTIATE_TEST_SUITE_P, so it must stay a valid test-name
    // identifier.
    const char* owner;
    QStringList names;
    // Logical size of Bitmap(name) with no height given; a width unequal to the height marks a
    // strip of square pictures.
    QSize drawn;
};

const QList<PictureSet>& pictureSets()
{
    // Static, so ValuesIn and allNames both read one list that is built once.
    static const QList<PictureSet> sets = {
        {"MainImageList", {"LOOK", "SEARCH", "LEARN", "EDIT", "FIND"}, {32, 32}},
        {"SearchImList", {"GROUP", "EXACT", "RESET", "IMAGE", "MAP", "TWAIN"}, {32, 32}},
        {"LookImList", {"SHOWALL", "SMALLIMG", "USERNOTES", "MAP", "TWAIN"}, {32, 32}},
        {"LearnImList", {"BACK", "FWD", "HOME", "PRINT"}, {32, 32}},
        {"TwainImageList",
         {"CAPTURE", "EDTWAIN", "IDTWAIN", "REVERSE", "PREV", "NEXT", "DELETE"},
         {32, 32}},
        {"TCaptureForm",
         {"FILE", "PHOTO", "SCANNER", "NEWBATCH", "TICK", "KEEPALL", "DELETE", "CLEAR"},
         {32, 32}},
        {"TSppTreeView",
         {"SUBCLASS", "SUBCLASSOPEN", "ORDER", "ORDEROPEN", "FAMILY", "FAMILYOPEN", "SPECIES",
          "SPECIESOPEN"},
         {16, 16}},
        {"TLearnTreeView", {"FCABINET", "FOLDER", "DATASET"}, {32, 16}},
        {"TRichEdit98Editor", {"BUTTONS"}, {128, 16}},
    };
    return sets;
}

QStringList allNames()
{
    // Keeps first-seen order and drops repeats such as MAP, TWAIN and DELETE, so
    // EveryNameHasItsOwnDrawing never flags a name against itself.
    QStringList names;
    for (const PictureSet& set : pictureSets())
        for (const QString& name : set.names)
            if (!names.contains(name))
                names.append(name);
    return names;
}

// Share of pixels that stand out from the background once the picture is laid over it.
double visibleShare(const QPixmap& picture, const QColor& background)
{
    // Opaque RGB32, so transparent parts of the picture come out as the background colour.
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(background);
    QImage pixels = picture.toImage();
    // Without this, a 48x48 pixmap at ratio 2 would paint into a 24x24 area and leave three
    // quarters of the image as plain background.
    pixels.setDevicePixelRatio(1); // every device pixel counts
    QPainter(&image).drawImage(0, 0, pixels);
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Sum of channel differences; a pixel 30 off in each channel scores exactly 90 and is
            // not counted.
            const int distance = qAbs(c.red() - background.red()) +
                                 qAbs(c.green() - background.green()) +
                                 qAbs(c.blue() - background.blue());
            if (distance > 90)
                ++visible;
        }
    return double(visible) / (image.width() * image.height());
}

QSize logicalSize(const QPixmap& picture)
{
    // Device size divided by the ratio, so size checks hold both at scale 1 and at
    // QT_SCALE_FACTOR=2.
    return picture.deviceIndependentSize().toSize();
}

// The drawing rendered straight from its source at a size in device pixels.
QImage drawnAt(const QString& name, const QSize& pixels)
{
    // Same premultiplied format the sharpness test converts bitmaps to, so QImage equality
    // compares like with like.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source is stretched to fill the whole image rectangle, whatever its natural size.
    QSvgRenderer(TProgramPictures::BitmapPath(name)).render(&painter, QRectF(image.rect()));
    return image;
}

QByteArray fingerprint(const QPixmap& picture)
{
    // Converting first makes the same pixels hash the same whatever format the pixmap holds
    // internally.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1);
}
} // namespace

class PictureSetTest : public ::testing::TestWithParam<PictureSet>
{
};

TEST_P(PictureSetTest, EveryNameLoadsAtItsSizeAndAsIcon)
{
    const PictureSet& set = GetParam();
    for (const QString& name : set.names) {
        SCOPED_TRACE(name.toStdString());
        // A failed ASSERT returns from the whole test, so later names in the set go unchecked.
        ASSERT_TRUE(TProgramPictures::Exists(name));
        const QPixmap natural = TProgramPictures::Bitmap(name);
        ASSERT_FALSE(natural.isNull());
        EXPECT_EQ(logicalSize(natural), set.drawn);
        // Only the height is fixed by the argument; the width follows the picture's proportions.
        EXPECT_EQ(logicalSize(TProgramPictures::Bitmap(name, 24)).height(), 24);

        const QIcon icon = TProgramPictures::Icon(name);
        ASSERT_FALSE(icon.isNull());
        const QPixmap atToolbarSize = icon.pixmap(QSize(24, 24));
        EXPECT_FALSE(atToolbarSize.isNull());
        // The icon may hand back a smaller pixmap than requested, but never a wider one.
        EXPECT_LE(logicalSize(atToolbarSize).width(), 24);
    }
    // One image-list entry per name, with no names merged or skipped.
    EXPECT_EQ(TProgramPictures::ImageList(set.names).size(), set.names.size());
}

// A picture must stay visible whether the desktop theme is light or dark.
TEST_P(PictureSetTest, PicturesShowOnLightAndDarkBackgrounds)
{
    const PictureSet& set = GetParam();
    for (const QString& name : set.names) {
        SCOPED_TRACE(name.toStdString());
        // Sets drawn 16 high are checked at 16, all others at 24.
        const QPixmap picture = TProgramPictures::Bitmap(name, set.drawn.height() == 16 ? 16 : 24);
        // More than 12 percent must stand out: at 24x24 that is at least 70 of 576 pixels.
        EXPECT_GT(visibleShare(picture, QColor(245, 245, 240)), 0.12);
        EXPECT_GT(visibleShare(picture, QColor(40, 42, 46)), 0.12);
    }
}

// On a scaled screen (the suite runs again with QT_SCALE_FACTOR=2) every picture is drawn from
// its source at the screen's device pixels, never enlarged from a small one.
TEST_P(PictureSetTest, PicturesAreDrawnSharpForTheScreen)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        // Guards the scaled run, so it cannot silently pass at ratio 1.
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    for (const QString& name : GetParam().names) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap bitmap = TProgramPictures::Bitmap(name, 24);
        EXPECT_EQ(bitmap.devicePixelRatio(), ratio);
        // Exact equality with a fresh render at the bitmap's device size shows it was drawn at
        // device pixels rather than enlarged.
        EXPECT_EQ(bitmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawnAt(name, bitmap.size()));

        // Strips are cut into pictures, never shown as one icon.
        if (GetParam().drawn.width() != GetParam().drawn.height())
            continue;
        // Asks for device pixels directly, so at ratio 2 the pixmap must be 64x64.
        const QPixmap icon = TProgramPictures::Icon(name).pixmap(QSize(32, 32), ratio);
        ASSERT_EQ(icon.size(), (QSizeF(32, 32) * ratio).toSize());
        EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawnAt(name, icon.size()));
    }
}

// Each instance is named after its owner, for example
// AllWindows/PictureSetTest.PicturesShowOnLightAndDarkBackgrounds/MainImageList.
INSTANTIATE_TEST_SUITE_P(AllWindows, PictureSetTest, ::testing::ValuesIn(pictureSets()),
                         [](const auto& info) { return std::string(info.param.owner); });

TEST(ProgramPictures, EveryNameHasItsOwnDrawing)
{
    // Maps each fingerprint to the first name that produced it, for the failure message.
    QMap<QByteArray, QString> seen;
    for (const QString& name : allNames()) {
        const QByteArray print = fingerprint(TProgramPictures::Bitmap(name));
        EXPECT_FALSE(seen.contains(print))
            << name.toStdString() << " looks the same as " << seen.value(print).toStdString();
        seen.insert(print, name);
    }
}

TEST(ProgramPictures, StripsSplitIntoDifferentSquarePictures)
{
    // Counts follow from 16-pixel squares: the 32x16 tree strips give 2, the 128x16 BUTTONS strip
    // gives 8.
    const QList<QPair<const char*, int>> strips = {
        {"FCABINET", 2}, {"FOLDER", 2}, {"DATASET", 2}, {"BUTTONS", 8}};
    for (const auto& [name, count] : strips) {
        SCOPED_TRACE(name);
        for (int height : {0, 24}) {
            const QList<QPixmap> pictures = TProgramPictures::Strip(name, height);
            ASSERT_EQ(pictures.size(), count);
            // Height 0 means the natural size, whose square side is 16.
            const int side = height ? height : 16;
            QSet<QByteArray> distinct;
            for (const QPixmap& picture : pictures) {
                EXPECT_EQ(logicalSize(picture), QSize(side, side));
                distinct.insert(fingerprint(picture));
            }
            // Every frame of a strip must differ from every other.
            EXPECT_EQ(distinct.size(), count);
        }
    }
}

TEST(ProgramPictures, ZoomCursorsAreDistinctWithHotSpotInTheLens)
{
    QByteArray previous;
    for (const char* name : {"ZOOMIN", "ZOOMOUT"}) {
        SCOPED_TRACE(name);
        const QCursor cursor = TProgramPictures::Cursor(name);
        const QPixmap picture = cursor.pixmap();
        ASSERT_EQ(picture.size(), QSize(32, 32));
        // The hot spot at (12,12) must land on a pixel that is not fully transparent.
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12));
        EXPECT_GT(qAlpha(picture.toImage().pixel(cursor.hotSpot())), 0);
        // On the first pass previous is empty, so only ZOOMOUT is truly compared with ZOOMIN.
        EXPECT_NE(fingerprint(picture), previous);
        previous = fingerprint(picture);
    }
}

TEST(ProgramPictures, UnknownNamesAreReportedNotDrawnBlank)
{
    // Lookup is case-sensitive: "look" fails although LOOK exists, and an empty name fails too.
    for (const QString& name : {QString("NOSUCHPICTURE"), QString(), QString("look")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(TProgramPictures::Exists(name));
        try {
            TProgramPictures::Bitmap(name);
            ADD_FAILURE() << "no error for a missing picture";
        } catch (const EVelloraError& e) {
            EXPECT_TRUE(e.message().startsWith("TProgramPictures.Bitmap"));
            // The message names the method first and then quotes the name asked for.
            EXPECT_TRUE(e.message().contains("\"" + name + "\""));
        }
        EXPECT_THROW(TProgramPictures::Icon(name), EVelloraError);
    }
    // LOOK exists as a bitmap but not as a cursor, so cursor names are looked up separately.
    EXPECT_THROW(TProgramPictures::Cursor("LOOK"), EVelloraError);
    EXPECT_THROW(TProgramPictures::Cursor(""), EVelloraError);
}

TEST(ProgramPictures, WindowPicturesKeepTheirSizes)
{
    EXPECT_EQ(logicalSize(TProgramPictures::About()), QSize(180, 180));
    // Splash and intro are read straight from their resource paths, bypassing the name lookup.
    EXPECT_EQ(QSvgRenderer(QString(":/pictures/splash.svg")).defaultSize(), QSize(490, 420));
    EXPECT_EQ(QSvgRenderer(QString(":/pictures/intro.svg")).defaultSize(), QSize(489, 410));
}

// The location maps are painted bitmaps (PNG) under the same names scheme.
TEST(ProgramPictures, LocationMapsLoadByName)
{
    QByteArray previous;
    for (const char* name : {"STATES", "REGIONS"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TProgramPictures::Exists(name));
        EXPECT_TRUE(TProgramPictures::BitmapPath(name).endsWith(".png"));
        const QPixmap map = TProgramPictures::Bitmap(name);
        ASSERT_FALSE(map.isNull());
        // At its natural size the PNG must come back pixel for pixel as stored in the file.
        EXPECT_EQ(
            map.toImage(),
            QImage(TProgramPictures::BitmapPath(name)).convertToFormat(map.toImage().format()))
            << "colours changed at the drawn size";
        // Halving the height halves the width within one pixel of rounding, so the map keeps its
        // proportions.
        EXPECT_NEAR(logicalSize(TProgramPictures::Bitmap(name, map.height() / 2)).width(),
                    map.width() / 2, 1);
        EXPECT_NE(fingerprint(map), previous);
        previous = fingerprint(map);
    }
}
