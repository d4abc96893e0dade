#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

// Where a picture stands in a view: view = image × scale + offset, in the view's logical
// pixels. Every drawing and every pointer position of the picture viewer passes through this
// one mapping, so that tools drawn over the picture land on the pixels they mean. A picture
// smaller than the view stands centred; a larger one always covers the view.
class TZoomMapping
{
public:
    static constexpr double cStep = 1.25;
    static constexpr double cMaxScale = 32.0;

    // A new picture or view size; the scale and position are kept within bounds.
    void SetImageSize(const QSize& image);
    void SetViewSize(const QSizeF& view);
    // The picture whole and as large as the view allows.
    void Fit();
    // One picture pixel to one device pixel of a screen of this pixel ratio.
    void ActualSize(double pixelRatio);
    // Multiplies the scale by factor, keeping the picture point under anchor (view
    // coordinates) where it is.
    void ZoomAt(double factor, const QPointF& anchor);
    void ZoomAtCentre(double factor);
    void PanBy(const QPointF& delta);

    QTransform ImageToView() const;
    QPointF ViewToImage(const QPointF& view) const;
    QPointF ImageToViewPoint(const QPointF& image) const;

    double Scale() const { return FScale; }
    double FitScale() const;
    bool Fitted() const { return FFitted; }
    QSize ImageSize() const { return FImage; }
    QSizeF ViewSize() const { return FView; }

private:
    double MinScale() const;
    // Sets the scale as it is, keeping the picture point under anchor where it is.
    void ZoomTo(double scale, const QPointF& anchor);
    void Clamp();

    QSize FImage;
    QSizeF FView;
    double FScale = 1.0;
    QPointF FOffset;
    // Fitted pictures fit again when the view changes size.
    bool FFitted = true;
};
