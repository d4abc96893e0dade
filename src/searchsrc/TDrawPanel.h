#pragma once

#include "TKeyPreview.h"

#include <QWidget>

#include <functional>

class QPainter;

// A panel that takes the focus and lets its owner paint on it: FOnPaint runs after the panel
// painted itself. Keys follow the rule of TKeyPreview, with FOnKeyDown as the panel's own event.
class TDrawPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TDrawPanel(QWidget* owner);

    std::function<void(QPainter& canvas)> FOnPaint;
    TKeyPreview::TKeyEvent FOnKeyDown;

protected:
    // What the panel itself draws before FOnPaint; a derived panel draws its content here.
    virtual void Paint(QPainter& canvas);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
