#include "ErrorDlg.h"

#include <QApplication>
#include <QMessageBox>

void ErrorDlg(const QString& Msg, int Help)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Msg, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setProperty("helpContext", Help);
    box.exec();
}
