// The program's main block: one running copy, splash, the objects in their order, the
// introduction window, then the main window and its event loop.

#include "Globals.h"
#include "TIntroForm.h"
#include "TOndrelMainForm.h"
#include "TQuitWhenDrawn.h"
#include "TSplashForm.h"
#include "core/ErrorDlg.h"
#include "core/Vocabulary.h"
#include "multinst.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <exception>
#include <memory>

namespace {
bool displayAvailable()
{
    // Any one of these variables being set counts as a display.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char** argv)
{
    // This is checked before QApplication is built, so a missing display ends with this single
    // line and exit code 1.
    if (!displayAvailable()) {
        std::fprintf(stderr, "vellora: no display to show its windows on (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(cVellora);
    // A later copy has already told the first one to come forward, and ends here with code 0.
    multinst::InitInstance();
    if (!multinst::FirstInstance())
        return 0;

    auto splashForm = std::make_unique<TSplashForm>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The splash is painted and events are processed now, because initialise blocks the event loop
    // until it ends.
    splashForm->show();
    splashForm->repaint();
    QApplication::processEvents();

    QApplication::setApplicationDisplayName(cVellora);
    auto mainForm = std::make_unique<TOndrelMainForm>();
    // Once registered, the main window is what a later copy brings forward whenever it is visible
    // or minimised.
    multinst::SetMainWindow(mainForm.get());
    // Any exception from initialise removes the splash, restores the cursor and ends with code 1.
    try {
        mainForm->initialise();
    } catch (...) {
        splashForm.reset();
        QApplication::restoreOverrideCursor();
        return 1;
    }
    splashForm.reset();
    QApplication::restoreOverrideCursor();

    bool dorun = false;
    {
        // A QPointer, so the delete below is harmless when the dialog is already gone.
        QPointer<TIntroForm> IntroForm = new TIntroForm(mainForm.get());
        if (!qEnvironmentVariableIsEmpty("VELLORA_QUIT_AT_INTRO"))
            new TQuitWhenDrawn(IntroForm, QStringLiteral("introduction window"));
        // Only an accepted introduction goes on to the main window; anything else ends with code
        // 0.
        dorun = IntroForm->exec() == QDialog::Accepted;
        delete IntroForm;
    }
    if (!dorun)
        return 0;

    // Shown as a failed start-up is: the window would otherwise vanish without a word.
    try {
        mainForm->OpenAndRun();
    } catch (const std::exception& e) {
        ErrorDlg(QString("TOndrelMainForm.OpenAndRun\r\nError: ") + QString::fromUtf8(e.what()) +
                     "\r\nClosing application",
                 0);
        return 1;
    }
    return app.exec();
}
