/*
 * Shows the given picture, or the program's splash picture when given none, in a borderless window
 * sized exactly to it and centred on the primary screen's free area.
 */
#include "TSplashForm.h"

#include "platform/TProgramPictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TSplashForm::TSplashForm(const QPixmap& picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("SplashForm");
    const QPixmap shown = picture.isNull() ? TProgramPictures::Splash() : picture;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(shown);
    // The device-independent size keeps a high-density picture at its logical size; the label can
    // only fill the window once this size is set.
    setFixedSize(shown.deviceIndependentSize().toSize());
    Image1->setGeometry(rect());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
