#pragma once

#include <QString>

class QWidget;
class TInstanceChannel;

// The single-instance rule: one running copy; a later copy brings the first forward and ends.
namespace multinst {

inline const QString UniqueAppStr = QStringLiteral("Vellora v1.10cxyz");
// Bits of start-up faults; they are kept, never reported.
enum
{
    MI_NO_ERROR = 0,
    MI_FAIL_SUBCLASS = 1,
    MI_FAIL_CREATE_MUTEX = 2
};

// Decides whether this process is the first copy; a later copy asks the first to come forward.
// Needs a QCoreApplication.
void InitInstance();
bool FirstInstance();
int MIError();

// The window a later copy's request brings forward, and the one shown when the main window is
// not open yet (the splash or introduction window).
void SetMainWindow(QWidget* mainWindow);

} // namespace multinst
