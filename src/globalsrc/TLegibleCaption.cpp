#include "TLegibleCaption.h"

#include "TLegibleColours.h"

#include <QEvent>
#include <QWidget>

TLegibleCaption::TLegibleCaption(QWidget* button, const QColor& colour)
    : QObject(button), FButton(button), FColour(colour)
{
    button->installEventFilter(this);
}

void TLegibleCaption::Keep(QWidget* button, const QColor& colour)
{
    auto* caption = button->findChild<TLegibleCaption*>(QString(), Qt::FindDirectChildrenOnly);
    if (caption)
        caption->FColour = colour;
    else
        caption = new TLegibleCaption(button, colour);
    caption->Choose();
}

// Styles shade the button's colour (Fusion's gradient is lighter), hence the floor of ordinary
// text rather than that of controls.
void TLegibleCaption::Choose()
{
    QPalette palette = FButton->palette();
    const QColor surface = palette.color(QPalette::Button);
    const QColor towards = TLegibleColours::IsDark(surface) ? Qt::white : Qt::black;
    const QPalette before = palette;
    palette.setColor(QPalette::ButtonText, TLegibleColours::LegibleOn(FColour, surface, towards,
                                                                      TLegibleColours::cReadable));
    // Setting the palette sends a change of its own; an unchanged choice ends there.
    if (palette != before)
        FButton->setPalette(palette);
}

bool TLegibleCaption::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        Choose();
    return QObject::eventFilter(watched, event);
}
