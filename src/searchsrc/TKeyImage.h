#pragma once

#include "TKeyPreview.h"

#include <QLabel>

// A picture control that can take the focus and key presses, by the rule of TKeyPreview.
class TKeyImage : public QLabel
{
    Q_OBJECT
public:
    explicit TKeyImage(QWidget* owner);

    TKeyPreview::TKeyEvent FOnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
