#pragma once

#include "refdata/TTaskProgress.h"

#include <QObject>
#include <QString>

class QDialog;
class QDialogButtonBox;
class QProgressBar;
class QPushButton;

// The foot of a dialog that runs one long task: a progress bar, the default button that starts
// the task, Close and Help. While the task runs, Close reads Cancel and the dialog's reject
// (Close, Cancel, Escape) stops the task instead of closing.
class TTaskButtons : public QObject
{
public:
    TTaskButtons(QDialog* dialog, const QString& actionText, const char* actionName);

    // A progress for the task that moves the bar and lets pending events run, so that a click on
    // Cancel lands between two steps; Close now reads Cancel.
    TTaskProgress& Start();
    // Close reads Close again; the bar goes back to 0 unless the task was done.
    void Finish(bool done);
    bool Running() const { return FRunning; }
    // For the dialog's reject: stops a running task and answers true, else false.
    bool CancelRunning();

    QProgressBar* ProgressBar = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    QPushButton* ActionBn = nullptr;
    QPushButton* CloseBn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    TTaskProgress FProgress;
    bool FRunning = false;
};
