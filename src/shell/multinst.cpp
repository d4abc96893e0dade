#include "multinst.h"

#include "platform/TInstanceChannel.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <cstdio>

Q_LOGGING_CATEGORY(lcInstance, "vellora.instance", QtWarningMsg)

namespace multinst {
namespace {
bool gFirstInstance = true;
int gMIError = MI_NO_ERROR;
TInstanceChannel* gChannel = nullptr;
QPointer<QWidget> gMainWindow;

// A second copy must be gone within two seconds; this leaves room for its own start.
constexpr int cNotifyTimeoutMs = 1500;

void ForceForeground(QWidget* w)
{
    qCInfo(lcInstance) << "brought forward:" << w->objectName();
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

// While the main window is still hidden (start-up, introduction), the window the user sees
// is the one to bring forward; the hidden main window is not shown before the user runs.
QWidget* WindowToBringForward()
{
    if (gMainWindow && (gMainWindow->isVisible() || gMainWindow->isMinimized()))
        return gMainWindow;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return w;
    return nullptr;
}

void BringForward()
{
    if (QWidget* w = WindowToBringForward())
        ForceForeground(w);
}

void DoFirstInstance()
{
    if (!gChannel->holdsLock())
        gMIError |= MI_FAIL_CREATE_MUTEX;
    if (!gChannel->listen())
        gMIError |= MI_FAIL_SUBCLASS;
    else
        qCInfo(lcInstance) << "listening for later copies";
    QObject::connect(gChannel, &TInstanceChannel::activateRequested, gChannel, BringForward);
}

// The one line a copy started from a terminal leaves there before it ends.
void BroadcastFocusMessage()
{
    gFirstInstance = false;
    const bool answered = gChannel->notifyFirst(cNotifyTimeoutMs);
    std::fprintf(stderr, "%s\n",
                 answered ? "vellora: Vellora is already running; its window was brought forward."
                          : "vellora: Vellora is already running, but it did not answer.");
}
} // namespace

void InitInstance()
{
    gChannel = new TInstanceChannel(UniqueAppStr, QCoreApplication::instance());
    if (gChannel->tryBecomeFirst())
        DoFirstInstance();
    else
        BroadcastFocusMessage();
}

bool FirstInstance()
{
    return gFirstInstance;
}

int MIError()
{
    return gMIError;
}

void SetMainWindow(QWidget* mainWindow)
{
    gMainWindow = mainWindow;
}

} // namespace multinst
