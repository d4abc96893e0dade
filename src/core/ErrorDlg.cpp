#include "ErrorDlg.h"

#include "platform/THelpViewer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

void ErrorDlg(const QString& Msg, int Help)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Msg, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("ErrorDlg");
    box.setProperty("helpContext", Help);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (Help != 0) {
        QPushButton* helpBn = box.addButton(QMessageBox::Help);
        // A message box closes on any of its buttons; Help is taken out of that so the box
        // stays up beside the help.
        QObject::disconnect(helpBn, &QAbstractButton::clicked, nullptr, nullptr);
        const auto showHelp = [&box, Help] { THelpViewer::ShowHelp(Help, &box); };
        QObject::connect(helpBn, &QAbstractButton::clicked, &box, showHelp);
        QObject::connect(new QShortcut(Qt::Key_F1, &box), &QShortcut::activated, &box, showHelp);
    }
    box.exec();
}
