#pragma once

#include <QMenu>

#include <functional>

// The pop-up menu of context help with its one item "What's this?".
class THintMenu : public QMenu
{
    Q_OBJECT
public:
    explicit THintMenu(QWidget* parent);

    // Gives the control the pop-up: a right click (or the context-menu key) first runs
    // mouseDown, which puts the control's caption and text into gHintCaption and gHintString,
    // then opens gHintMenu at the pointer.
    static void Offer(QWidget* control, std::function<void(const QPoint&)> mouseDown);

    QAction* HintMu = nullptr;
};
