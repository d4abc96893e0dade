#pragma once

#include <QObject>

class QDialog;

// Ends a dialog as its Cancel would, once it has been drawn, and writes to the standard error
// the processor time the process has used until then: "<name>: <what> drawn, cpu_ms=<ms>".
// A start-up is so timed from outside, up to what the user first sees. The program starts it on
// its introduction window when VELLORA_QUIT_AT_INTRO is set.
class TQuitWhenDrawn : public QObject
{
public:
    // Owned by the dialog.
    TQuitWhenDrawn(QDialog* dialog, const QString& what);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Quit();

    QString FWhat;
};
