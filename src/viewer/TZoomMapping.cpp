/*
 * Holds a scale and an offset such that a view point equals image point × scale + offset, and
 * recomputes them after each size change, zoom or pan. Every change to scale or offset ends in
 * Clamp, which centres a picture smaller than the view and keeps a larger one covering it. FFitted
 * records that Fit set the scale. SetImageSize always fits, SetViewSize fits again only while
 * fitted, and any zoom clears the flag.
 */
#include "TZoomMapping.h"

#include <algorithm>

void TZoomMapping::SetImageSize(const QSize& image)
{
    FImage = image;
    Fit();
}

void TZoomMapping::SetViewSize(const QSizeF& view)
{
    // The centre point is read with the old view size, before FView is replaced.
    const QPointF centre = ViewToImage(QPointF(FView.width() / 2, FView.height() / 2));
    FView = view;
    if (FFitted) {
        Fit();
        return;
    }
    // The point that was in the middle stays there.
    FOffset = QPointF(FView.width() / 2, FView.height() / 2) - centre * FScale;
    Clamp();
}

double TZoomMapping::FitScale() const
{
    // An empty image or view gives 1 rather than a division by zero.
    if (FImage.isEmpty() || FView.isEmpty())
        return 1.0;
    // For example, an 800 by 600 view and a 1600 by 900 image give min(0.5, 0.667) = 0.5.
    return std::min(FView.width() / FImage.width(), FView.height() / FImage.height());
}

// Smaller than fitted is only allowed where the picture's own size is smaller still.
double TZoomMapping::MinScale() const
{
    return std::min(FitScale(), 1.0);
}

void TZoomMapping::Fit()
{
    FScale = FitScale();
    FFitted = true;
    Clamp();
}

// Pixel for pixel may be smaller than fitted on a screen of more device pixels.
void TZoomMapping::ActualSize(double pixelRatio)
{
    // The ratio is floored at 0.01 to avoid division by zero; a ratio of 2 gives a scale of 0.5.
    ZoomTo(std::min(1.0 / std::max(pixelRatio, 0.01), cMaxScale),
           QPointF(FView.width() / 2, FView.height() / 2));
}

void TZoomMapping::ZoomAt(double factor, const QPointF& anchor)
{
    // The lower bound includes the current scale, so a scale already below the minimum stays
    // reachable. With FScale 0.5 and MinScale 0.8, zooming out stays at 0.5 instead of jumping to
    // 0.8.
    ZoomTo(std::clamp(FScale * factor, std::min(MinScale(), FScale), cMaxScale), anchor);
}

void TZoomMapping::ZoomTo(double scale, const QPointF& anchor)
{
    // An unchanged scale returns early and keeps FFitted, so zooming out at the smallest size
    // leaves a fitted picture fitted.
    if (scale == FScale)
        return;
    const QPointF fixed = ViewToImage(anchor);
    FScale = scale;
    FFitted = false;
    FOffset = anchor - fixed * FScale;
    Clamp();
}

void TZoomMapping::ZoomAtCentre(double factor)
{
    ZoomAt(factor, QPointF(FView.width() / 2, FView.height() / 2));
}

void TZoomMapping::PanBy(const QPointF& delta)
{
    FOffset += delta;
    Clamp();
}

void TZoomMapping::Clamp()
{
    const QSizeF shown = QSizeF(FImage) * FScale;
    const auto axis = [](double offset, double picture, double view) {
        if (picture <= view)
            return (view - picture) / 2;
        // A larger picture's offset may range from view − picture up to 0: a shown width of 1200
        // in an 800 view allows -400 to 0.
        return std::clamp(offset, view - picture, 0.0);
    };
    FOffset = QPointF(axis(FOffset.x(), shown.width(), FView.width()),
                      axis(FOffset.y(), shown.height(), FView.height()));
}

QTransform TZoomMapping::ImageToView() const
{
    return QTransform(FScale, 0, 0, FScale, FOffset.x(), FOffset.y());
}

QPointF TZoomMapping::ViewToImage(const QPointF& view) const
{
    return (view - FOffset) / FScale;
}

QPointF TZoomMapping::ImageToViewPoint(const QPointF& image) const
{
    return image * FScale + FOffset;
}
