/*
 * Renders each SVG resource into a transparent pixmap at the SVG's own default size, drawing it
 * anew on every call.
 */
#include "ShellPictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
QPixmap render(const QString& resource)
{
    QSvgRenderer svg(resource);
    QPixmap pixmap(svg.defaultSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}
} // namespace

QPixmap ShellPictures::Splash()
{
    return render(":/pictures/splash.svg");
}

QPixmap ShellPictures::Intro()
{
    return render(":/pictures/intro.svg");
}
