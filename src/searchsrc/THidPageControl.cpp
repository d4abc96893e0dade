#include "THidPageControl.h"

#include <QShortcut>
#include <QTabBar>
#include <QToolButton>

THidPageControl::THidPageControl(QWidget* owner) : QTabWidget(owner)
{
    tabBar()->setMouseTracking(true);
    // Labels are never cut short: the pages' names are how the user finds them.
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    // The arrow keys on the tabs and Ctrl+PgDn reach every page, so the scroll arrows of a
    // narrow control are no stops of Tab, which goes from the tabs straight into the page.
    for (QToolButton* arrow : tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabWidget::currentChanged, this, &THidPageControl::FCurrentChanged);
    // Ctrl+Tab is the tab widget's own; Ctrl+PgDn and Ctrl+PgUp step through the pages too,
    // from wherever on the pages the focus is.
    const std::pair<QKeyCombination, int> steps[] = {{Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { StepPage(step); });
    }
}

// Pages whose tabs are hidden are passed over.
void THidPageControl::StepPage(int step)
{
    for (int page = currentIndex(), n = 0; n < count(); ++n) {
        page = (page + step + count()) % count();
        if (isTabVisible(page)) {
            setCurrentIndex(page);
            return;
        }
    }
}

int THidPageControl::ActiveIndex() const
{
    return qMax(0, currentIndex());
}

void THidPageControl::SetActiveIndex(int index)
{
    if (count() == 0)
        return;
    if (index < 0 || index >= count())
        index = 0;
    if (index == currentIndex()) {
        emit Change();
        return;
    }
    setCurrentIndex(index);
}

int THidPageControl::HitOnTab(int x, int y) const
{
    return tabBar()->tabAt(tabBar()->mapFrom(this, QPoint(x, y)));
}

void THidPageControl::FCurrentChanged(int index)
{
    if (FShownIndex >= 0)
        emit Changing(FShownIndex);
    FShownIndex = index;
    emit Change();
}
