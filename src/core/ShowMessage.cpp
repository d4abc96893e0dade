/*
 * Builds an information box over the active window, titled with the application name, and blocks
 * until OK is pressed.
 */
#include "ShowMessage.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessage(const QString& Msg)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), Msg, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("ShowMessage");
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
