#pragma once

#include "ModalScript.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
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

// Prints as a user who answers the print dialog with a PDF file: press leads to the print dialog,
// through any other dialogs, which `other` answers; the dialog's printer is given the file and
// the dialog accepted. The text of any error box shown after, which is closed.
inline QString PrintToPdf(const std::function<void()>& press, const QString& pdf,
                          const std::function<void(QDialog*)>& other = {})
{
    QString error;
    ModalScript user([&](QDialog* dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            print->done(QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            error = box->text();
            box->accept();
        } else if (other) {
            other(dialog);
        }
    });
    press();
    EXPECT_TRUE(user.FSeen.contains("QPrintDialog")) << user.FSeen.join(' ').toStdString();
    return error;
}

// What the print preview that press opens shows: its title and its number of pages. `shown`,
// when given, also sees the preview before it closes.
struct TPreviewSeen
{
    QString Title;
    int Pages = 0;
};
inline TPreviewSeen PreviewOf(const std::function<void()>& press,
                              const std::function<void(QPrintPreviewDialog*)>& shown = {})
{
    TPreviewSeen seen;
    ModalScript user([&](QDialog* dialog) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog)) {
            seen.Pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            seen.Title = preview->windowTitle();
            if (shown)
                shown(preview);
        }
        dialog->accept();
    });
    press();
    EXPECT_EQ(user.FSeen, QStringList{"QPrintPreviewDialog"});
    return seen;
}
