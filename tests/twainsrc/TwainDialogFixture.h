#pragma once

#include "TwainFixture.h"

#include <QMessageBox>
#include <QStringList>

// The image store with the user's answers to the message boxes the dialogs and the compare
// panel show, and a user folder that can be made read-only.
class TwainDialogFixture : public TwainFixture
{
protected:
    void TearDown() override;

    // Answers the next message box with button, noting its name and text.
    void Answer(QMessageBox::StandardButton button);
    // The user folder and its image table can no longer be written (as at a start on them).
    void MakeReadOnly();
    // What the answered boxes said, as "<name>:<text>".
    QStringList FMessages;
};
