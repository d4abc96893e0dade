#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QStringList>
#include <QToolButton>

// The texts of the buttons, check boxes and radio buttons shown in the window that have no
// mnemonic, so Alt and a letter cannot reach them, nor a key of their own. Tool buttons are left
// out: they carry pictures and shortcuts of their own.
inline QStringList ButtonsWithoutMnemonic(const QWidget* window)
{
    QStringList missing;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QToolButton*>(button) || !button->isVisibleTo(window) ||
            button->text().trimmed().isEmpty())
            continue;
        if (QKeySequence::mnemonic(button->text()).isEmpty() && button->shortcut().isEmpty())
            missing << button->text();
    }
    return missing;
}
