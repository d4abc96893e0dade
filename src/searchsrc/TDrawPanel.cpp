/*
 * A focusable panel filled with the Base colour. Each paint draws Paint's content, then the
 * owner's FOnPaint on the same painter.
 */
#include "TDrawPanel.h"

#include <QKeyEvent>
#include <QPainter>

TDrawPanel::TDrawPanel(QWidget* owner) : QWidget(owner)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
}

void TDrawPanel::Paint(QPainter&) {}

void TDrawPanel::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
    if (FOnPaint)
        FOnPaint(canvas);
}

void TDrawPanel::keyPressEvent(QKeyEvent* event)
{
    // Keys that KeyDown does not take go on to QWidget's own handling.
    if (!TKeyPreview::KeyDown(this, event, FOnKeyDown))
        QWidget::keyPressEvent(event);
}
