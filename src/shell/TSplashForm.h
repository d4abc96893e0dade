#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up picture, exactly the size of its picture.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(const QPixmap& picture = {});

    QLabel* Image1 = nullptr;
};
