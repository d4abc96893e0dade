/*
 * Applies the key-preview rule. A control's key is re-sent to its window when that window has the
 * property set. Otherwise the key goes to the control's handler, which consumes it by zeroing it.
 */
#include "TKeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

void TKeyPreview::SetKeyPreview(QWidget* form, bool on)
{
    form->setProperty(cProperty, on);
}

bool TKeyPreview::KeyDown(QWidget* control, QKeyEvent* event, const TKeyEvent& onKeyDown)
{
    QWidget* form = control->window();
    // The form != control test stops a window that is itself the control from sending the key back
    // to itself.
    if (form != control && form->property(cProperty).toBool()) {
        // The form gets its own copy: its handler may ignore it without undoing ours.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), ushort(event->count()));
        QCoreApplication::sendEvent(form, &copy);
        event->accept();
        return true;
    }
    // The key is copied because the handler takes it by reference and may set it to 0, while the
    // event keeps its own key.
    int key = event->key();
    if (onKeyDown)
        onKeyDown(key, event->modifiers());
    if (key != 0)
        return false;
    event->accept();
    return true;
}
