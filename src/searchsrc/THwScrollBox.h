#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

// A scrolling area whose owner hears of every scroll step (FOnScroll, with the direction and
// the new position). Controls are placed in Box(); AddTop stacks one below those added before,
// each as wide as the area, like panels aligned to the top.
class THwScrollBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit THwScrollBox(QWidget* owner);

    QWidget* Box() const { return widget(); }
    void AddTop(QWidget* control);
    // The width the controls can use without running under a vertical scroll bar.
    int UsableWidth() const;

    std::function<void(Qt::Orientation orientation, int position)> FOnScroll;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    QVBoxLayout* FStack = nullptr;
};
