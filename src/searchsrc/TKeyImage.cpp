/*
 * Makes a focusable label whose key presses go through TKeyPreview::KeyDown before QLabel's own
 * handling.
 */
#include "TKeyImage.h"

#include <QKeyEvent>

TKeyImage::TKeyImage(QWidget* owner) : QLabel(owner)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TKeyImage::keyPressEvent(QKeyEvent* event)
{
    if (!TKeyPreview::KeyDown(this, event, FOnKeyDown))
        QLabel::keyPressEvent(event);
}
