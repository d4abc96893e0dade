/*
 * Builds and runs the paths dialog on a TPathsPanel. initialise must come before the dialog is
 * shown: it copies the caller's settings into FLocals, fills the combo boxes and proposes
 * directories. All later changes go to the copy. OK applies the typed paths to the copy and checks
 * the data directory, then the user directory. The copy is written back to the caller only when
 * both checks pass. A failed check retitles the dialog and sets FCanClose false, so reject ignores
 * Escape and the close box until OK succeeds or Cancel is pressed.
 */
#include "TEditPathsForm.h"

#include "TIniFiler.h"
#include "TPathsPanel.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* bn = new QPushButton(text, parent);
    bn->setObjectName(name);
    return bn;
}
} // namespace

TEditPathsForm::TEditPathsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EditPathsForm");
    setWindowTitle("Vellora program paths");
    setProperty("helpContext", cHelpInstall);

    // The members below point at widgets the panel owns; they are not separate controls, so the
    // dialog and the panel work on the same widgets.
    FPaths = new TPathsPanel(this, {"Label4", "Label1", "Label2", "Label3"});
    Label4 = FPaths->PromptTitle;
    PromptLabel = FPaths->PromptLabel;
    Label1 = FPaths->DataLabel;
    DataCb = FPaths->DataCb;
    SetDataBn = FPaths->SetDataBn;
    DataMemo = FPaths->DataMemo;
    Label2 = FPaths->UserLabel;
    UserCb = FPaths->UserCb;
    SetUserBn = FPaths->SetUserBn;
    UserMemo = FPaths->UserMemo;
    Label3 = FPaths->ExeTitle;
    ExeLabel = FPaths->ExeLabel;
    ExeMemo = FPaths->ExeMemo;

    OKBtn = button(this, "&OK", "OKBtn");
    OKBtn->setDefault(true);
    CancelBn = button(this, "&Cancel", "CancelBn");
    Button2 = button(this, "&Help", "Button2");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPaths);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Tab goes from SetUserBn to OK, then Cancel, then Help, although Help is laid out on the
    // left.
    setTabOrder(SetUserBn, OKBtn);
    setTabOrder(OKBtn, CancelBn);
    setTabOrder(CancelBn, Button2);
    OKBtn->setFocus();
    // The width is fixed at 640, and the height is what the content asks for.
    resize(640, sizeHint().height());

    connect(SetDataBn, &QPushButton::clicked, this, &TEditPathsForm::SetDataBnClick);
    connect(SetUserBn, &QPushButton::clicked, this, &TEditPathsForm::SetUserBnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEditPathsForm::OKBtnClick);
    connect(CancelBn, &QPushButton::clicked, this, &TEditPathsForm::CancelBnClick);
    connect(Button2, &QPushButton::clicked, this, &TEditPathsForm::HelpClick);
}

TEditPathsForm::~TEditPathsForm() = default;

void TEditPathsForm::initialise(TIniFiler& iniFiler, const QString& prompt)
{
    // Only the address is kept, so the caller's settings must outlive the dialog; OK writes into
    // them.
    FIniFiler = &iniFiler;
    // The copy is tied to the same main form before taking the caller's values.
    FLocals = std::make_unique<TIniFiler>();
    FLocals->initialise(iniFiler.FMainForm);
    FLocals->assign(&iniFiler);
    // Both flags are reset, so a reused dialog starts out closable and not cancelled.
    FCanClose = true;
    FCancel = false;
    const QString dataDir = defaultDataDir();
    const QString userDir = defaultUserDir();
    FPaths->FillCombos(*FLocals);
    // The proposals are set after the lists are filled, as the texts the boxes show.
    DataCb->setEditText(dataDir);
    UserCb->setEditText(userDir);
    ExeLabel->setText(FLocals->FProgramPath);
    PromptLabel->setText(TPathsPanel::Shown(prompt));
}

// The copy's data directory when it passes its check; otherwise the data directory of this
// layout when that one does, so that OK repairs the set-up at once; failing both, the
// program's folder, or nothing when no data directory was set.
QString TEditPathsForm::defaultDataDir()
{
    // The stored value is read before the check, because the last fallback depends on whether a
    // data directory had been set at all.
    const QString set = FLocals->FDataDir;
    try {
        FLocals->CheckDataDir();
        return FLocals->FDataDir;
    } catch (const std::exception&) {
    }
    if (const QString layout = layoutDataDir(); !layout.isEmpty())
        return layout;
    // Example: a stored directory that fails, with a layout directory that also fails, gives the
    // program path plus "/"; an empty stored directory gives an empty string.
    return set.isEmpty() ? QString() : FLocals->FProgramPath + "/";
}

// The data directory of this layout when it passes the check, else empty. The check runs on a
// probe: the copy's recently used directories keep only those the user has had.
QString TEditPathsForm::layoutDataDir() const
{
    // The probe is a throwaway copy, so whatever the check changes stays out of FLocals.
    TIniFiler probe;
    probe.assign(FLocals.get());
    probe.FDataDir = FLocals->DefaultDataDir();
    try {
        probe.CheckDataDir();
        return probe.FDataDir;
    } catch (const std::exception&) {
        return {};
    }
}

QString TEditPathsForm::defaultUserDir()
{
    try {
        FLocals->CheckUserDir(false);
        return FLocals->FUserDir;
    } catch (const std::exception&) {
        // The fallback is the static default, proposed without a check.
        return TIniFiler::DefaultUserDir();
    }
}

void TEditPathsForm::showEvent(QShowEvent* event)
{
    // The directories can be changed only when the caller's settings have FWriteToWindows set.
    // Before initialise, FIniFiler is null and these controls are disabled.
    const bool canChange = FIniFiler && FIniFiler->FWriteToWindows;
    for (QWidget* w : std::initializer_list<QWidget*>{DataCb, UserCb, SetDataBn, SetUserBn})
        w->setEnabled(canChange);
    QDialog::showEvent(event);
    // The dialog is centred after the base show, when its size is settled. Example: a 640×400
    // dialog has rect centre (319,199); an available area of 1920×1040 at the origin has centre
    // (959,519); the dialog moves to (640,320). With no primary screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TEditPathsForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens help whatever modifiers are held, and the base class never sees the key.
    if (event->key() == Qt::Key_F1) {
        HelpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEditPathsForm::SetDataBnClick()
{
    browse(DataCb);
}

void TEditPathsForm::SetUserBnClick()
{
    browse(UserCb);
}

void TEditPathsForm::browse(QComboBox* box)
{
    // Before initialise there is no copy, so browsing starts from the application's folder.
    FPaths->Browse(box, QString(), false,
                   FLocals ? FLocals->FProgramPath : QCoreApplication::applicationDirPath());
}

bool TEditPathsForm::passes(const std::function<void()>& check, const QString& caption,
                            QComboBox* box)
{
    // An EVelloraError is caught first so that its own message shows. Other standard exceptions
    // show what(). Anything else passes through to the caller.
    try {
        check();
        return true;
    } catch (const EVelloraError& e) {
        showFailure(caption, e.message(), box);
    } catch (const std::exception& e) {
        showFailure(caption, QString::fromStdString(e.what()), box);
    }
    return false;
}

void TEditPathsForm::showFailure(const QString& caption, const QString& message, QComboBox* box)
{
    setWindowTitle(caption);
    FPaths->ShowFailure(message, box);
    FCanClose = false;
}

void TEditPathsForm::OKBtnClick()
{
    if (!FLocals)
        return;
    // The user directory is set before the data directory. Both boxes then show the paths the copy
    // stored, and the lists are refilled from the copy.
    FLocals->SetUserDir(TPathsPanel::PathOf(UserCb));
    FLocals->SetDataDir(TPathsPanel::PathOf(DataCb));
    UserCb->setEditText(FLocals->FUserDir);
    DataCb->setEditText(FLocals->FDataDir);
    FPaths->FillCombos(*FLocals);
    // The flag is set to true here, so only a check that fails during this click keeps the dialog
    // open.
    FCanClose = true;
    // The data check runs first. When it fails, the user check does not run, so one failure is
    // shown at a time.
    if (!passes([this] { FLocals->CheckDataDir(); }, "Set the Reference Data directory", DataCb))
        return;
    if (!passes([this] { FLocals->CheckUserDir(true); }, "Set your User directory", UserCb))
        return;
    // The caller's settings change only here, after both checks have passed.
    FIniFiler->assign(FLocals.get());
    accept();
}

void TEditPathsForm::CancelBnClick()
{
    // FCancel lets reject close the dialog even after a failed check. Only initialise clears it
    // again.
    FCancel = true;
    reject();
}

void TEditPathsForm::reject()
{
    // After a failed check, Escape and the close box do nothing; Cancel and a passing OK still
    // close.
    if (FCanClose || FCancel)
        QDialog::reject();
}

void TEditPathsForm::HelpClick()
{
    // Without a copy, the help file is looked for in the application's folder.
    const QString file =
        FLocals ? FLocals->GetHelpFile() : QCoreApplication::applicationDirPath() + "/" + cHelpFile;
    THelpViewer::ShowTopic(file, cHelpInstall, this);
}
