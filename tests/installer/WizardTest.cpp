#include "../core/ReadOnlyDir.h"
#include "InstallFixture.h"
#include "Mnemonics.h"
#include "ModalScript.h"
#include "TestFiles.h"
#include "installer/TBackWin.h"
#include "installer/TPopUp1.h"
#include "installer/TShortcuts.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>

namespace {

// The installer as the user meets it, driven from the keyboard.
class WizardTest : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        FBackWin = std::make_unique<TBackWin>();
        FBackWin->show();
        FBackWin->Initialise(installerDir());
        FPopUp = FBackWin->PopUp();
        // Arrow keys move between radio buttons only in the active window.
        FBackWin->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FBackWin.get()));
    }
    void TearDown() override
    {
        FBackWin.reset();
        InstallFixture::TearDown();
    }

    // Keys go where the window's focus is.
    void key(int key)
    {
        QWidget* focus = FBackWin->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key));
    }
    QString focused() const
    {
        return FBackWin->focusWidget() ? FBackWin->focusWidget()->objectName() : QString();
    }
    QString page() const { return TPopUp1::PageName(FPopUp->CurrentPage()); }
    QLineEdit* destinationEdit() const { return FPopUp->findChild<QLineEdit*>("DestinationDir"); }

    // Answers the next message box with button, and records its text.
    void answerNextBox(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            FBoxText = box->text();
            box->button(button)->click();
        });
    }

    // A new installer, as started again.
    void restart()
    {
        FBackWin = std::make_unique<TBackWin>();
        FBackWin->show();
        FBackWin->Initialise(installerDir());
        FPopUp = FBackWin->PopUp();
    }
    // From the browse page with the folder typed in, Enter twice: the installation runs.
    void installTo(const QString& folder)
    {
        FPopUp->GotoPage(TPopUp1::pgStart);
        FPopUp->NextBtn0Click(TPopUp1::pgBrowse);
        destinationEdit()->setText(folder);
        destinationEdit()->setFocus();
        key(Qt::Key_Return);
        ASSERT_EQ(page(), "ConfirmPg");
        key(Qt::Key_Return);
    }

    std::unique_ptr<TBackWin> FBackWin;
    TPopUp1* FPopUp = nullptr;
    QString FBoxText;
};

// Answers every message box with OK, and keeps what each said and with which icon.
class BoxRecorder
{
public:
    BoxRecorder()
        : FScript([this](QDialog* dialog) {
              auto* box = qobject_cast<QMessageBox*>(dialog);
              if (!box)
                  return;
              FTexts << box->text();
              FIcons << box->icon();
              box->button(QMessageBox::Ok)->click();
          })
    {
    }
    QStringList FTexts;
    QList<QMessageBox::Icon> FIcons;

private:
    ModalScript FScript;
};

TEST_F(WizardTest, EnterWalksToTheBrowsePageWithTheDefaultFolder)
{
    EXPECT_EQ(page(), "WelcomePg");
    EXPECT_EQ(focused(), "NextBtn0");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), "StartPg");
    EXPECT_EQ(focused(), "ToHardDriveRb");
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), "FromCDRb");
    EXPECT_FALSE(FPopUp->ToHardDrive());
    key(Qt::Key_Up);
    EXPECT_TRUE(FPopUp->ToHardDrive());
    key(Qt::Key_Return);
    EXPECT_EQ(page(), "BrowsePg");
    EXPECT_EQ(focused(), "DestinationDir");
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(destinationEdit()->text(), dataHome + "/Vellora");

    const QStringList order{"DriveComboBox1", "DirListBox", "BackBtn2",
                            "ConfirmBtn",     "CancelBtn2", "DestinationDir"};
    for (const QString& next : order) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), "CancelBtn2");

    answerNextBox(QMessageBox::Ok);
    key(Qt::Key_F1);
    EXPECT_TRUE(FBoxText.startsWith("Type the folder to install into")) << FBoxText.toStdString();
    EXPECT_EQ(page(), "BrowsePg");
}

// A typed folder is completed as the installer's rules say, and a bad one keeps the user on
// the browse page with a warning.
TEST_F(WizardTest, TypedDestinationsAreCheckedAndCompleted)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct Case
    {
        bool toHardDrive;
        QString typed;
        QString page;   // where Enter leads
        QString result; // the destination, or the start of the warning
    };
    const Case cases[] = {
        {true, "apps", "ConfirmPg", dataHome + "/apps/Vellora"},
        {false, "apps", "ConfirmPg", dataHome + "/apps/Vellora/User"},
        {true, temp() + "/vellora", "ConfirmPg", temp() + "/vellora"},
        {false, temp() + "/Vellora/User", "ConfirmPg", temp() + "/Vellora/User"},
        {true, temp() + "/a*b", "BrowsePg", "You have entered an invalid directory name. "},
        {true, temp() + "//x", "BrowsePg", "You have entered an invalid directory name. "},
        {true, "/proc/apps", "BrowsePg", "Non-writeable or non-fixed device /proc/apps."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FPopUp->GotoPage(TPopUp1::pgStart);
        (c.toHardDrive ? FPopUp->ToHardDriveRbClick() : FPopUp->FromCDRbClick());
        FPopUp->NextBtn0Click(TPopUp1::pgBrowse);
        destinationEdit()->setText(c.typed);
        destinationEdit()->setFocus();
        FBoxText.clear();
        answerNextBox(QMessageBox::Ok);
        key(Qt::Key_Return);
        EXPECT_EQ(page(), c.page);
        if (c.page == "ConfirmPg") {
            EXPECT_EQ(FPopUp->DestDir(), c.result);
        } else {
            EXPECT_TRUE(FBoxText.startsWith(c.result)) << FBoxText.toStdString();
        }
    }
}

TEST_F(WizardTest, EscapeOnTheWelcomePageCancelsAndCreatesNothing)
{
    answerNextBox(QMessageBox::Yes);
    key(Qt::Key_Escape);
    EXPECT_TRUE(FBackWin->Cancelled());
    FBackWin.reset();
    EXPECT_FALSE(QFileInfo::exists(dest()));
    EXPECT_FALSE(QFileInfo::exists(TShortcuts::DesktopFolder() + "/Vellora.desktop"));
    EXPECT_FALSE(QFileInfo::exists(TIniFiler::GetWindowsDir()));
}

TEST_F(WizardTest, UnwritableSettingsFolderLeadsToItsOwnPage)
{
    const QString config = QFileInfo(TIniFiler::GetWindowsDir()).absolutePath();
    const ReadOnlyDir readOnly(config);
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make the settings folder read-only here";
    FBackWin = std::make_unique<TBackWin>();
    FBackWin->show();
    FBackWin->Initialise(installerDir());
    FPopUp = FBackWin->PopUp();
    key(Qt::Key_Return);
    EXPECT_EQ(page(), "NonWriteWindowsPg");
    EXPECT_EQ(focused(), "ExitBn");
}

// The pages of the old system-library upgrade and of the two reasons not to install answer
// Enter with their default button and Escape with their cancelling one.
TEST_F(WizardTest, EnterAndEscapeOnTheClosingPages)
{
    struct Case
    {
        int page;
        Qt::Key key;
        QString logged;
        QString nextPage; // empty: the installer closes
    };
    const Case cases[] = {
        {TPopUp1::pgNTReboot, Qt::Key_Return, "ComCtl32.dll will be updated on restart",
         "CompletePg"},
        {TPopUp1::pgWin32Reboot, Qt::Key_Escape, "ComCtl32.dll will be updated on restart",
         "CompletePg"},
        {TPopUp1::pgUpgradeDll, Qt::Key_Return, "ComCtl32.dll failed to update.  Error: 3",
         "CompletePg"},
        {TPopUp1::pgUpgradeDll, Qt::Key_Escape, "ComCtl32.dll has not been updated.", "CompletePg"},
        {TPopUp1::pgNonWriteWindows, Qt::Key_Return,
         "Non writeable windows directory found.  Installation aborted.", ""},
        {TPopUp1::pgNoWritableDrives, Qt::Key_Escape,
         "Non writeable windows directory found.  Installation aborted.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TPopUp1::PageName(c.page).toStdString());
        FBackWin = std::make_unique<TBackWin>();
        FBackWin->show();
        FBackWin->Initialise(installerDir());
        FPopUp = FBackWin->PopUp();
        FPopUp->GotoPage(c.page);
        key(c.key);
        const QStringList& log = FBackWin->Installation().Log().Lines();
        EXPECT_EQ(log.last(), c.logged);
        EXPECT_EQ(FBackWin->Cancelled(), c.nextPage.isEmpty());
        if (!c.nextPage.isEmpty()) {
            EXPECT_EQ(page(), c.nextPage);
        }
    }
}

// Every button and choice of every page answers to Alt and its letter.
TEST_F(WizardTest, EveryPageHasMnemonicsAndAltChoosesARadioButton)
{
    for (int page = TPopUp1::pgWelcome; page <= TPopUp1::pgNoWritableDrives; ++page) {
        SCOPED_TRACE(TPopUp1::PageName(page).toStdString());
        FPopUp->GotoPage(page);
        EXPECT_EQ(ButtonsWithoutMnemonic(FPopUp), QStringList());
    }
    FPopUp->GotoPage(TPopUp1::pgStart);
    auto* fromCd = FPopUp->findChild<QRadioButton*>("FromCDRb");
    ASSERT_NE(fromCd, nullptr);
    ASSERT_FALSE(fromCd->isChecked());
    QTest::keyClick(FBackWin->focusWidget(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic clicks the way a mouse does, a moment after the key.
    EXPECT_TRUE(QTest::qWaitFor([fromCd] { return fromCd->isChecked(); }, 2000));
}

// No page speaks of things this system does not have, or misspells.
TEST_F(WizardTest, PagesSpeakOfThisSystem)
{
    const QStringList wrong{"windows directory", "registry",   "Administrator", "README.TXT",
                            "aproximately",      "priveleges", "  you"};
    // Some texts are set as their page is shown.
    for (int page = TPopUp1::pgWelcome; page <= TPopUp1::pgNoWritableDrives; ++page)
        FPopUp->GotoPage(page);
    for (const QLabel* label : FPopUp->findChildren<QLabel*>()) {
        for (const QString& word : wrong)
            EXPECT_FALSE(label->text().contains(word)) << label->text().toStdString();
    }
}

// Every text of every page is shown whole, however many lines it needs once it is set.
TEST_F(WizardTest, EveryTextIsShownWhole)
{
    for (int page = TPopUp1::pgWelcome; page <= TPopUp1::pgNoWritableDrives; ++page) {
        FPopUp->GotoPage(page);
        for (const QLabel* label : FPopUp->findChildren<QLabel*>()) {
            if (label->isVisible() && label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << TPopUp1::PageName(page).toStdString() << ": " << label->text().toStdString();
            }
        }
    }
}

// The start page and the warning about a disk without room give the same size in the same unit.
TEST_F(WizardTest, TheNeededSizeReadsTheSameOnEveryPage)
{
    QFile huge(sourceRoot() + "/Data/huge.dat");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Larger than the whole disk, so no other program's writing or freeing can make it fit.
    ASSERT_TRUE(huge.resize(QStorageInfo(temp()).bytesTotal() + (1 << 20)));
    huge.close();
    restart();
    FPopUp->GotoPage(TPopUp1::pgStart);
    const QRegularExpression size("\\d+\\.\\d\\d megabytes");
    const QString start = size.match(FPopUp->findChild<QLabel*>("SpaceLabel")->text()).captured();
    ASSERT_FALSE(start.isEmpty());

    BoxRecorder boxes;
    installTo(dest());
    ASSERT_EQ(boxes.FTexts.size(), 1);
    EXPECT_EQ(size.match(boxes.FTexts.first()).captured().toStdString(), start.toStdString());
    EXPECT_EQ(page(), "BrowsePg");
}

// A cancel during the copy is the user's own: it is confirmed without the error icon, and the
// folder it had begun goes again.
TEST_F(WizardTest, ACancelledCopyIsReportedAsInformation)
{
    BoxRecorder boxes;
    QTimer::singleShot(0, [this] { FBackWin->SetCancelled(); });
    installTo(dest());
    ASSERT_EQ(boxes.FTexts.size(), 1);
    EXPECT_EQ(boxes.FTexts.first().toStdString(), "Installation aborted by user");
    EXPECT_EQ(boxes.FIcons.first(), QMessageBox::Information);
    EXPECT_FALSE(QFileInfo::exists(dest()));
}

// "Available for all users" is ticked, and can be, only where the shared menu folder can be
// written.
TEST_F(WizardTest, AllUsersIsOfferedOnlyWhereItCanBeDone)
{
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared folder writable" : "no shared folder");
        qputenv("XDG_DATA_DIRS", (temp() + (shared ? "/shared" : "/missing")).toUtf8());
        restart();
        FPopUp->GotoPage(TPopUp1::pgComplete);
        const auto* allUsers = FPopUp->findChild<QCheckBox*>("AllUsersCb");
        EXPECT_EQ(allUsers->isChecked(), shared);
        EXPECT_EQ(allUsers->isEnabled(), shared);
        EXPECT_EQ(FBackWin->AllUsers(), shared);
    }
}

TEST_F(WizardTest, InstallingFromTheKeyboardEndsWithShortcuts)
{
    FPopUp->GotoPage(TPopUp1::pgStart);
    FPopUp->NextBtn0Click(TPopUp1::pgBrowse);
    destinationEdit()->setText(dest());
    key(Qt::Key_Return);
    ASSERT_EQ(page(), "ConfirmPg");
    key(Qt::Key_Return);
    ASSERT_EQ(page(), "CompletePg");
    EXPECT_EQ(focused(), "FinishedBn");
    const QString installed = dest() + "/Vellora";
    EXPECT_TRUE(QFileInfo::exists(installed + "/vellora"));
    key(Qt::Key_Return);
    EXPECT_TRUE(FBackWin->Finished());
    FBackWin->close();
    EXPECT_TRUE(QString::fromUtf8(readFile(TShortcuts::DesktopFolder() + "/Vellora.desktop"))
                    .contains("Exec=\"" + installed + "/vellora\""));
    EXPECT_TRUE(readFile(installed + "/install.log").contains("Finished successfully"));
}

} // namespace
