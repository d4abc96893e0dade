/*
 * Builds the progress bar and button box for a dialog that runs one task, and tracks whether it is
 * running. Start hands out a progress callback and relabels Close as Cancel; Finish puts it back.
 * CancelRunning lets the dialog's reject either cancel the task or go on closing.
 */
#include "TTaskButtons.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>

TTaskButtons::TTaskButtons(QDialog* dialog, const QString& actionText, const char* actionName)
    : QObject(dialog)
{
    ProgressBar = new QProgressBar(dialog);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    Buttons = new QDialogButtonBox(dialog);
    ActionBn = Buttons->addButton(actionText, QDialogButtonBox::AcceptRole);
    ActionBn->setObjectName(actionName);
    ActionBn->setDefault(true);
    CloseBn = Buttons->addButton(QDialogButtonBox::Close);
    CloseBn->setObjectName("CloseBn");
    CloseBn->setText(QDialog::tr("&Close"));
    HelpBtn = Buttons->addButton(QDialog::tr("&Help"), QDialogButtonBox::HelpRole);
    HelpBtn->setObjectName("HelpBtn");
    // Close always goes through the dialog's reject, which must ask CancelRunning before it
    // closes.
    connect(CloseBn, &QPushButton::clicked, dialog, &QDialog::reject);
}

TTaskProgress& TTaskButtons::Start()
{
    // Each progress report moves the bar and then runs pending events, which is the only moment a
    // Cancel click can be handled.
    FProgress = TTaskProgress([this](int percent) {
        ProgressBar->setValue(percent);
        QApplication::processEvents();
    });
    FRunning = true;
    CloseBn->setText(QDialog::tr("&Cancel"));
    return FProgress;
}

void TTaskButtons::Finish(bool done)
{
    FRunning = false;
    CloseBn->setText(QDialog::tr("&Close"));
    // A cancelled or failed run leaves an empty bar, not a partly filled one.
    if (!done)
        ProgressBar->setValue(0);
}

bool TTaskButtons::CancelRunning()
{
    if (!FRunning)
        return false;
    // Only flags the progress; the task stops at its next report.
    FProgress.Cancel();
    return true;
}
