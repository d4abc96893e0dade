/*
 * Builds and runs the installer's page-by-page dialog, shown inside the background window.
 * FormCreate puts each page into a QStackedWidget at its page index and records its default and
 * escape buttons in FPages, so Enter, Escape and F1 act on the page in view. Navigation goes
 * through GotoPage, which switches pages and lets ShowPage fill in the texts that depend on the
 * hard-drive choice and then size and centre the dialog. The browse page turns what the user types
 * or picks into FDestDir through CheckDestination, and the progress and complete pages pass the
 * outcome to the background window.
 */
#include "TPopUp1.h"

#include "SetupCommon.h"
#include "TBackWin.h"
#include "TFileTree.h"
#include "TShortcuts.h"
#include "core/Common.h"
#include "settings/TIniFiler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString cNext = QStringLiteral("&Next  >>");
const QString cBack = QStringLiteral("<<  &Back");
const QString cCancel = QStringLiteral("&Cancel");
const QString cOldComCtl = QStringLiteral("Old comctl32.dll");
const QString cOldComCtlText = QStringLiteral(
    "The installation has detected that you have an older version of the system file "
    "comctl32.dll. ");
const QString cOldComCtlEffect =
    QStringLiteral("Some features of Vellora may not function properly with this older version. ");
const QString cUnable = QStringLiteral("Unable to install Vellora");

// Indexed by page number: the order must match the pg constants, since addPage names each panel
// from here and PageName and GotoPage look names up here.
const char* const cPageNames[] = {"WelcomePg",    "StartPg",           "BrowsePg",
                                  "ConfirmPg",    "ProgressPg",        "ScanPg",
                                  "CompletePg",   "NTReboot",          "Win32Reboot",
                                  "UpgradeDllPg", "NonWriteWindowsPg", "NoWritableDrivesPg"};

// What F1 says about each page.
const char* const cPageHelp[] = {
    "This program copies Vellora onto this computer. Choose Next to begin, or Cancel to leave "
    "without changing anything.",
    "Install on hard drive copies the program, its reference data and your user folder. Run "
    "from CD-ROM copies only your user folder; the program and its data are used from the "
    "installation medium, which must then be present whenever you use Vellora.",
    "Type the folder to install into, or choose it in the folder tree or from the drive list. "
    "A folder named Vellora is added unless the path names one already. A path without a "
    "leading / is taken inside your data folder.",
    "Check the kind of installation and the folder. Next starts copying; Back lets you change "
    "them.",
    "The files are being copied. Cancel stops after the current file and removes what has been "
    "copied so far.",
    "The installation is being prepared.",
    "Vellora is installed. Choose whether a desktop shortcut is made and whether the menu "
    "entries are made for all users of this computer, then choose Finished.",
    "A system library was found to be older than the one Vellora was tested with.",
    "A restart completes changes made to the system.",
    "A newer version of a system library can be installed.",
    "The folder for Vellora's machine-wide settings cannot be written, so Vellora cannot be "
    "installed. Exit leaves without changing anything.",
    "No folder could be found that you may write to, so Vellora cannot be installed. Exit "
    "leaves without changing anything."};

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// When stripping would leave an empty string, the path is returned as given, so a path is never
// turned into nothing.
QString withoutTrailingSeparator(const QString& path)
{
    const QString stripped = Setup::StripTrailingBackslash(path);
    return stripped.isEmpty() ? path : stripped;
}

} // namespace

TPopUp1::TPopUp1(TBackWin& backWin) : QDialog(&backWin), FBackWin(backWin)
{
    // A dialog is its own window unless told otherwise; this one lives inside the background.
    setWindowFlags(Qt::Widget);
    FormCreate();
}

void TPopUp1::FormCreate()
{
    setObjectName("PopUp1");
    setAutoFillBackground(true);
    setStyleSheet(
        "TPopUp1 { background-color: rgb(246, 244, 234); border: 2px solid rgb(155, 191, 72); }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    layout->addWidget(Notebook1);

    // The writable folder found here sets both the default drive and whether installing is
    // possible at all; Next on the welcome page goes to pgNoWritableDrives when it is empty.
    const QString drive = FindWriteableDrive();
    FDrive = drive.isEmpty() ? QString() : withoutTrailingSeparator(drive);
    FNoWritableDrive = FDrive.isEmpty();
    FToHardDrive = true;

    addPage(pgWelcome, QString(),
            {"This release of Vellora contains data for over 100 Australian mammals.  ",
             "Click 'Next' to install  the software."});
    WelcomeLabel = new QLabel("Welcome to Vellora 1.00");
    WelcomeLabel->setObjectName("WelcomeLabel");
    WelcomeLabel->setStyleSheet("font-size: 16pt; font-weight: bold;");
    // The heading is put above the welcome texts that addPage has already laid out.
    static_cast<QVBoxLayout*>(FPages[pgWelcome].panel->layout())->insertWidget(0, WelcomeLabel);
    // Pages must be built in page order: insertWidget appends when the index is past the end, so a
    // page lands at its own index only when every page before it exists.
    addNavigation(pgWelcome, pgStart, false);
    FPages[pgWelcome].defaultButton->setObjectName("NextBtn0");
    FPages[pgWelcome].escapeButton->setObjectName("CancelBtn0");

    buildStartPage();
    buildBrowsePage();
    buildConfirmPage();
    buildProgressPage();
    // The scan page has no buttons, so Enter and Escape do nothing there.
    addPage(pgScan, "Scanning the CDROM ... please wait", {});
    buildCompletePage();
    buildQuestionPages();

    setWindowTitle("Vellora 1.00");
}

QWidget* TPopUp1::addPage(int page, const QString& title, const QStringList& texts)
{
    auto* panel = new QWidget;
    panel->setObjectName(cPageNames[page]);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 16);
    if (!title.isEmpty()) {
        auto* titleLabel = new QLabel(title, panel);
        titleLabel->setStyleSheet("font-size: 13pt; font-weight: bold;");
        titleLabel->setWordWrap(true);
        layout->addWidget(titleLabel);
    }
    for (const QString& text : texts)
        layout->addWidget(wrappedLabel(text, panel));
    // Fixed size, so ShowPage can size the dialog from the panel plus the 2-pixel margins.
    panel->setFixedSize(560, 380);
    Notebook1->insertWidget(page, panel);
    FPages[page].panel = panel;
    return panel;
}

QPushButton* TPopUp1::addButton(int page, const QString& text, const QString& name)
{
    QWidget* panel = FPages[page].panel;
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());
    QHBoxLayout* row = nullptr;
    // A page whose layout ends in a button row gets the new button in that row; otherwise a
    // stretch and a new row push it to the bottom right. All the buttons of a page therefore share
    // one row, in the order they are added.
    if (layout->count() > 0)
        row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
    if (!row) {
        layout->addStretch();
        row = new QHBoxLayout;
        row->addStretch();
        layout->addLayout(row);
    }
    auto* button = new QPushButton(text, panel);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    row->addWidget(button);
    return button;
}

// Back returns to the page before its own; Next carries the page it leads to.
void TPopUp1::addNavigation(int page, int nextTag, bool withBack)
{
    if (withBack) {
        QPushButton* back = addButton(page, cBack, QString("BackBtn%1").arg(page));
        connect(back, &QPushButton::clicked, this, [this, page] { BackBtn0Click(page); });
    }
    QPushButton* next = addButton(page, cNext, QString("NextBtn%1").arg(page));
    // On the browse page, Next goes through ConfirmBtnClick, which leads to the same pgConfirm
    // step.
    if (page == pgBrowse)
        connect(next, &QPushButton::clicked, this, &TPopUp1::ConfirmBtnClick);
    else
        connect(next, &QPushButton::clicked, this, [this, nextTag] { NextBtn0Click(nextTag); });
    QPushButton* cancel = addButton(page, cCancel, QString("CancelBtn%1").arg(page));
    connect(cancel, &QPushButton::clicked, this, &TPopUp1::CancelBtn0Click);
    // Next becomes this page's Enter button and Cancel its Escape button; see keyPressEvent and
    // reject.
    FPages[page].defaultButton = next;
    FPages[page].escapeButton = cancel;
}

void TPopUp1::buildStartPage()
{
    QWidget* panel = addPage(pgStart, "Select the type of installation", {});
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());
    ToHddLabel = wrappedLabel(QString(), panel);
    ToHddLabel->setObjectName("ToHddLabel");
    SpaceLabel = wrappedLabel(QString(), panel);
    SpaceLabel->setObjectName("SpaceLabel");
    ToHardDriveRb = new QRadioButton(" &Install on hard drive", panel);
    ToHardDriveRb->setObjectName("ToHardDriveRb");
    ToHardDriveRb->setChecked(true);
    FromCDRb = new QRadioButton(" &Run from CD-ROM", panel);
    FromCDRb->setObjectName("FromCDRb");
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpaceLabel, ToHardDriveRb, ToHddLabel, FromCDRb})
        layout->addWidget(w);
    // clicked, not toggled, so only a user's click records a choice; ShowPage's setChecked calls
    // do not.
    connect(ToHardDriveRb, &QRadioButton::clicked, this, &TPopUp1::ToHardDriveRbClick);
    connect(FromCDRb, &QRadioButton::clicked, this, &TPopUp1::FromCDRbClick);
    addNavigation(pgStart, pgBrowse, true);
}

void TPopUp1::buildBrowsePage()
{
    QWidget* panel = addPage(pgBrowse, QString(), {});
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());
    HWTitle = new QLabel(panel);
    HWTitle->setObjectName("HWTitle");
    HWTitle->setAlignment(Qt::AlignHCenter);
    HWTitle->setStyleSheet("font-size: 13pt; font-weight: bold;");
    HWLabel = wrappedLabel(QString(), panel);
    HWLabel->setObjectName("HWLabel");
    DestDirLabel = new QLabel(panel);
    DestDirLabel->setObjectName("DestDirLabel");
    DestinationDir = new QLineEdit(panel);
    DestinationDir->setObjectName("DestinationDir");
    DestDirLabel->setBuddy(DestinationDir);
    auto* lists = new QLabel("Browse lists", panel);
    DriveComboBox1 = new QComboBox(panel);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DirListBox = new QTreeView(panel);
    DirListBox->setObjectName("DirListBox");
    FDirModel = new QFileSystemModel(this);
    // Folders only, without . and .., and the model watches from the root, so any path can be
    // shown.
    FDirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FDirModel->setRootPath(QStringLiteral("/"));
    DirListBox->setModel(FDirModel);
    // Only the name column is left visible.
    for (int column = 1; column < FDirModel->columnCount(); ++column)
        DirListBox->hideColumn(column);
    DirListBox->header()->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{
             HWTitle, HWLabel,
             wrappedLabel("To install to a different drive or directory, enter the path and "
                          "directory name or select from the browse lists below.",
                          panel),
             DestDirLabel, DestinationDir, lists, DriveComboBox1, DirListBox})
        layout->addWidget(w);
    layout->setStretchFactor(DirListBox, 1);
    fillDrives();
    connect(DirListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPopUp1::DirListBoxChange);
    // activated fires only for a user's pick, not for the setCurrentIndex in followDestination.
    connect(DriveComboBox1, &QComboBox::activated, this, &TPopUp1::DriveComboBox1Change);
    addNavigation(pgBrowse, pgConfirm, true);
    // Replaces the name addNavigation gave this Next button.
    FPages[pgBrowse].defaultButton->setObjectName("ConfirmBtn");
}

void TPopUp1::buildConfirmPage()
{
    QWidget* panel = addPage(pgConfirm, "Confirm your choices", {});
    ConfirmSourceLabel = wrappedLabel(QString(), panel);
    ConfirmSourceLabel->setObjectName("ConfirmSourceLabel");
    ConfirmDirLabel = wrappedLabel(QString(), panel);
    ConfirmDirLabel->setObjectName("ConfirmDirLabel");
    ConfirmDirLabel->setStyleSheet("font-weight: bold;");
    panel->layout()->addWidget(ConfirmSourceLabel);
    panel->layout()->addWidget(ConfirmDirLabel);
    addNavigation(pgConfirm, pgProgress, true);
}

void TPopUp1::buildProgressPage()
{
    QWidget* panel = addPage(pgProgress, "Copying files from CD-ROM", {});
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName("ProgressBar");
    // SetProgress takes a percentage, so values run from 0 to 100.
    ProgressBar->setRange(0, 100);
    panel->layout()->addWidget(ProgressBar);
    // The progress page has Cancel only, and it asks the same confirmation as on the other pages.
    QPushButton* cancel = addButton(pgProgress, cCancel, "CancelBtn4");
    connect(cancel, &QPushButton::clicked, this, &TPopUp1::CancelBtn0Click);
    FPages[pgProgress].escapeButton = cancel;
}

void TPopUp1::buildCompletePage()
{
    QWidget* panel = addPage(pgComplete, QString(), {});
    FinishLabel = new QLabel("Vellora 1.00 has been installed successfully.", panel);
    FinishLabel->setObjectName("FinishLabel");
    FinishLabel->setStyleSheet("font-size: 13pt; font-weight: bold;");
    ReadmeLabel = wrappedLabel(QString(), panel);
    ReadmeLabel->setObjectName("ReadmeLabel");
    AddIconCb = new QCheckBox("Add the Vellora icon to your &desktop", panel);
    AddIconCb->setObjectName("AddIconCb");
    AllUsersCb = new QCheckBox("Install Vellora to be available for &all users", panel);
    AllUsersCb->setObjectName("AllUsersCb");
    for (QWidget* w :
         std::initializer_list<QWidget*>{FinishLabel, ReadmeLabel, AddIconCb, AllUsersCb})
        panel->layout()->addWidget(w);
    connect(AddIconCb, &QCheckBox::clicked, this, &TPopUp1::AddIconCbClick);
    connect(AllUsersCb, &QCheckBox::clicked, this, &TPopUp1::AllUsersCbClick);
    QPushButton* finished = addButton(pgComplete, "&Finished", "FinishedBn");
    connect(finished, &QPushButton::clicked, this, &TPopUp1::FinishedBnClick);
    FPages[pgComplete].defaultButton = finished;
    // Finished is also this page's Escape button, so Escape ends the wizard instead of cancelling
    // it.
    FPages[pgComplete].escapeButton = finished;
}

// Pages of the old system-library upgrade and of the two reasons an installation cannot start.
void TPopUp1::buildQuestionPages()
{
    const QString ask = QStringLiteral("If you experience problems please ask your system "
                                       "administrator to upgrade this file.");
    addPage(pgNTReboot, cOldComCtl, {cOldComCtlText, cOldComCtlEffect, ask});
    QPushButton* ok = addButton(pgNTReboot, "&Ok", "NTRebootOkBn");
    connect(ok, &QPushButton::clicked, this, &TPopUp1::NoRestartBnClick);
    FPages[pgNTReboot].defaultButton = FPages[pgNTReboot].escapeButton = ok;

    addPage(pgWin32Reboot, "Need to Restart",
            {"The installation has made some changes to your system. ",
             "These changes will only take effect after you restart your computer.",
             "Do you wish to restart now?"});
    QPushButton* reboot = addButton(pgWin32Reboot, "&Yes", "RebootBtn");
    QPushButton* noRestart = addButton(pgWin32Reboot, "&No", "NoRestartBn");
    connect(reboot, &QPushButton::clicked, this, &TPopUp1::RebootBtnClick);
    connect(noRestart, &QPushButton::clicked, this, &TPopUp1::NoRestartBnClick);
    FPages[pgWin32Reboot].defaultButton = reboot;
    FPages[pgWin32Reboot].escapeButton = noRestart;

    addPage(pgUpgradeDll, cOldComCtl,
            {cOldComCtlText, cOldComCtlEffect, "Do you wish to upgrade this file now ?"});
    QPushButton* upgrade = addButton(pgUpgradeDll, "&Yes", "UpgradeDllBn");
    QPushButton* noUpgrade = addButton(pgUpgradeDll, "&No", "NoUpgrade");
    connect(upgrade, &QPushButton::clicked, this, &TPopUp1::UpgradeDllBnClick);
    connect(noUpgrade, &QPushButton::clicked, this, &TPopUp1::NoUpgradeClick);
    FPages[pgUpgradeDll].defaultButton = upgrade;
    FPages[pgUpgradeDll].escapeButton = noUpgrade;

    // The settings folder stands where the other system kept its settings directory and
    // registry; it lies in the user's own home, so its owner, not an administrator's login, is
    // what helps.
    const QString contact = QStringLiteral("run the installation program again.");
    addPage(pgNonWriteWindows, cUnable,
            {"Vellora cannot be installed because you do not have permission to write to your "
             "settings folder " +
                 TIniFiler::GetWindowsDir() + ".",
             "Please make that folder writable for your user account, or contact your system "
             "administrator, to correct this problem then " +
                 contact});
    addPage(pgNoWritableDrives, cUnable,
            {"Vellora is unable to locate a folder for which you have write privileges and so "
             "cannot be installed.",
             "Please contact your system administrator to correct this problem then " + contact});
    // The two pages that explain why installing cannot start offer only Exit, which serves both
    // Enter and Escape.
    for (int page : {pgNonWriteWindows, pgNoWritableDrives}) {
        QPushButton* exit =
            addButton(page, "&Exit", page == pgNonWriteWindows ? "ExitBn" : "ExitBn2");
        connect(exit, &QPushButton::clicked, this, &TPopUp1::ExitBnClick);
        FPages[page].defaultButton = FPages[page].escapeButton = exit;
    }
}

void TPopUp1::SetFileTree(TFileTree* tree)
{
    FFileTree = tree;
    // The medium's size in decimal megabytes, for the start page's space note: 250,000,000 bytes
    // gives 250.
    FSourceMB = tree ? TFileTree::TreeSize(tree->SourceRoot()) / 1000000.0 : 0;
}

QString TPopUp1::PageName(int page)
{
    // A number outside the pages gives an empty name.
    return page >= 0 && page < cPageCount ? QString(cPageNames[page]) : QString();
}

int TPopUp1::CurrentPage() const
{
    return Notebook1->currentIndex();
}

void TPopUp1::GotoPage(const QString& pageName)
{
    for (int page = 0; page < cPageCount; ++page) {
        // Every page is compared, so an unknown name changes nothing.
        if (pageName == cPageNames[page])
            GotoPage(page);
    }
}

void TPopUp1::GotoPage(int page)
{
    // The dialog is hidden while the page changes and shown again before ShowPage sizes and
    // centres it.
    hide();
    Notebook1->setCurrentIndex(page);
    show();
    ShowPage();
}

void TPopUp1::ShowPage()
{
    const int page = CurrentPage();
    // The choice is read once, so every text and the radio buttons below agree.
    const bool hd = FToHardDrive;
    switch (page) {
    case pgWelcome:
        FBackWin.Log("Welcome page shown");
        break;
    case pgStart:
        FromCDRb->setEnabled(true);
        ToHddLabel->setText("To save disk space you can run Vellora directly from the CDROM.");
        SpaceLabel->setText("For extra performance or convenience, install Vellora on your hard "
                            "drive.  This version will require approximately " +
                            Setup::MegabytesText(FSourceMB) +
                            " of hard disk space for a full install.");
        FBackWin.Log("Start page shown");
        break;
    case pgBrowse:
        HWTitle->setText(hd ? "Select your Vellora directory" : "Select your User directory");
        DestDirLabel->setText(hd ? "Vellora &directory" : "Vellora User &directory");
        HWLabel->setText(hd ? "Your Vellora files will be set up in the following directory."
                            : "Your Vellora User files will be set up in the following "
                              "directory.");
        FBackWin.Log("Browse page shown");
        break;
    case pgConfirm:
        ConfirmSourceLabel->setText(
            hd ? "1. You have chosen to install to hard drive.\n\n\n2. Your Vellora directory is: "
               : "1. You have chosen to run from CDROM.\n\n\n2. Your Vellora User directory is: ");
        ConfirmDirLabel->setText(FDestDir);
        FBackWin.Log("Confirm page shown.");
        break;
    case pgComplete:
        // The checkboxes show what the background window holds, so leaving and coming back keeps
        // the user's choice.
        AddIconCb->setChecked(FBackWin.AddIcon());
        AllUsersCb->setChecked(FBackWin.AllUsers());
        // Offered only where it can be done, so the choice is never quietly undone.
        AllUsersCb->setEnabled(TShortcuts::CanServeAllUsers());
        ReadmeLabel->setText(hd ? "For further information about the installation, please "
                                  "consult the readme.txt file in your chosen Vellora directory."
                                : "For further information about the installation, please "
                                  "consult the readme.txt file in the CDROM Vellora directory.");
        break;
    case pgNTReboot:
        FBackWin.Log("NT Reboot page shown");
        break;
    case pgWin32Reboot:
        FBackWin.Log("Win32 reboot page shown");
        break;
    case pgUpgradeDll:
        FBackWin.Log("Upgrade dll page shown");
        break;
    case pgNonWriteWindows:
        FBackWin.Log("No writeable windows directory page shown");
        break;
    case pgNoWritableDrives:
        FBackWin.Log("No writeable drives page shown");
        break;
    default:
        break;
    }
    {
        const QSignalBlocker hdBlock(ToHardDriveRb);
        const QSignalBlocker cdBlock(FromCDRb);
        ToHardDriveRb->setChecked(hd);
        FromCDRb->setChecked(!hd);
    }
    // The page's default button gets the Enter marker and the focus; the browse and start pages
    // then move the focus to the folder field or to the chosen option.
    if (QPushButton* def = FPages[page].defaultButton) {
        def->setDefault(true);
        def->setFocus();
    }
    if (page == pgBrowse)
        DestinationDir->setFocus();
    if (page == pgStart)
        (hd ? static_cast<QWidget*>(ToHardDriveRb) : FromCDRb)->setFocus();
    // Texts set above may need more lines than the layout last gave them.
    FPages[page].panel->layout()->invalidate();
    FPages[page].panel->layout()->activate();
    // Plus 4 for the 2-pixel layout margin on each side set in FormCreate.
    resize(FPages[page].panel->size() + QSize(4, 4));
    // Centred in the background window that holds it.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
}

void TPopUp1::SetProgress(int percent)
{
    ProgressBar->setValue(percent);
}

void TPopUp1::NextBtn0Click(int tag)
{
    switch (tag) {
    case pgStart:
        // Checked in order: first a missing tree or an unwritable settings folder, then no
        // writable drive. Only past both checks is the start page shown.
        if (!FFileTree || !FFileTree->WindowsWriteable())
            GotoPage(pgNonWriteWindows);
        else if (FNoWritableDrive)
            GotoPage(pgNoWritableDrives);
        else
            GotoPage(pgStart);
        break;
    case pgBrowse:
        // The default folder is set again each time the browse page is reached from Start, so it
        // follows a change of installation type.
        SetDefaultDir();
        GotoPage(pgBrowse);
        break;
    case pgConfirm:
        // The confirm page is reached only when the typed folder is accepted; otherwise a warning
        // has been shown and the browse page stays.
        if (CheckDestination())
            GotoPage(pgConfirm);
        break;
    case pgProgress:
        // The copy itself is run by the background window.
        FBackWin.Install();
        break;
    default:
        break;
    }
}

void TPopUp1::BackBtn0Click(int tag)
{
    // Page numbers run in wizard order from welcome to progress, so tag - 1 is the page before:
    // Back on Confirm (3) goes to Browse (2).
    GotoPage(tag - 1);
}

void TPopUp1::CancelBtn0Click()
{
    // No is the default, so Enter leaves the installation going.
    const auto answer = QMessageBox::question(this, "Vellora 1.00",
                                              "Do you really want to abort this installation?",
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    FBackWin.Log("Installation cancelled at user request.");
    // The run is ended by the background window; this dialog only passes on the request.
    FBackWin.SetCancelled();
}

void TPopUp1::ExitBnClick()
{
    FBackWin.Log("Non writeable windows directory found.  Installation aborted.");
    FBackWin.SetCancelled();
}

void TPopUp1::ConfirmBtnClick()
{
    NextBtn0Click(pgConfirm);
}

void TPopUp1::FromCDRbClick()
{
    FToHardDrive = false;
    FBackWin.Log("Run from CDROM selected");
}

void TPopUp1::ToHardDriveRbClick()
{
    FToHardDrive = true;
    FBackWin.Log("Install to hard drive selected");
}

void TPopUp1::SetDefaultDir()
{
    // A hard-drive install defaults to <drive>/Vellora, and the other kind to
    // <drive>/Vellora/User, on the drive found at start.
    const QString dest = FDrive + (FToHardDrive ? "/Vellora" : "/Vellora/User");
    // The lists show the default folder when it exists and otherwise the drive, since the model
    // has no entry for a missing folder.
    followDestination(QFileInfo(dest).isDir() ? dest : FDrive);
    DestinationDir->setText(dest);
    FBackWin.Log("Default installation directory is: " + dest);
}

bool TPopUp1::CheckDestination()
{
    QString text = btrim(DestinationDir->text().trimmed());
    // A leading ~ stands for the home folder: "~/apps" becomes the home path followed by "/apps".
    if (text == "~" || text.startsWith("~/"))
        text = QDir::homePath() + text.mid(1);
    // A relative path is taken inside FDrive, which was found writable at start; only an absolute
    // path goes through the drive check.
    if (!QDir::isAbsolutePath(text)) {
        text = FDrive + "/" + text;
    } else if (!IsFixedWriteableDrive(text)) {
        FBackWin.Log("Non-writeable or non-fixed device selected: " + text);
        warn("Non-writeable or non-fixed device " + withoutTrailingSeparator(text) + "." + "\r\n" +
             "Please select another destination.");
        return false;
    }
    if (!Setup::CheckValidPath(text, true)) {
        FBackWin.Log("Invalid directory name entered: " + text);
        warn("You have entered an invalid directory name. " + withoutTrailingSeparator(text) + "." +
             "\r\n" + "The following characters are not allowed: " + "\r\n" +
             "\\ / : * ? \" < > |" + "\r\n" + "Please select a valid name.");
        return false;
    }
    // CompleteDestination gives the final folder; the field shows it and the confirm page reads it
    // from FDestDir.
    FDestDir = Setup::CompleteDestination(text, FToHardDrive);
    // The lists follow the deepest part of the path that exists, since the destination may not
    // exist yet.
    followDestination(Setup::DeepestExistingDir(FDestDir));
    DestinationDir->setText(FDestDir);
    FBackWin.Log("Selected installation directory: " + FDestDir);
    return true;
}

void TPopUp1::DirListBoxChange()
{
    // A pick in the tree rewrites the field, but FDestDir is set only when Next checks the field.
    const QString dir = FDirModel->filePath(DirListBox->currentIndex());
    if (!dir.isEmpty())
        DestinationDir->setText(Setup::CompleteDestination(dir, FToHardDrive));
}

void TPopUp1::DriveComboBox1Change()
{
    const QString drive = DriveComboBox1->currentData().toString();
    // A refused drive puts the drive list back on the drive of the folder the tree shows.
    if (!IsFixedWriteableDrive(drive)) {
        warn("Non-writeable or non-fixed device " + drive + "." + "\r\n" +
             "Please select another destination.");
        followDestination(FDirModel->filePath(DirListBox->currentIndex()));
        return;
    }
    // FDrive changes, so later relative paths are taken inside the newly chosen drive.
    FDrive = withoutTrailingSeparator(drive);
    followDestination(drive);
    DestinationDir->setText(Setup::CompleteDestination(drive, FToHardDrive));
}

void TPopUp1::FinishedBnClick()
{
    FBackWin.SetFinished();
}

void TPopUp1::AddIconCbClick()
{
    FBackWin.SetAddIcon(AddIconCb->isChecked());
}

void TPopUp1::AllUsersCbClick()
{
    FBackWin.SetAllUsers(AllUsersCb->isChecked());
}

void TPopUp1::UpgradeDllBnClick()
{
    // Only the restart code leads to the restart page; any other code is logged as a failure and
    // the complete page follows.
    const int code = Setup::UpgradeComCtl(FBackWin.InstallerDir());
    if (code == Setup::urRestart) {
        GotoPage(pgWin32Reboot);
        return;
    }
    FBackWin.Log("ComCtl32.dll failed to update.  Error: " + QString::number(code));
    GotoPage(pgComplete);
}

void TPopUp1::NoUpgradeClick()
{
    FBackWin.Log("ComCtl32.dll has not been updated.");
    GotoPage(pgComplete);
}

void TPopUp1::RebootBtnClick()
{
    FBackWin.Log("ComCtl32.dll has been updated.");
    FBackWin.Log("Computer re-started.");
    FBackWin.SetReboot();
    FBackWin.SetFinished();
}

void TPopUp1::NoRestartBnClick()
{
    FBackWin.Log("ComCtl32.dll will be updated on restart");
    GotoPage(pgComplete);
}

// A dialog inside another window does not track its default button, so Enter is routed here:
// a focused button has taken it already, anything else acts on the page's default button.
void TPopUp1::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_F1) {
        showHelp();
        return;
    }
    QPushButton* def = FPages[CurrentPage()].defaultButton;
    // A disabled default button ignores Enter, and other keys go on to QDialog.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && def && def->isEnabled()) {
        def->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPopUp1::reject()
{
    // Escape, and any other reject, clicks the page's escape button instead of closing the dialog;
    // a page without one ignores it.
    if (QPushButton* button = FPages[CurrentPage()].escapeButton)
        button->click();
}

// The browse lists show the folder (or drive) without reporting the change back.
void TPopUp1::followDestination(const QString& dir)
{
    const QSignalBlocker treeBlock(DirListBox->selectionModel());
    const QSignalBlocker driveBlock(DriveComboBox1);
    const QModelIndex index = FDirModel->index(dir);
    DirListBox->setCurrentIndex(index);
    DirListBox->scrollTo(index);
    // Plain string prefixes are compared and the longest matching drive wins, so a folder under
    // /home/u picks /home/u over /.
    int best = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString drive = DriveComboBox1->itemData(i).toString();
        const bool longer =
            best < 0 || drive.size() > DriveComboBox1->itemData(best).toString().size();
        if (dir.startsWith(drive) && longer)
            best = i;
    }
    if (best >= 0)
        DriveComboBox1->setCurrentIndex(best);
}

// The user's data folder first, then the mounted disks, network shares and optical discs.
void TPopUp1::fillDrives()
{
    if (!FDrive.isEmpty())
        DriveComboBox1->addItem(FDrive, FDrive);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const TDriveType type = DriveType(volume.rootPath());
        // Volumes that are invalid, or whose type is unknown or none, are left out of the list.
        if (!volume.isValid() || type == dtUnknown || type == dtNone)
            continue;
        DriveComboBox1->addItem(volume.rootPath(), volume.rootPath());
    }
}

void TPopUp1::warn(const QString& text)
{
    FBackWin.Signal(2);
    QString shown = text;
    // Messages carry \r\n breaks; the message box is given \n instead.
    shown.replace("\r\n", "\n");
    QMessageBox::warning(this, "Vellora 1.00", shown);
}

void TPopUp1::showHelp()
{
    QMessageBox::information(this, "Vellora 1.00 installation help", cPageHelp[CurrentPage()]);
}
