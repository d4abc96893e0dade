#pragma once

#include <QTabWidget>

// The page control of a mode form. Changing tells the page that is being left before the change
// is seen; Change follows every change, also a repeated choice of the active page.
class THidPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit THidPageControl(QWidget* owner);

    // The active page; 0 when there is none.
    int ActiveIndex() const;
    // Makes the page active (an index outside the pages becomes 0) and fires Change.
    void SetActiveIndex(int index);
    // The index of the tab whose label lies under the point (in this control's coordinates),
    // otherwise -1.
    int HitOnTab(int x, int y) const;

signals:
    void Changing(int oldIndex);
    void Change();

private:
    void FCurrentChanged(int index);
    void StepPage(int step);

    int FShownIndex = -1;
};
