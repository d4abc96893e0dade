/*
 * Loads an SVG, paints it antialiased at its default size times scale onto a transparent ARGB
 * image, and saves that as PNG, creating the target folder first; an unreadable SVG or a failed
 * save throws std::runtime_error.
 */
#include "TPictureRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <stdexcept>

void TPictureRenderer::Render(const QString& svgFile, const QString& pngFile, double scale)
{
    QSvgRenderer svg(svgFile);
    if (!svg.isValid())
        throw std::runtime_error("TPictureRenderer.Render: cannot read " + svgFile.toStdString());
    const QSize size = (QSizeF(svg.defaultSize()) * scale).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with the image before the image
        // is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        svg.render(&painter);
    }
    QDir().mkpath(QFileInfo(pngFile).absolutePath());
    if (!image.save(pngFile, "PNG"))
        throw std::runtime_error("TPictureRenderer.Render: cannot write " + pngFile.toStdString());
}
