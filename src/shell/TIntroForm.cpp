#include "TIntroForm.h"

#include "Globals.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"
#include "platform/TProgramPictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {
// The translucent background lets the picture label, lowered beneath every control, show through
// the text; wrapping is asked for only by the two long paragraphs.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setWordWrap(wrap);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Help files are looked up beside the executable rather than in the working directory.
QString helpPath(const QString& file)
{
    return QCoreApplication::applicationDirPath() + "/" + file;
}

// FormKeyDown treats every key that is not navigation or Escape as "act", so without this test the
// Shift press that starts Shift+Tab would already run the program.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// +1 for the keys that move the focus on to the next button, -1 back, 0 for any other key.
int focusStep(int key)
{
    // Shift+Tab arrives as Key_Backtab, so it maps to -1 without any modifier check.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}
} // namespace

// The flags ask for a fixed-size dialog with a title, system menu and close box.
TIntroForm::TIntroForm(QWidget* parent, const QPixmap& picture)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("IntroForm");
    setWindowTitle(cVellora);
    // The design size comes first; FormCreate may enlarge it for a bigger picture and then fixes
    // it.
    resize(cDesignWidth, cDesignHeight);

    // The picture label starts over the whole client area; FormCreate sets it again once the final
    // size is known.
    Image1 = makeLabel(this, "Image1", {}, rect());
    Image1->setScaledContents(true);
    labela = makeLabel(this, "labela",
                       "Vellora has been developed as a tool to assist in the identification of "
                       "mammals from hair samples.   ",
                       {24, 78, 440, 44}, true);
    RunBn = makeButton(this, "RunBn", "Run", {40, 140, 100, 30});
    Labelc = makeLabel(this, "Labelc", "Run the Vellora program.", {156, 140, 300, 30});
    TutBn = makeButton(this, "TutBn", "Tutorial", {40, 184, 100, 30});
    Labeld = makeLabel(this, "Labeld", "Work through the Vellora tutorial.", {156, 184, 300, 30});
    ReadMeBn = makeButton(this, "ReadMeBn", "Help", {40, 228, 100, 30});
    Labele = makeLabel(this, "Labele", "Read the Vellora help.", {156, 228, 300, 30});
    Labelb = makeLabel(this, "Labelb",
                       "For help on using Vellora press F1 on your keyboard, or click with your "
                       "right mouse button and select the 'What's this' menu item.",
                       {24, 278, 440, 44}, true);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(24, 336, 440, 56);
    Label8 =
        makeLabel(this, "Label8", "Version 1.10. Demonstration reference data: not for casework.",
                  {34, 342, 420, 20});
    Label1 =
        makeLabel(this, "Label1", "Copyright 2026 the Vellora developers.", {34, 364, 420, 20});

    connect(RunBn, &QPushButton::clicked, this, &TIntroForm::RunBnClick);
    connect(TutBn, &QPushButton::clicked, this, &TIntroForm::TutBnClick);
    connect(ReadMeBn, &QPushButton::clicked, this, &TIntroForm::ReadMeBnClick);
    // No button becomes the dialog's default, and each button's key presses are taken by
    // eventFilter, so FormKeyDown alone decides what a key does.
    for (QPushButton* button : {RunBn, TutBn, ReadMeBn}) {
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }

    // A null picture falls back to the program's built-in introduction picture.
    FormCreate(picture.isNull() ? TProgramPictures::Intro() : picture);
    // Run starts with the focus, so the first key that is not navigation or Escape accepts the
    // dialog.
    RunBn->setFocus();
}

// Every control that sits at design coordinates; the picture label is left out because it is sized
// to the whole window instead.
QList<QWidget*> TIntroForm::designControls() const
{
    return {Labelc, Labeld, Labele, labela, Label8, Label1, Bevel1, Labelb, ReadMeBn, RunBn, TutBn};
}

// A picture larger than the design grows the window and keeps the design centred on it.
void TIntroForm::FormCreate(const QPixmap& picture)
{
    for (QLabel* label : {Labelc, Labeld, Labele, labela, Label8, Labelb, Label1}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, gFontColor);
        label->setPalette(p);
    }
    Image1->setPixmap(picture);
    // The device-independent size divides the pixel size by the device pixel ratio, so a
    // high-resolution picture is compared with the window in the same logical units.
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    QSize client = size();
    QPoint shift;
    // Example: design width 489 and a picture 600 wide give a shift of (600 - 489) / 2 = 55 and a
    // client width of 600, so every control moves 55 right and the design stays centred. A picture
    // no larger than the design leaves size and shift unchanged and is stretched to the window.
    if (client.width() < pictureSize.width()) {
        shift.rx() = (pictureSize.width() - client.width()) / 2;
        client.setWidth(pictureSize.width());
    }
    if (client.height() < pictureSize.height()) {
        shift.ry() = (pictureSize.height() - client.height()) / 2;
        client.setHeight(pictureSize.height());
    }
    for (QWidget* control : designControls())
        control->move(control->pos() + shift);
    setFixedSize(client);
    Image1->setGeometry(rect());
    Image1->lower();
    // Centred on the available area of the primary screen; with no screen the position is left to
    // the window system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // With the flag already true, closeEvent lets the first close attempt through.
    FCanClose = true;
}

void TIntroForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    for (QPushButton* button : {RunBn, TutBn, ReadMeBn})
        button->update();
}

// Accepting is the dialog's "run" result.
void TIntroForm::RunBnClick()
{
    FCanClose = true;
    accept();
}

// Opens the tutorial with the dialog still open, passing the dialog to the viewer.
void TIntroForm::TutBnClick()
{
    THelpViewer::ShowContents(helpPath(cTutorialFile), this);
}

void TIntroForm::ReadMeBnClick()
{
    THelpViewer::ShowContents(helpPath(cHelpFile), this);
}

// Tab, Shift+Tab and the arrow keys move between the buttons. Every other key acts, not only
// Enter: the focused button decides what (modifier keys alone do not count as a key press).
void TIntroForm::FormKeyDown(int key)
{
    if (isModifierKey(key))
        return;
    if (const int step = focusStep(key)) {
        moveFocus(step);
        return;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    // Any other key acts for the focused button: Tutorial or Help open their file, while Run or a
    // focus outside the buttons accepts.
    if (TutBn->hasFocus())
        TutBnClick();
    else if (ReadMeBn->hasFocus())
        ReadMeBnClick();
    else
        accept();
}

void TIntroForm::moveFocus(int step)
{
    const QList<QPushButton*> order = {RunBn, TutBn, ReadMeBn};
    // indexOf gives -1 when the focus is not on a button, so counting then starts from Run.
    const int at = std::max<int>(0, order.indexOf(focusWidget()));
    // Adding the size keeps the left operand non-negative, since % of a negative number is
    // negative in C++. Example: Help (2) with step +1 gives (2 + 1 + 3) % 3 = 0, Run; Run (0) with
    // step -1 gives (0 - 1 + 3) % 3 = 2, Help.
    const int next = (at + step + order.size()) % order.size();
    // The tab reasons mark the change as keyboard-driven, which is when a button draws its focus
    // frame.
    order[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TIntroForm::eventFilter(QObject* watched, QEvent* event)
{
    // The key press is consumed so the button never handles it itself; releases and all other
    // events go on as usual.
    if (event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event)->key());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TIntroForm::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the dialog without passing through a button take the same path, and the
    // dialog's own Enter and Escape handling is not called.
    FormKeyDown(event->key());
}

void TIntroForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        reject();
    // The window is driven by the keyboard: the focused button shows its focus frame from the
    // start, not only after the first Tab (activation clears the flag that draws it).
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setAttribute(Qt::WA_KeyboardFocusChange);
}

void TIntroForm::closeEvent(QCloseEvent* event)
{
    // When the flag is false the first close attempt is ignored but sets the flag, so the next one
    // passes; the base handler then closes the dialog as rejected.
    if (!FCanClose) {
        FCanClose = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
