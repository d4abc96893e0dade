/*
 * Shows one pixmap through a TZoomMapping and turns input into changes of that mapping. SetPicture
 * and resizes give the mapping its image and view sizes. The zoom commands and the wheel change
 * its scale, and drags and arrow keys move its offset. paintEvent draws the pixmap through
 * ImageToView. Anything that may change the scale goes through Changed, which repaints and emits
 * ZoomChanged; Pan only repaints, because moving leaves the scale alone.
 */
#include "TPictureView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
// An arrow key moves the picture by this share of the view.
constexpr double cPanShare = 0.1;
} // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureView"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 90);
    setCursor(Qt::OpenHandCursor);
    // paintEvent fills the whole rect before drawing, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TPictureView::sizeHint() const
{
    // SetPicture sets the pixel ratio to 1, so this is the picture's pixel size.
    return FPicture.isNull() ? QSize(640, 480) : FPicture.deviceIndependentSize().toSize();
}

void TPictureView::SetPicture(const QPixmap& picture)
{
    FPicture = picture;
    // With a ratio of 1, one picture pixel is one logical unit at scale 1, and ActualSize reaches
    // device pixels by dividing by the screen's ratio.
    FPicture.setDevicePixelRatio(1.0);
    // The view size must be current before SetImageSize, because SetImageSize fits the picture to
    // the view it already holds.
    FMapping.SetViewSize(size());
    FMapping.SetImageSize(FPicture.size());
    Changed();
}

void TPictureView::Changed()
{
    update();
    emit ZoomChanged();
}

void TPictureView::ZoomIn()
{
    FMapping.ZoomAtCentre(TZoomMapping::cStep);
    Changed();
}

void TPictureView::ZoomOut()
{
    FMapping.ZoomAtCentre(1.0 / TZoomMapping::cStep);
    Changed();
}

void TPictureView::Fit()
{
    FMapping.Fit();
    Changed();
}

void TPictureView::ActualSize()
{
    FMapping.ActualSize(devicePixelRatioF());
    Changed();
}

void TPictureView::Pan(const QPointF& delta)
{
    FMapping.PanBy(delta);
    update();
}

void TPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (FPicture.isNull())
        return;
    // Smoothed when shrunk; enlarged, each picture pixel stays a sharp square, as under the
    // microscope's own zoom, and a map's flat colours stay flat.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, FMapping.Scale() < 1.0);
    // Drawing at the origin under this transform places picture pixel (x, y) at x × scale + offset
    // in the view.
    painter.setTransform(FMapping.ImageToView());
    painter.drawPixmap(QPointF(0, 0), FPicture);
}

void TPictureView::resizeEvent(QResizeEvent*)
{
    // A fitted picture fits again, which can change the scale, so Changed runs rather than a bare
    // update.
    FMapping.SetViewSize(size());
    Changed();
}

void TPictureView::wheelEvent(QWheelEvent* event)
{
    // Each wheel notch reports 120, so a high-resolution wheel's 60 gives half a notch: 1.25^0.5 ≈
    // 1.118. A horizontal-only scroll gives 0 and is ignored, so the parent can take it.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    // One notch gives 1.25, two give 1.5625 and one back gives 0.8, about the pointer.
    FMapping.ZoomAt(std::pow(TZoomMapping::cStep, notches), event->position());
    Changed();
}

void TPictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    FDragging = true;
    FDragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging)
        return;
    // Each move pans by the step since the last move, not since the press. If the mapping stops
    // the picture at an edge, the pointer's further travel is not stored up.
    Pan(event->position() - FDragFrom);
    FDragFrom = event->position();
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FDragging = false;
    setCursor(Qt::OpenHandCursor);
}

void TPictureView::keyPressEvent(QKeyEvent* event)
{
    if (!ApplyKey(*event))
        QWidget::keyPressEvent(event);
}

bool TPictureView::ApplyKey(const QKeyEvent& event)
{
    // Shift is not checked, so + typed as Shift with = and _ typed as Shift with - still zoom.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // For example, in an 800 by 600 view an arrow moves the picture 80 or 60 pixels.
    const double dx = width() * cPanShare;
    const double dy = height() * cPanShare;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomIn();
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        ZoomOut();
        return true;
    case Qt::Key_0:
    case Qt::Key_F:
        Fit();
        return true;
    case Qt::Key_1:
        ActualSize();
        return true;
    // An arrow shows more of the picture on that side.
    case Qt::Key_Left:
        Pan({dx, 0});
        return true;
    case Qt::Key_Right:
        Pan({-dx, 0});
        return true;
    case Qt::Key_Up:
        Pan({0, dy});
        return true;
    case Qt::Key_Down:
        Pan({0, -dy});
        return true;
    default:
        // Returning false lets keyPressEvent hand the key to QWidget, which passes it on to the
        // parent.
        return false;
    }
}
