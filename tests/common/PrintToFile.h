#pragma once

#include "ModalScript.h"

#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// Prints as a user who prints to a file: press opens the print dialog, whose file name is
// changed to path when one is given, then Return. The file name the dialog offered.
inline QString PrintToFile(const std::function<void()>& press, const QString& path = {})
{
    QString offered;
    QPointer<QDialog> print;
    ModalScript user([&](QDialog* dialog) {
        // Any question after the print dialog means the file was refused: both close.
        if (print) {
            dialog->reject();
            print->reject();
            return;
        }
        print = dialog;
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (!edit->text().endsWith(".pdf"))
                continue;
            offered = edit->text();
            if (!path.isEmpty())
                edit->setText(path);
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    press();
    EXPECT_EQ(user.FSeen, QStringList{"QPrintDialog"});
    return offered;
}
