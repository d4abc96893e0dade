#include "TToolBarMenu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolBar>

TToolBarMenu::TToolBarMenu(QToolBar* bar, QMenu* menu) : QObject(menu), FMenu(menu)
{
    FMenu->menuAction()->setEnabled(!bar->isHidden());
    bar->installEventFilter(this);
}

void TToolBarMenu::Offer(QAction* button, const QString& caption, const QKeySequence& keys)
{
    // The caption shown under the picture so far came from the text; it stays.
    button->setIconText(button->iconText());
    button->setText(caption);
    button->setShortcut(keys);
    FMenu->addAction(button);
}

// The forms show and hide the toolbar while the window itself may still be hidden, so the
// menu follows the toolbar's own shown state, not whether it is on screen.
bool TToolBarMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        FMenu->menuAction()->setEnabled(event->type() == QEvent::ShowToParent);
    return QObject::eventFilter(watched, event);
}
