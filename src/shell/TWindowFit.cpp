#include "TWindowFit.h"

#include "core/TMainFormLink.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// A first start takes this share of the screen, in percent, and no more than cFirstStartCap.
constexpr int cFirstStartShare = 80;
constexpr QSize cFirstStartCap(1280, 900);
} // namespace

QRect TWindowFit::NormalGeometry(const TWindowPlacement& placement)
{
    const QRect saved(placement.x, placement.y, placement.w, placement.h);
    QScreen* screen = QGuiApplication::screenAt(saved.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? NormalGeometry(placement, screen->availableGeometry()) : saved;
}

QRect TWindowFit::NormalGeometry(const TWindowPlacement& placement, const QRect& available)
{
    if (FirstStart(placement))
        return FirstStartGeometry(available);
    return Within(QRect(placement.x, placement.y, placement.w, placement.h), available);
}

// A profile without a placement reads as the default one, maximised; a window the user left in
// normal state keeps its place and size even where they equal the defaults.
bool TWindowFit::FirstStart(const TWindowPlacement& placement)
{
    const TWindowPlacement unsaved;
    return placement.state != 0 && placement.x == unsaved.x && placement.y == unsaved.y &&
           placement.w == unsaved.w && placement.h == unsaved.h;
}

QRect TWindowFit::FirstStartGeometry(const QRect& available)
{
    const QSize size =
        (available.size() * cFirstStartShare / 100).boundedTo(cFirstStartCap).expandedTo({1, 1});
    QRect geometry(QPoint(), size);
    geometry.moveCenter(available.center());
    return geometry;
}

// A screen smaller than the one the window was left on (or a screen gone) shrinks the window to
// fit and moves it onto the screen.
QRect TWindowFit::Within(QRect geometry, const QRect& available)
{
    geometry.setSize(geometry.size().boundedTo(available.size()).expandedTo({1, 1}));
    geometry.moveLeft(qBound(available.left(), geometry.left(),
                             available.left() + available.width() - geometry.width()));
    geometry.moveTop(qBound(available.top(), geometry.top(),
                            available.top() + available.height() - geometry.height()));
    return geometry;
}
