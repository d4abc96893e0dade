#include "TEditPathsForm.h"

#include "TIniFiler.h"
#include "TPickDirectory.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/TEnterAccepts.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString cDataMemo = QStringLiteral(
    "The Data directory is where the Vellora database files are located.  The Data directory "
    "can be located on your local hard drive, or on a network drive that you have read access "
    "to.\r\nMultiple clients can access a single Data directory located on a network file "
    "server.");
const QString cUserMemo = QStringLiteral(
    "The User directory is where Vellora will store your user profile files.  The User "
    "directory must be located on a local hard disk that you have read-write access to.\r\n"
    "Each client machine will have its own User directory for storing user data.");
const QString cExeMemo = QStringLiteral(
    "The Exe directory is where the Vellora executable files are located.  The Exe directory "
    "can be on your local hard disk, or on a network drive that you have access to.\r\n"
    "Multiple clients can access a single Vellora executable located on a network file "
    "server.");

// Messages keep their CR LF line breaks; a label shows a plain line break.
QString shown(const QString& text)
{
    QString lines = text;
    return lines.replace("\r\n", "\n");
}

QLabel* memo(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(12, 0, 0, 6);
    return label;
}

QComboBox* pathBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(5);
    box->setMinimumContentsLength(40);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* bn = new QPushButton(text, parent);
    bn->setObjectName(name);
    return bn;
}

// The text of a path box, without surrounding spaces and one trailing separator.
QString pathOf(const QComboBox* box)
{
    QString text = btrim(box->currentText());
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
} // namespace

TEditPathsForm::TEditPathsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EditPathsForm");
    setWindowTitle("Vellora program paths");
    setProperty("helpContext", cHelpInstall);

    Label4 = new QLabel("Prompt", this);
    Label4->setObjectName("Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    PromptLabel = new QLabel(this);
    PromptLabel->setObjectName("PromptLabel");
    PromptLabel->setWordWrap(true);
    PromptLabel->setTextFormat(Qt::PlainText);
    PromptLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PromptLabel->setFrameShape(QFrame::StyledPanel);
    PromptLabel->setMargin(6);
    PromptLabel->setMinimumHeight(60);

    Label1 = new QLabel("Data directory:", this);
    Label1->setObjectName("Label1");
    DataCb = pathBox(this, "DataCb");
    Label1->setBuddy(DataCb);
    SetDataBn = button(this, "Browse...", "SetDataBn");
    DataMemo = memo(this, "DataMemo");
    Label2 = new QLabel("User Directory:", this);
    Label2->setObjectName("Label2");
    UserCb = pathBox(this, "UserCb");
    Label2->setBuddy(UserCb);
    SetUserBn = button(this, "Browse...", "SetUserBn");
    UserMemo = memo(this, "UserMemo");
    Label3 = new QLabel("Exe directory:", this);
    Label3->setObjectName("Label3");
    ExeLabel = new QLabel(this);
    ExeLabel->setObjectName("ExeLabel");
    ExeLabel->setTextFormat(Qt::PlainText);
    ExeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExeMemo = memo(this, "ExeMemo");
    DataMemo->setText(shown(cDataMemo));
    UserMemo->setText(shown(cUserMemo));
    ExeMemo->setText(shown(cExeMemo));

    OKBtn = button(this, "&OK", "OKBtn");
    OKBtn->setDefault(true);
    CancelBn = button(this, "&Cancel", "CancelBn");
    Button2 = button(this, "&Help", "Button2");

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DataCb, 0, 1);
    grid->addWidget(SetDataBn, 0, 2);
    grid->addWidget(DataMemo, 1, 0, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(UserCb, 2, 1);
    grid->addWidget(SetUserBn, 2, 2);
    grid->addWidget(UserMemo, 3, 0, 1, 3);
    grid->addWidget(Label3, 4, 0);
    grid->addWidget(ExeLabel, 4, 1, 1, 2);
    grid->addWidget(ExeMemo, 5, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addWidget(PromptLabel);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    TEnterAccepts::Install(DataCb);
    TEnterAccepts::Install(UserCb);
    setTabOrder(DataCb, SetDataBn);
    setTabOrder(SetDataBn, UserCb);
    setTabOrder(UserCb, SetUserBn);
    setTabOrder(SetUserBn, OKBtn);
    setTabOrder(OKBtn, CancelBn);
    setTabOrder(CancelBn, Button2);
    OKBtn->setFocus();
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
    FIniFiler = &iniFiler;
    FLocals = std::make_unique<TIniFiler>();
    FLocals->initialise(iniFiler.FMainForm);
    FLocals->assign(&iniFiler);
    FCanClose = true;
    FCancel = false;
    const QString dataDir = defaultDataDir();
    const QString userDir = defaultUserDir();
    fillCombos();
    DataCb->setEditText(dataDir);
    UserCb->setEditText(userDir);
    ExeLabel->setText(FLocals->FProgramPath);
    PromptLabel->setText(shown(prompt));
}

// The copy's data directory when it passes its check; otherwise the data directory of this
// layout when that one does, so that OK repairs the set-up at once; failing both, the
// program's folder, or nothing when no data directory was set.
QString TEditPathsForm::defaultDataDir()
{
    const QString set = FLocals->FDataDir;
    try {
        FLocals->CheckDataDir();
        return FLocals->FDataDir;
    } catch (const std::exception&) {
    }
    if (const QString layout = layoutDataDir(); !layout.isEmpty())
        return layout;
    return set.isEmpty() ? QString() : FLocals->FProgramPath + "/";
}

// The data directory of this layout when it passes the check, else empty. The check runs on a
// probe: the copy's recently used directories keep only those the user has had.
QString TEditPathsForm::layoutDataDir() const
{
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
        return TIniFiler::DefaultUserDir();
    }
}

// Reloads both lists from the copy's recently used directories, keeping the typed texts.
void TEditPathsForm::fillCombos()
{
    const struct
    {
        QComboBox* box;
        const QStringList& dirs;
    } boxes[] = {{DataCb, FLocals->FSaveDataDirs}, {UserCb, FLocals->FSaveUserDirs}};
    for (const auto& b : boxes) {
        const QString text = b.box->currentText();
        b.box->clear();
        b.box->addItems(b.dirs);
        b.box->setEditText(text);
    }
}

void TEditPathsForm::showEvent(QShowEvent* event)
{
    const bool canChange = FIniFiler && FIniFiler->FWriteToWindows;
    for (QWidget* w : std::initializer_list<QWidget*>{DataCb, UserCb, SetDataBn, SetUserBn})
        w->setEnabled(canChange);
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TEditPathsForm::keyPressEvent(QKeyEvent* event)
{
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

// The picker starts at the box's folder (for a list of data folders, the first), or at the
// program's folder when that cannot be shown; the chosen folder replaces the box's text.
void TEditPathsForm::browse(QComboBox* box)
{
    TPickDirectory picker(this);
    const QString start = btrim(box->currentText()).section(u';', 0, 0);
    try {
        picker.SetDirectory(start);
    } catch (const EVelloraError&) {
        picker.SetDirectory(FLocals ? FLocals->FProgramPath
                                    : QCoreApplication::applicationDirPath());
    }
    if (picker.exec() == QDialog::Accepted)
        box->setEditText(picker.Directory());
}

bool TEditPathsForm::passes(const std::function<void()>& check, const QString& caption,
                            QComboBox* box)
{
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
    PromptLabel->setText(shown(message));
    box->lineEdit()->selectAll();
    box->setFocus();
    FCanClose = false;
}

void TEditPathsForm::OKBtnClick()
{
    if (!FLocals)
        return;
    FLocals->SetUserDir(pathOf(UserCb));
    FLocals->SetDataDir(pathOf(DataCb));
    UserCb->setEditText(FLocals->FUserDir);
    DataCb->setEditText(FLocals->FDataDir);
    fillCombos();
    FCanClose = true;
    if (!passes([this] { FLocals->CheckDataDir(); }, "Set the Reference Data directory", DataCb))
        return;
    if (!passes([this] { FLocals->CheckUserDir(true); }, "Set your User directory", UserCb))
        return;
    FIniFiler->assign(FLocals.get());
    accept();
}

void TEditPathsForm::CancelBnClick()
{
    FCancel = true;
    reject();
}

void TEditPathsForm::reject()
{
    if (FCanClose || FCancel)
        QDialog::reject();
}

void TEditPathsForm::HelpClick()
{
    const QString file =
        FLocals ? FLocals->GetHelpFile() : QCoreApplication::applicationDirPath() + "/" + cHelpFile;
    THelpViewer::ShowTopic(file, cHelpInstall, this);
}
