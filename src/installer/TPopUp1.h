/*
 * Declares the installation wizard dialog. Its pages are numbered by TPage, and each page's panel,
 * default button and escape button are kept together in FPages at that page's index. Pages can be
 * reached by number or by name through the two GotoPage overloads. The chosen destination folder
 * and the hard-drive choice are kept in FDestDir and FToHardDrive, and callers read them through
 * DestDir and ToHardDrive.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
class TBackWin;
class TFileTree;

// The installation wizard: a frameless panel inside the background window with one page for
// each step. Next buttons carry the page they lead to; Enter acts on the page's default button,
// Escape on its cancel button, F1 explains the page.
class TPopUp1 : public QDialog
{
    Q_OBJECT

public:
    // Each value is also an index into FPages, so a new page must be added before cPageCount to
    // get its own entry there.
    enum TPage
    {
        pgWelcome,
        pgStart,
        pgBrowse,
        pgConfirm,
        pgProgress,
        pgScan,
        pgComplete,
        pgNTReboot,
        pgWin32Reboot,
        pgUpgradeDll,
        pgNonWriteWindows,
        pgNoWritableDrives,
        // Must stay the last value: it counts the pages and sets the size of FPages.
        cPageCount
    };

    explicit TPopUp1(TBackWin& backWin);

    void SetFileTree(TFileTree* tree);
    void SetDefaultDir();
    void ShowPage();
    bool CheckDestination();
    void GotoPage(int page);
    void GotoPage(const QString& pageName);
    int CurrentPage() const;
    static QString PageName(int page);

    QString DestDir() const { return FDestDir; }
    bool ToHardDrive() const { return FToHardDrive; }
    void SetProgress(int percent);

    void NextBtn0Click(int tag);
    void BackBtn0Click(int tag);
    void CancelBtn0Click();
    void ExitBnClick();
    void ConfirmBtnClick();
    void FromCDRbClick();
    void ToHardDriveRbClick();
    void DirListBoxChange();
    void DriveComboBox1Change();
    void FinishedBnClick();
    void AddIconCbClick();
    void AllUsersCbClick();
    void UpgradeDllBnClick();
    void NoUpgradeClick();
    void RebootBtnClick();
    void NoRestartBnClick();

    // page must lie between pgWelcome and cPageCount - 1, because it indexes FPages directly. The
    // result is null for a page whose default button was never set.
    QPushButton* DefaultButton(int page) const { return FPages[page].defaultButton; }

public slots:
    // Escape: the current page's cancelling button, if it has one.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Any part that a page never sets stays null. A null escapeButton is how a page shows that it
    // has no cancelling button for Escape.
    struct TPageParts
    {
        QWidget* panel = nullptr;
        QPushButton* defaultButton = nullptr;
        QPushButton* escapeButton = nullptr;
    };

    void FormCreate();
    QWidget* addPage(int page, const QString& title, const QStringList& texts);
    QPushButton* addButton(int page, const QString& text, const QString& name);
    void addNavigation(int page, int nextTag, bool withBack);
    void buildStartPage();
    void buildBrowsePage();
    void buildConfirmPage();
    void buildProgressPage();
    void buildCompletePage();
    void buildQuestionPages();
    void followDestination(const QString& dir);
    void fillDrives();
    void warn(const QString& text);
    void showHelp();

    // Held by reference, so the background window must outlive this dialog.
    TBackWin& FBackWin;
    QString FDestDir;
    QString FDrive;
    bool FToHardDrive = true;
    bool FNoWritableDrive = false;
    TFileTree* FFileTree = nullptr;
    double FSourceMB = 0;

    QStackedWidget* Notebook1 = nullptr;
    // Holds one entry for each TPage value, in enum order.
    std::array<TPageParts, cPageCount> FPages;
    QLabel* WelcomeLabel = nullptr;
    QLabel* ToHddLabel = nullptr;
    QLabel* SpaceLabel = nullptr;
    QRadioButton* ToHardDriveRb = nullptr;
    QRadioButton* FromCDRb = nullptr;
    QLabel* HWTitle = nullptr;
    QLabel* HWLabel = nullptr;
    QLabel* DestDirLabel = nullptr;
    QLineEdit* DestinationDir = nullptr;
    QTreeView* DirListBox = nullptr;
    QFileSystemModel* FDirModel = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QLabel* ConfirmSourceLabel = nullptr;
    QLabel* ConfirmDirLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* FinishLabel = nullptr;
    QLabel* ReadmeLabel = nullptr;
    QCheckBox* AddIconCb = nullptr;
    QCheckBox* AllUsersCb = nullptr;
};
