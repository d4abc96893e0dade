/*
 * A context-help menu with one "What's this?" action; Offer makes a control's right click run the
 * caller's handler and then open the shared gHintMenu at the click.
 */
#include "THintMenu.h"

#include "shell/Globals.h"

THintMenu::THintMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("HintMenu");
    HintMu = addAction("What's this?");
    HintMu->setObjectName("HintMu");
}

void THintMenu::Offer(QWidget* control, std::function<void(const QPoint&)> mouseDown)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control, mouseDown](const QPoint& pos) {
                         // The handler runs first, so the hint texts are set before the menu can
                         // be chosen.
                         mouseDown(pos);
                         if (gHintMenu)
                             gHintMenu->popup(control->mapToGlobal(pos));
                     });
}
