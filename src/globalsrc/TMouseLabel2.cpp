/*
 * A label that behaves as a link: underlined, drawn in the palette's link colour, focusable with
 * Tab, and emitting clicked on a left release inside it or on Enter, Return or Space. It also
 * paints the style's focus frame when it has focus.
 */
#include "TMouseLabel2.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TMouseLabel2::TMouseLabel2(const QString& address, QWidget* parent)
    : QLabel(address, parent), FAddress(address)
{
    // Plain text, so an address containing markup is shown as written.
    setTextFormat(Qt::PlainText);
    QFont link = font();
    link.setUnderline(true);
    setFont(link);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void TMouseLabel2::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TMouseLabel2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TMouseLabel2::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // QLabel draws no focus indicator, so the style's focus frame is drawn over the painted text.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
