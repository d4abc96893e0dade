#pragma once

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's own pictures, addressed by the names the windows ask for: bitmaps such as
// "LOOK", "SUBCLASS" or "TICK" are the resources ":/bitmaps/<NAME>.svg" (or .png), cursors
// such as "ZOOMIN" are ":/cursors/<NAME>.svg". A strip bitmap ("FCABINET") holds several
// square pictures side by side. Every lookup of a name that does not exist throws.
class TProgramPictures
{
public:
    static bool Exists(const QString& name);
    static QString BitmapPath(const QString& name);

    // The picture at the given height in pixels (0: its drawn size), width in proportion.
    static QPixmap Bitmap(const QString& name, int height = 0);
    // The picture as an icon, drawn from its source at each size and screen scale it is shown
    // at, so toolbars and trees stay sharp.
    static QIcon Icon(const QString& name);
    // One icon per name, in order: an image list of a toolbar or a tree.
    static QList<QIcon> ImageList(const QStringList& names);
    // The square pictures of a strip bitmap, left to right, each height x height pixels.
    static QList<QPixmap> Strip(const QString& name, int height = 0);
    // A 32 x 32 cursor whose hot spot is the drawing's element "hotspot" (else its centre).
    static QCursor Cursor(const QString& name);
    // The pictures of the About box, the splash and the introduction window.
    static QPixmap About();
    static QPixmap Splash();
    static QPixmap Intro();

private:
    static QPixmap Picture(const QString& name);
    // The picture at size (device-independent pixels), drawn with ratio device pixels to each.
    static QPixmap render(const QString& path, const QSize& size, qreal ratio = 1.0);
};
