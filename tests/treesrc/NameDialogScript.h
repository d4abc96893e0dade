#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

// The user's part in the group name dialog, played when the dialog shows: the name is typed (or
// pasted, when it holds characters that no key types) and Enter pressed; the message box that
// follows (when expected) is read and answered; a dialog still open after that is left with Escape.
struct NameDialogScript
{
    explicit NameDialogScript(const QString& typed, bool boxFollows = false,
                              QMessageBox::StandardButton answered = QMessageBox::Ok)
        : name(typed), expectBox(boxFollows), answer(answered)
    {
    }

    QString name;
    bool expectBox;
    QMessageBox::StandardButton answer;

    // What the user saw.
    QString caption;
    QString prompt;
    QString startText;
    QStringList offered;
    QStringList messages;
    bool stayedOpen = false;

    void Arm();
};
