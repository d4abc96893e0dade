#include "TProgramPictures.h"

#include "core/EVelloraError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QString cBitmapFolder = QStringLiteral(":/bitmaps/");
const QString cCursorFolder = QStringLiteral(":/cursors/");
const int cCursorSize = 32;

// The drawing of a name in a folder: SVG first, then PNG; empty when there is none.
QString findPicture(const QString& folder, const QString& name)
{
    for (const char* ext : {".svg", ".png"}) {
        const QString path = folder + name + ext;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QSize drawnSize(const QString& path)
{
    if (path.endsWith(".svg"))
        return QSvgRenderer(path).defaultSize();
    return QPixmap(path).size();
}

// Pictures are drawn for the sharpest screen, so they stay crisp when the desktop scales.
qreal screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QSize scaledToHeight(const QSize& drawn, int height)
{
    if (height <= 0 || drawn.height() <= 0)
        return drawn;
    return QSize(qRound(double(drawn.width()) * height / drawn.height()), height);
}
} // namespace

bool TProgramPictures::Exists(const QString& name)
{
    return !name.isEmpty() && !findPicture(cBitmapFolder, name).isEmpty();
}

QString TProgramPictures::BitmapPath(const QString& name)
{
    const QString path = name.isEmpty() ? QString() : findPicture(cBitmapFolder, name);
    if (path.isEmpty())
        throw EVelloraError("TProgramPictures.Bitmap: the program has no picture named \"" + name +
                            "\"");
    return path;
}

QPixmap TProgramPictures::render(const QString& path, const QSize& size, qreal ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (!path.endsWith(".svg")) {
        // A painted bitmap at its own size keeps its exact colours (the location maps are read
        // by colour); only other sizes are smoothed.
        const QPixmap bitmap(path);
        if (bitmap.size() == size)
            return bitmap;
        QPixmap scaled = bitmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        return scaled;
    }
    QSvgRenderer svg(path);
    if (!svg.isValid())
        throw EVelloraError("TProgramPictures.Bitmap: cannot read the picture " + path);
    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QPixmap TProgramPictures::Bitmap(const QString& name, int height)
{
    const QString path = BitmapPath(name);
    return render(path, scaledToHeight(drawnSize(path), height), screenRatio());
}

// Drawn by Qt's SVG icon engine only at the sizes shown, for the screen shown on: a toolbar
// then holds one or two small pictures per button rather than every size drawn up front.
QIcon TProgramPictures::Icon(const QString& name)
{
    return QIcon(BitmapPath(name));
}

QList<QIcon> TProgramPictures::ImageList(const QStringList& names)
{
    QList<QIcon> icons;
    for (const QString& name : names)
        icons.append(Icon(name));
    return icons;
}

QList<QPixmap> TProgramPictures::Strip(const QString& name, int height)
{
    const QPixmap strip = Bitmap(name, height);
    // Cut in device pixels: the strip may be drawn for a scaled screen.
    const int side = strip.height();
    QList<QPixmap> pictures;
    for (int x = 0; side > 0 && x + side <= strip.width(); x += side) {
        QPixmap picture = strip.copy(x, 0, side, side);
        picture.setDevicePixelRatio(strip.devicePixelRatio());
        pictures.append(picture);
    }
    return pictures;
}

QCursor TProgramPictures::Cursor(const QString& name)
{
    const QString path = name.isEmpty() ? QString() : findPicture(cCursorFolder, name);
    if (!path.endsWith(".svg"))
        throw EVelloraError("TProgramPictures.Cursor: the program has no cursor named \"" + name +
                            "\"");
    QSvgRenderer svg(path);
    const QSize size(cCursorSize, cCursorSize);
    QPointF hotSpot(cCursorSize / 2.0, cCursorSize / 2.0);
    if (svg.elementExists("hotspot")) {
        const QRectF viewBox = svg.viewBoxF();
        const QPointF centre = svg.boundsOnElement("hotspot").center();
        hotSpot = QPointF((centre.x() - viewBox.x()) * cCursorSize / viewBox.width(),
                          (centre.y() - viewBox.y()) * cCursorSize / viewBox.height());
    }
    return QCursor(render(path, size), qRound(hotSpot.x()), qRound(hotSpot.y()));
}

QPixmap TProgramPictures::Picture(const QString& name)
{
    const QString path = ":/pictures/" + name + ".svg";
    return render(path, drawnSize(path), screenRatio());
}

QPixmap TProgramPictures::About()
{
    return Picture("about");
}

QPixmap TProgramPictures::Splash()
{
    return Picture("splash");
}

QPixmap TProgramPictures::Intro()
{
    return Picture("intro");
}
