/*
 * Installs one filter per combo box, parented to the box so that it is deleted with it, on both
 * the box and its line edit. On a plain Enter it clicks the first visible, enabled default button
 * among the window's push buttons.
 */
#include "TEnterAccepts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TEnterAccepts::TEnterAccepts(QComboBox* box) : QObject(box), FBox(box) {}

void TEnterAccepts::Install(QComboBox* box)
{
    auto* filter = new TEnterAccepts(box);
    box->installEventFilter(filter);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(filter);
}

bool TEnterAccepts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A modifier other than the keypad flag, or an open drop-down list, leaves the key to the box.
    if (!enter || key->modifiers() & ~Qt::KeypadModifier || FBox->view()->isVisible())
        return false;
    for (QPushButton* button : FBox->window()->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}
