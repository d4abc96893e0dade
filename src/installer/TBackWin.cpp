/*
 * Runs the installer's full-screen window: it paints the background and header, creates the wizard
 * pop-up and drives the TInstallation it owns. Initialise must come first. It prepares the
 * installation, connects the file tree's progress and cancel hooks back to this window, and starts
 * an idle timer. Install runs the copy synchronously, pumping events from the progress callbacks,
 * and turns each kind of failure into a log line, a beep and a message box. The flags FInstalling,
 * FCancelled and FFinished decide whether a close is refused, turned into a cancel request, or
 * accepted, and FormClose then finishes the installation once.
 */
#include "TBackWin.h"

#include "EAbort.h"
#include "EDstInvalid.h"
#include "ESrcInvalid.h"
#include "TPopUp1.h"
#include "TShortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <cmath>

namespace {

const QString cTitle = QStringLiteral("Vellora 1.00 installation program");
const QString cUnableToProceed = QStringLiteral("Unable to proceed with installation");

// Messages use "\r" or "\r\n" as line breaks, and both become "\n" for the box. CRLF is replaced
// first, so "a\r\nb\rc" gives "a\nb\nc" rather than a doubled break.
QString shown(QString text)
{
    return text.replace("\r\n", "\n").replace(u'\r', u'\n');
}

// Renders the SVG resource scaled to fill a transparent size-by-size square, so the 64-pixel
// header icons come out the same size whatever the drawing's own dimensions.
QPixmap icon(const QString& resource, int size)
{
    QSvgRenderer renderer(resource);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// Restores the normal cursor however the scope is left.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { restore(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
    // FOn makes restore idempotent. An explicit restore in a catch handler followed by the
    // destructor pops the override cursor only once, which keeps Qt's cursor stack balanced.
    void restore()
    {
        if (FOn)
            QApplication::restoreOverrideCursor();
        FOn = false;
    }

private:
    bool FOn = true;
};

} // namespace

TBackWin::TBackWin() : QWidget(nullptr, Qt::FramelessWindowHint)
{
    FormCreate();
}

TBackWin::~TBackWin()
{
    FormClose();
}

void TBackWin::FormCreate()
{
    // The default for the all-users choice; SetAllUsers can change it before FormClose passes it
    // to Finish.
    FAllUsers = TShortcuts::CanServeAllUsers();
    setObjectName("BackWin");
    setWindowTitle(cTitle);
    FBackground = new QSvgRenderer(QStringLiteral(":/setup/installer/setupback.svg"), this);
    TopLabel = new QLabel("Installation program for Vellora 1.00", this);
    TopLabel->setObjectName("TopLabel");
    TopLabel->setStyleSheet("color: rgb(155, 191, 72); font-size: 26pt; font-weight: bold;");
    TopLabel->adjustSize();
    FProgramIcon = new QLabel(this);
    FProgramIcon->setPixmap(icon(":/setup/SEARCH.svg", 64));
    FProgramIcon->adjustSize();
    FMediumIcon = new QLabel(this);
    FMediumIcon->setPixmap(icon(":/setup/FCABINET.svg", 64));
    FMediumIcon->adjustSize();
    // With no primary screen the window keeps its default geometry.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

void TBackWin::Initialise(const QString& installerDir)
{
    FInstallerDir = installerDir;
    // A source failure does not stop the window. The wizard is still created and opened on the
    // welcome page, but it gets no file tree, and the FCancelled flag lets AppIdle close the
    // window.
    try {
        FInstallation.Initialise(installerDir);
    } catch (const ESrcInvalid& e) {
        Log(e.message() + ".  Unable to proceed with installation.");
        Signal(2);
        QMessageBox::critical(this, cTitle, shown(e.message() + "\r" + cUnableToProceed));
        FCancelled = true;
    }
    TFileTree& tree = FInstallation.FileTree();
    // Progress and cancellation reach the copy only through these hooks. The cancel check reads
    // FCancelled, so a SetCancelled during the copy stops it at the next check.
    tree.SetProgressHandler([this](qint64 bytes) { AddProgress(bytes); });
    tree.SetCancelCheck([this] { return FCancelled; });
    FPopUp = new TPopUp1(*this);
    if (!FCancelled)
        FPopUp->SetFileTree(&tree);
    FPopUp->GotoPage(TPopUp1::pgWelcome);
    connect(&FIdle, &QTimer::timeout, this, &TBackWin::AppIdle);
    // A zero-interval timer fires whenever the event loop is idle, so AppIdle notices a cancel or
    // finish soon after it is set.
    FIdle.start(0);
}

void TBackWin::Install()
{
    FInstalling = true;
    TWaitCursor wait;
    FPopUp->GotoPage(TPopUp1::pgScan);
    // Paints the scan page before the long, synchronous Install call blocks the event loop.
    QCoreApplication::processEvents();
    try {
        // When Install calls this callback, it restores the cursor, resets the bar and shows the
        // progress page; from then on progress arrives through AddProgress.
        FInstallation.Install(FPopUp->DestDir(), FPopUp->ToHardDrive(), [&] {
            wait.restore();
            FProgress = 0;
            FPopUp->SetProgress(0);
            FPopUp->GotoPage(TPopUp1::pgProgress);
        });
        // Sets the count to the full size so the bar ends at 100, whatever the callbacks added.
        FProgress = FInstallation.FileTree().TotalSize();
        FPopUp->SetProgress(100);
        Signal(0);
        FPopUp->GotoPage(TPopUp1::pgComplete);
    } catch (const EDstInvalid& e) {
        // A bad destination can be recovered from. FCancelled stays false, and the user is sent
        // back to the browse page to choose another.
        wait.restore();
        Log(e.message());
        Signal(2);
        QMessageBox::warning(this, cTitle, shown(e.message()));
        FPopUp->GotoPage(TPopUp1::pgBrowse);
    } catch (const EAbort& e) {
        // The user's own choice: told, not alarmed.
        wait.restore();
        fail(e.message(), e.message(), QMessageBox::Information);
    } catch (const ESrcInvalid& e) {
        wait.restore();
        fail(e.message() + ".  Unable to proceed with installation.",
             e.message() + "\r" + cUnableToProceed);
    } catch (const std::exception& e) {
        wait.restore();
        // An EVelloraError's own message is preferred; any other standard exception shows what(),
        // decoded from the local 8-bit encoding.
        const auto* own = dynamic_cast<const EVelloraError*>(&e);
        const QString message = own ? own->message() : QString::fromLocal8Bit(e.what());
        fail(message + ".  Unable to proceed with installation.",
             message + "\r\n" + cUnableToProceed);
    }
    // Cleared only after every handler has run, so the FCancelled set by fail takes effect in
    // AppIdle and closeEvent only from here on.
    FInstalling = false;
}

void TBackWin::fail(const QString& logged, const QString& text, QMessageBox::Icon icon)
{
    Log(logged);
    Signal(2);
    QMessageBox box(icon, cTitle, shown(text), QMessageBox::Ok, this);
    box.exec();
    FCancelled = true;
}

void TBackWin::Log(const QString& text)
{
    FInstallation.Log().Log(text);
}

void TBackWin::AddProgress(qint64 bytes)
{
    FProgress += bytes;
    const qint64 total = FInstallation.FileTree().TotalSize();
    // The percentage of TotalSize, rounded: 50,000,000 of 200,000,000 bytes gives 25, and an empty
    // tree gives 0 instead of dividing by zero. Processing events here keeps the window alive
    // during the copy.
    FPopUp->SetProgress(total > 0 ? static_cast<int>(std::lround(100.0 * FProgress / total)) : 0);
    QCoreApplication::processEvents();
}

void TBackWin::Signal(int)
{
    // kind is ignored, so every signal is the same system beep.
    QApplication::beep();
}

// Nothing closes while files are being copied: a cancel is seen by the copy, which then ends.
void TBackWin::AppIdle()
{
    if (!FInstalling && (FCancelled || FFinished))
        close();
}

void TBackWin::closeEvent(QCloseEvent* event)
{
    // A close is refused while copying, or before the user has finished or cancelled; outside a
    // copy it is handed to the wizard's cancel handler instead.
    if (FInstalling || (!FCancelled && !FFinished)) {
        event->ignore();
        if (!FInstalling && FPopUp)
            FPopUp->CancelBtn0Click();
        return;
    }
    FormClose();
    event->accept();
}

void TBackWin::FormClose()
{
    // Reached from both closeEvent and the destructor; FClosed keeps Finish from running twice.
    if (FClosed)
        return;
    FClosed = true;
    FIdle.stop();
    if (FReboot)
        Log("No restart is needed on this system.");
    FInstallation.Finish(FCancelled, FAddIcon, FAllUsers);
}

void TBackWin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FBackground->render(&painter, rect());
}

void TBackWin::resizeEvent(QResizeEvent*)
{
    // The header label is centred 24 pixels from the top, and the icons sit in the top corners
    // with 32-pixel margins. The wizard is centred in the window.
    TopLabel->move((width() - TopLabel->width()) / 2, 24);
    FProgramIcon->move(32, 24);
    FMediumIcon->move(width() - FMediumIcon->width() - 32, 24);
    if (FPopUp)
        FPopUp->move((width() - FPopUp->width()) / 2, (height() - FPopUp->height()) / 2);
}
