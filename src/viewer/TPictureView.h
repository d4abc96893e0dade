#pragma once

#include "TZoomMapping.h"

#include <QPixmap>
#include <QWidget>

// A picture that can be enlarged and moved: the wheel zooms about the pointer, a drag moves
// the picture, and from the keyboard + and - zoom, 0 or F fits the picture, 1 shows it pixel
// for pixel and the arrows move it. Keys it does not use go on to the window.
class TPictureView : public QWidget
{
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return FPicture; }

    void ZoomIn();
    void ZoomOut();
    void Fit();
    void ActualSize();
    void Pan(const QPointF& delta);
    // The zoom and move keys, wherever in the window they were pressed; false for any other.
    bool ApplyKey(const QKeyEvent& event);

    // Where the picture stands in this view; tools drawn over the picture go through it too.
    const TZoomMapping& Mapping() const { return FMapping; }

    QSize sizeHint() const override;

signals:
    void ZoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Changed();

    QPixmap FPicture;
    TZoomMapping FMapping;
    // The pointer position of a drag in progress.
    QPointF FDragFrom;
    bool FDragging = false;
};
