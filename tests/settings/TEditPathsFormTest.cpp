/*
 * Tests the program-paths dialog, the folder picker and the main window's use of both. The
 * PathsDialog fixture puts a complete data directory in the temporary folder and points the user
 * directory at a missing one. A fresh dialog therefore opens on a broken user setting. open()
 * initialises the form with a prompt and shows it, and clickOk() presses OK and then lets queued
 * events run. The tests cover what the dialog proposes and how a failed check keeps it open with a
 * new title and prompt. They also cover what OK writes back into the settings and onto disk.
 */
#include "settings/TEditPathsForm.h"
#include "Mnemonics.h"
#include "SettingsFixture.h"
#include "WhenShown.h"
#include "core/EVelloraError.h"
#include "settings/TPickDirectory.h"
#include "shell/TOndrelMainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {
const QString cUserPrompt = "Your User directory could not be found.\r\nPlease choose the User "
                            "directory you wish to use.";
} // namespace

class PathsDialog : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The program folder is the temporary folder, which the Exe label and the picker's
        // fallback start both show.
        ini->FProgramPath = tmp.path();
        makeDataDir(path("Data"));
        // The user directory does not exist, so the dialog proposes the default user folder.
        ini->FUserDir = path("Missing User");
    }
    void open(const QString& prompt = cUserPrompt)
    {
        form.initialise(*ini, prompt);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void clickOk()
    {
        QTest::mouseClick(form.OKBtn, Qt::LeftButton);
        // Lets the work queued by the click finish before the test checks the dialog.
        QApplication::processEvents();
    }

    TEditPathsForm form;
};

TEST_F(PathsDialog, OpensOnTheDirectoriesThatCheckOutAndTheDefaultUserFolder)
{
    // The saved user directories fill the user box's list, but the text shown is the default
    // folder.
    ini->FSaveUserDirs = {"/old/user", "/older/user"};
    open();
    EXPECT_EQ(form.windowTitle(), "Vellora program paths");
    EXPECT_EQ(form.DataCb->currentText(), path("Data"));
    // The default user folder lies under the private XDG data folder set up by SettingsTest.
    EXPECT_EQ(form.UserCb->currentText(), xdg.data() + "/Vellora/User");
    // Only the two saved entries are listed; the proposed default is not added to them.
    EXPECT_EQ(form.UserCb->count(), 2);
    EXPECT_EQ(form.UserCb->itemText(0), "/old/user");
    EXPECT_EQ(form.DataCb->itemText(0), path("Data"));
    EXPECT_EQ(form.PromptLabel->text(), "Your User directory could not be found.\nPlease choose "
                                        "the User directory you wish to use.");
    EXPECT_EQ(form.ExeLabel->text(), tmp.path());
    EXPECT_TRUE(form.DataMemo->text().startsWith("The Data directory is where the Vellora "
                                                 "database files are located."));
    EXPECT_TRUE(form.UserMemo->text().contains("\nEach client machine"));
    EXPECT_TRUE(form.ExeMemo->text().startsWith("The Exe directory"));
    EXPECT_TRUE(form.OKBtn->isDefault());
    // Every button carries a mnemonic.
    EXPECT_EQ(ButtonsWithoutMnemonic(&form), QStringList());
    EXPECT_TRUE(form.DataCb->isEnabled() && form.SetUserBn->isEnabled());
    for (const char* name :
         {"Label4", "Label1", "Label2", "Label3", "SetDataBn", "CancelBn", "Button2", "UserMemo"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    // Only the dialog's copy was checked and changed.
    EXPECT_TRUE(ini->FDataDir.isEmpty());
    // The proposed user folder is not created until OK.
    EXPECT_FALSE(QFileInfo::exists(xdg.data() + "/Vellora/User"));
}

// A rejected data directory is replaced by the data directory of the program's layout when
// that one checks out, so that OK repairs the set-up at once; otherwise by the program folder.
TEST_F(PathsDialog, RejectedDataDirectoryIsReplacedByOneThatChecksOut)
{
    // Each row gives the program folder, where the layout's data directory is made (or null), and
    // the directory the dialog must propose, relative to a fresh root.
    const struct
    {
        const char* program;
        const char* data; // where the layout's data directory is made; null: nowhere
        const char* proposed;
    } cases[] = {{"", "Data", "Data"},
                 {"bin", "share/vellora/Data", "share/vellora/Data"},
                 {"bin", "bin/Data", "bin/Data"},
                 {"bin", nullptr, "bin/"}};
    QDir(path("Data")).removeRecursively();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.data ? c.data : "no data"));
        QTemporaryDir root;
        const auto at = [&root](const QString& name) {
            return QDir::cleanPath(root.path() + "/" + name);
        };
        QDir().mkpath(at(c.program));
        if (c.data)
            makeDataDir(at(c.data));
        TIniFiler settings;
        settings.initialise(&link);
        settings.FProgramPath = at(c.program);
        // Lacks HairData, so the stored data directory fails its check and must be replaced.
        settings.FDataDir = makeDataDir(at("Bad"), "HairData");
        settings.FUserDir = makeUserDir(at("User"));
        TEditPathsForm dialog;
        dialog.initialise(settings, "prompt");
        // cleanPath drops a trailing separator, so it is added back when the row expects one, e.g.
        // root/bin/ for the last row.
        const QString proposed = at(c.proposed) + (QString(c.proposed).endsWith('/') ? "/" : "");
        EXPECT_EQ(dialog.DataCb->currentText(), proposed);
        // With no data directory to find, OK would fail, so only the proposal is checked.
        if (!c.data)
            continue;
        dialog.show();
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // OK accepts at once and stores the proposed layout directory.
        EXPECT_EQ(settings.FDataDir, at(c.data));
    }
}

TEST_F(PathsDialog, FailingDataDirectoryKeepsTheDialogOpenUntilCancelled)
{
    open();
    // The trailing separator is dropped before the check, as the box text and the message show.
    form.DataCb->setEditText("/no/such/data/");
    clickOk();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Set the Reference Data directory");
    EXPECT_EQ(form.PromptLabel->text(), "The Vellora Data directory is not valid.\nCannot find "
                                        "the sub directory or file "
                                        "'/no/such/data/Hierarchy'.  ");
    EXPECT_EQ(form.DataCb->currentText(), "/no/such/data");
    EXPECT_EQ(form.DataCb->lineEdit()->selectedText(), "/no/such/data");
    // FCanClose stays false after the failed check.
    EXPECT_FALSE(form.FCanClose);

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()); // a check has just failed
    // Cancel still closes, rejected, and leaves both stored directories as they were.
    QTest::mouseClick(form.CancelBn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(ini->FDataDir.isEmpty());
    EXPECT_EQ(ini->FUserDir, path("Missing User"));
}

// Enter in a directory box, where the dialog puts the keyboard, acts as OK: the same checks,
// then the dialog closes; it does not complete the text from the list. With the box's list
// open, Enter picks the entry instead.
TEST_F(PathsDialog, EnterInADirectoryBoxActsAsOk)
{
    ini->FSaveUserDirs = {path("Listed User")};
    // Each row gives the box that takes Enter, the data folder typed, whether the list is open,
    // and the expected closing, title and user text.
    const struct
    {
        const char* box;
        const char* data;
        bool listOpen;
        bool closes;
        const char* title;
        const char* user;
    } cases[] = {
        {"DataCb", "Data", false, true, "Vellora program paths", "Typed User"},
        {"UserCb", "Data", false, true, "Vellora program paths", "Typed User"},
        {"UserCb", "Missing Data", false, false, "Set the Reference Data directory", "Typed User"},
        {"UserCb", "Data", true, false, "Vellora program paths", "Listed User"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.data);
        // Reset for each row, because a row that closes writes "Typed User" into the settings.
        ini->FUserDir = path("Missing User");
        TEditPathsForm dialog;
        dialog.initialise(*ini, cUserPrompt);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.DataCb->setEditText(path(c.data));
        dialog.UserCb->setEditText(path("Typed User"));
        // As the dialog opens: the keyboard in the box, its text selected, a list below it.
        auto* box = dialog.findChild<QComboBox*>(c.box);
        box->setFocus();
        box->lineEdit()->selectAll();
        if (c.listOpen) {
            // With the list open, Down then Return picks the listed entry and the dialog stays
            // open.
            box->showPopup();
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.UserCb->currentText(), path(c.user));
        // The typed user directory reaches the settings exactly when the dialog closes.
        EXPECT_EQ(ini->FUserDir == path("Typed User"), c.closes);
        if (c.closes) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST_F(PathsDialog, UnusableUserDirectoryNamesTheProblem)
{
    open();
    // A relative path fails the user check, and the prompt names both the path and why it failed.
    form.UserCb->setEditText("relative/User");
    clickOk();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Set your User directory");
    EXPECT_EQ(form.PromptLabel->text(),
              "Unable to create your user directory relative/User\nERROR: The directory "
              "relative/User is invalid or cannot be accessed for writing.");
    EXPECT_EQ(form.UserCb->lineEdit()->selectedText(), "relative/User");
}

TEST_F(PathsDialog, OkCreatesTheUserDirectoryAndHandsTheChoiceBack)
{
    open();
    // Surrounding spaces and a trailing separator are removed before the path is checked and
    // stored.
    form.DataCb->setEditText(" " + path("Data") + "/ ");
    // A non-ASCII name must survive the check, the folder creation and the ini file.
    form.UserCb->setEditText(path("New Usér") + "/");
    clickOk();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ini->FDataDir, path("Data"));
    EXPECT_EQ(ini->FUserDir, path("New Usér"));
    EXPECT_EQ(ini->FSaveUserDirs.first(), path("New Usér"));
    // OK creates the user directory with these sub-directories and a user profile file.
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
        EXPECT_TRUE(QFileInfo(path("New Usér/") + sub).isDir()) << sub;
    EXPECT_TRUE(QFileInfo(path("New Usér/userprofile.ini")).isFile());
    // The ini file at GetIniFilePath now records the new user directory.
    EXPECT_EQ(TIniFiler::ReadIniFile(TIniFiler::GetIniFilePath()), path("New Usér"));
}

TEST_F(PathsDialog, WithoutRightsToTheMachineFileTheDirectoriesCannotBeChanged)
{
    // Without write access to the machine file, the boxes and browse buttons are disabled but OK
    // still works.
    ini->FWriteToWindows = false;
    open();
    for (QWidget* w :
         {static_cast<QWidget*>(form.DataCb), static_cast<QWidget*>(form.UserCb),
          static_cast<QWidget*>(form.SetDataBn), static_cast<QWidget*>(form.SetUserBn)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form.OKBtn->isEnabled());
}

TEST_F(PathsDialog, BrowseStartsAtTheBoxAndPutsTheChosenFolderInIt)
{
    QDir().mkpath(path("Chosen"));
    // The user directory exists, so the picker opens on it.
    ini->FUserDir = makeUserDir(path("User"));
    open();
    QString startedAt;
    whenShown<TPickDirectory>([&](TPickDirectory* picker) {
        startedAt = picker->Edit1->text();
        picker->Edit1->setText(path("Chosen"));
        QTest::mouseClick(picker->OkBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.SetUserBn, Qt::LeftButton);
    EXPECT_EQ(startedAt, path("User"));
    EXPECT_EQ(form.UserCb->currentText(), path("Chosen"));

    // A box whose folder cannot be shown starts the picker at the program's folder.
    form.DataCb->setEditText("/no/such/folder;" + path("Data"));
    whenShown<TPickDirectory>([&](TPickDirectory* picker) {
        startedAt = picker->Edit1->text();
        QTest::mouseClick(picker->CancelBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.SetDataBn, Qt::LeftButton);
    EXPECT_EQ(startedAt, tmp.path());
    // Cancelling the picker leaves the box text as it was.
    EXPECT_EQ(form.DataCb->currentText(), "/no/such/folder;" + path("Data"));
}

TEST_F(SettingsTest, FolderPickerShowsTypedFoldersAndRefusesOthers)
{
    QDir().mkpath(path("a/b"));
    TPickDirectory picker;
    EXPECT_EQ(picker.windowTitle(), "Select Vellora directories");
    // SetDirectory throws EVelloraError for a missing folder and for an empty text.
    EXPECT_THROW(picker.SetDirectory(path("missing")), EVelloraError);
    EXPECT_THROW(picker.SetDirectory(""), EVelloraError);
    picker.SetDirectory(path("a"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.Edit1->text(), path("a"));
    EXPECT_GT(picker.DriveComboBox1->count(), 0);

    // Enter moves the tree to the typed folder without closing the picker.
    picker.Edit1->setText(path("a/b/"));
    picker.Edit1->setFocus();
    QTest::keyClick(picker.Edit1, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.Edit1->text(), path("a/b"));

    // OK with a missing folder keeps the picker open.
    picker.Edit1->setText(path("a/missing"));
    QTest::mouseClick(picker.OkBtn, Qt::LeftButton);
    EXPECT_TRUE(picker.isVisible());

    picker.Edit1->setText(path("a"));
    QTest::mouseClick(picker.OkBtn, Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Directory(), path("a"));
}

TEST_F(SettingsTest, MainWindowShowsThePathsDialogOnTheAskedDirectory)
{
    // A real main window handles EditDirectories, so the dialog it opens can be inspected through
    // whenShown.
    TOndrelMainForm mainForm;
    TIniFiler settings;
    settings.initialise(&mainForm);
    settings.FProgramPath = tmp.path();
    makeDataDir(path("Data"));
    const struct
    {
        int which;
        const char* caption;
        const char* focused;
        bool ok;
    } cases[] = {{1, "Set the Reference Data directory", "DataCb", false},
                 {0, "Set your User directory", "UserCb", true}};
    for (const auto& c : cases) {
        QString caption;
        QString focused;
        whenShown<TEditPathsForm>([&](TEditPathsForm* form) {
            caption = form->windowTitle();
            QWidget* focus = form->focusWidget();
            // Focus sits in the combo box's line edit, so the parents are walked up to the combo
            // box to read its name.
            while (focus && !qobject_cast<QComboBox*>(focus))
                focus = focus->parentWidget();
            focused = focus ? focus->objectName() : QString();
            QTest::mouseClick(c.ok ? form->OKBtn : form->CancelBn, Qt::LeftButton);
        });
        // EditDirectories returns whether the dialog was accepted.
        EXPECT_EQ(mainForm.EditDirectories(settings, c.which, "prompt"), c.ok);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(focused, c.focused);
    }
    // Accepting the user dialog stored the default user folder and created it with its SpecList
    // sub-directory.
    EXPECT_EQ(settings.FUserDir, xdg.data() + "/Vellora/User");
    EXPECT_TRUE(QFileInfo(settings.FUserDir + "/SpecList").isDir());
}

TEST_F(SettingsTest, MainWindowReportsItsPlacementOnlyOncePlaced)
{
    TOndrelMainForm mainForm;
    TWindowPlacement placement;
    // Nothing can be read before a placement has been restored.
    EXPECT_FALSE(mainForm.ReadPlacement(placement));
    // state 0, width 640, height 480 and a split position of 180, as the checks below read them
    // back.
    mainForm.RestorePlacement({0, 10, 20, 640, 480, 180});
    mainForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainForm));
    ASSERT_TRUE(mainForm.ReadPlacement(placement));
    EXPECT_EQ(placement.state, 0);
    EXPECT_EQ(placement.w, 640);
    EXPECT_EQ(placement.h, 480);
    EXPECT_EQ(placement.mainSplitPos, 180);
    mainForm.resize(900, 600);
    QApplication::processEvents();
    ASSERT_TRUE(mainForm.ReadPlacement(placement));
    // Widening the window to 900 keeps the split position at 180.
    EXPECT_EQ(placement.mainSplitPos, 180); // the right panel takes the extra width
}
