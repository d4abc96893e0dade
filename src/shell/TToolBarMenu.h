#pragma once

#include <QObject>

class QAction;
class QKeySequence;
class QMenu;
class QToolBar;

// Gives a toolbar's buttons keyboard reach through a menu of the menu bar. The menu holds the
// buttons' own actions, so an item is enabled exactly while its button is; the menu, and with it
// the items' shortcuts, is usable only while the toolbar is shown. Owned by the menu.
class TToolBarMenu : public QObject
{
    Q_OBJECT
public:
    TToolBarMenu(QToolBar* bar, QMenu* menu);

    // The button takes the caption and shortcut in the menu; the toolbar keeps its own caption.
    void Offer(QAction* button, const QString& caption, const QKeySequence& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* FMenu;
};
