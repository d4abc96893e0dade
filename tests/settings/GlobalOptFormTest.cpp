/*
 * Tests the global options dialog against a live settings object. Each test opens a fresh dialog
 * with Open() and works its controls with simulated mouse and key events. It then closes the
 * dialog with OK, Enter, Escape or a mnemonic and checks the codes from RetrieveStatus() and the
 * fields of FIniFiler. SetUp snapshots the settings into FBefore after services start, so
 * Changed() reports only what the dialog wrote. Parameterised suites cover desktop-page edits, the
 * path checks run on OK, and the browse buttons. Separate tests cover the group page, focus order,
 * mnemonics and the help topic chosen per page.
 */
#include "../treesrc/GroupsFixture.h"
#include "HelpTopics.h"
#include "SettingsFixture.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "platform/THelpViewer.h"
#include "settings/TGlobalOptForm.h"
#include "settings/TPathsPanel.h"
#include "settings/TPickDirectory.h"
#include "treesrc/TSelectSppForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace {

// A check box or radio button reacts to a click on its indicator.
void click(QAbstractButton* button)
{
    // Clicks 8 pixels in from the left edge and half way down, where the indicator sits, instead
    // of at the widget's centre as QTest does by default.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Tab indices of PrefPgCtrl in order. Tests compare both currentIndex() and the stored FPrefPage
// against them.
enum
{
    cDesktopPage,
    cGroupsPage,
    cPathsPage
};

// Adds to GroupsFixture a settings snapshot, the dialog under test and helpers to open it, press
// OK and diff the settings.
class GlobalOptions : public GroupsFixture
{
protected:
    void SetUp() override
    {
        GroupsFixture::SetUp();
        // The program path is the temporary folder, so "%1" in the path and browse rows also names
        // the program folder (see data_missing_starts_at_program).
        FIniFiler.FProgramPath = FTemp.path();
        WriteGroup("Other", IdsText({5}));
        StartServices();
        // Taken last, after services start, so that Changed() is empty unless the dialog stored
        // something.
        FBefore.assign(&FIniFiler);
    }
    void TearDown() override
    {
        // The form was given pointers to FMainForm, FIniFiler and FTree, so it is deleted before
        // the base fixture tears them down.
        delete FForm;
        GroupsFixture::TearDown();
    }

    TGlobalOptForm& Open()
    {
        // Open may be called twice in one test. The earlier dialog is deleted, and the new one
        // reads the settings afresh, which is how the remembered page is checked.
        delete FForm;
        FForm = new TGlobalOptForm(nullptr);
        FForm->Initialise(&FMainForm, &FIniFiler, &FTree);
        FForm->show();
        // Mnemonics, F1 and Escape are sent as key clicks, so the dialog must be the active window
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm));
        return *FForm;
    }

    // Clicks the widget's centre, which suits push buttons. The free click() above targets
    // indicators.
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Presses OK; true when the dialog closed accepting.
    bool Ok()
    {
        Click(FForm->OkBn);
        // Both conditions are needed: a path check that fails keeps the dialog visible, so Ok()
        // then returns false.
        return !FForm->isVisible() && FForm->result() == QDialog::Accepted;
    }

    // What changed in the settings in use since the test began.
    TByteSet Changed() const
    {
        // The current settings are copied into a fresh TIniFiler and compared with FBefore. Equals
        // returns the codes that differ, e.g. {cOptAutoSave} when only the remembered page moved.
        TIniFiler now;
        now.assign(&FIniFiler);
        return now.Equals(FBefore);
    }

    // Creates a complete data directory under the temporary folder and returns its path.
    QString NewDataDir(const QString& name) const { return makeDataDir(FTemp.path() + "/" + name); }

    TIniFiler FBefore;
    TGlobalOptForm* FForm = nullptr;
};

TEST_F(GlobalOptions, OkWithoutChangesGivesNoCodesButRemembersThePage)
{
    TGlobalOptForm& form = Open();
    EXPECT_EQ(form.windowTitle(), "Global Options");
    EXPECT_EQ(form.PrefPgCtrl->currentIndex(), cDesktopPage);
    // Only the page is changed before OK, so no display code is expected, yet the page must still
    // be stored.
    form.PrefPgCtrl->setCurrentIndex(cPathsPage);
    ASSERT_TRUE(Ok());
    EXPECT_TRUE(form.RetrieveStatus().isEmpty());
    EXPECT_EQ(FIniFiler.FPrefPage, cPathsPage);
    EXPECT_EQ(Changed(), TByteSet({cOptAutoSave})) << "only the page differs";
    // A new dialog opens on the page stored by the previous OK.
    EXPECT_EQ(Open().PrefPgCtrl->currentIndex(), cPathsPage);

    // With only three pages (0 to 2), a stored page of 7 is out of range and the dialog falls back
    // to the desktop page.
    FIniFiler.FPrefPage = 7;
    EXPECT_EQ(Open().PrefPgCtrl->currentIndex(), cDesktopPage);
}

TEST_F(GlobalOptions, TheDesktopPageShowsTheSettings)
{
    // Non-default values are set before opening, so each control's starting state shows it was
    // read from the settings.
    FIniFiler.FTabPos = 1;
    FIniFiler.FComName = 1;
    FIniFiler.FLevelTypeSet.exclude(ltFamily);
    FIniFiler.FStdFont = QFont("DejaVu Serif", 13);
    FIniFiler.FMismatches = 2;
    TGlobalOptForm& form = Open();
    EXPECT_EQ(form.MismatchSe->value(), 2);
    EXPECT_TRUE(form.TabBotRb->isChecked());
    EXPECT_FALSE(form.TabTopRb->isChecked());
    // FComName of 1 checks the second button of SpNameButtons, and the group page's list already
    // uses common names (last check).
    EXPECT_TRUE(form.SpNameButtons->button(1)->isChecked());
    EXPECT_TRUE(form.OrderCb->isChecked());
    EXPECT_FALSE(form.FamilyCb->isChecked());
    EXPECT_EQ(form.StdFontLbl->font().family(), "DejaVu Serif");
    EXPECT_EQ(form.StdFontLbl->font().pointSize(), 13);
    EXPECT_EQ(form.FSelectSppForm->SrcList->item(0)->text(), "Common 1");
}

TEST_F(GlobalOptions, CommonNamesShowInTheGroupPageAtOnce)
{
    TGlobalOptForm& form = Open();
    ASSERT_EQ(form.FSelectSppForm->SrcList->item(0)->text(), "Species 1");
    // Located by object name and clicked on its indicator. The group page's lists relabel before
    // OK.
    click(form.findChild<QRadioButton*>("CommonRb"));
    EXPECT_EQ(form.FSelectSppForm->SrcList->item(0)->text(), "Common 1");
    EXPECT_EQ(form.FSelectSppForm->DstList->item(4)->text(), "Common 5");
    EXPECT_EQ(FIniFiler.FComName, 0) << "the settings in use wait for OK";
    ASSERT_TRUE(Ok());
    // OK reports a tree update together with the common-name code, and only then is FComName
    // stored.
    EXPECT_EQ(form.RetrieveStatus(), TByteSet({cUpdateTree, cOptComName}));
    EXPECT_EQ(FIniFiler.FComName, 1);
}

// One row of the desktop suite: the action on the open dialog, the codes expected from
// RetrieveStatus after OK, and a check on the stored settings.
struct DesktopChange
{
    // Becomes the case's test name through the naming lambda of the instantiation.
    const char* name;
    std::function<void(TGlobalOptForm&)> act;
    TByteSet codes;
    std::function<bool(const TIniFiler&)> stored;
};

class DesktopChanges : public GlobalOptions, public ::testing::WithParamInterface<DesktopChange>
{
};

// Every row follows the same path: open, act, press OK, then compare the codes and the stored
// settings.
TEST_P(DesktopChanges, GiveTheirCodesAndReachTheSettings)
{
    TGlobalOptForm& form = Open();
    GetParam().act(form);
    ASSERT_TRUE(Ok());
    EXPECT_EQ(form.RetrieveStatus(), GetParam().codes);
    EXPECT_TRUE(GetParam().stored(FIniFiler));
}

// The empty first argument gives the suite no prefix, and the last lambda names each case after
// its row.
INSTANTIATE_TEST_SUITE_P(
    , DesktopChanges,
    ::testing::Values(
        DesktopChange{"hide_orders",
                      [](TGlobalOptForm& f) { click(f.OrderCb); },
                      {cUpdateTree, cOptLevelSet},
                      [](const TIniFiler& s) {
                          // Hiding orders must not touch families: the two boxes map to separate
                          // members of FLevelTypeSet.
                          return !s.FLevelTypeSet.contains(ltOrder) &&
                                 s.FLevelTypeSet.contains(ltFamily);
                      }},
        DesktopChange{"hide_families",
                      [](TGlobalOptForm& f) { click(f.FamilyCb); },
                      {cUpdateTree, cOptLevelSet},
                      [](const TIniFiler& s) { return !s.FLevelTypeSet.contains(ltFamily); }},
        DesktopChange{"hide_and_show_again",
                      [](TGlobalOptForm& f) {
                          // Two clicks leave the box as it started, and the row expects no codes,
                          // so the codes depend on the final values rather than on the clicks.
                          click(f.OrderCb);
                          click(f.OrderCb);
                      },
                      {},
                      [](const TIniFiler& s) { return s.FLevelTypeSet.contains(ltOrder); }},
        DesktopChange{"allow_one_mismatch",
                      [](TGlobalOptForm& f) {
                          // The key must reach the spin box itself. One step up from the starting
                          // value leaves a stored FMismatches of 1.
                          f.MismatchSe->setFocus();
                          QTest::keyClick(f.MismatchSe, Qt::Key_Up);
                      },
                      {cUpdateTree, cOptExactMatch},
                      [](const TIniFiler& s) { return s.FMismatches == 1; }},
        DesktopChange{"mismatches_typed_past_the_limit",
                      [](TGlobalOptForm& f) {
                          // Ctrl+A selects the text so the typing replaces it. Typing 4 is kept,
                          // but the keystroke that would make 42 is refused, leaving 4 stored.
                          f.MismatchSe->setFocus();
                          QTest::keyClick(f.MismatchSe, Qt::Key_A, Qt::ControlModifier);
                          QTest::keyClicks(f.MismatchSe, "42");
                      },
                      {cUpdateTree, cOptExactMatch},
                      [](const TIniFiler& s) { return s.FMismatches == 4; }},
        DesktopChange{"tabs_at_the_bottom",
                      [](TGlobalOptForm& f) { click(f.TabBotRb); },
                      {cUpdateDesk, cOptTabPos},
                      [](const TIniFiler& s) { return s.FTabPos == 1; }},
        DesktopChange{"font",
                      [](TGlobalOptForm& f) {
                          // The handler is registered before the click that opens the font dialog.
                          // It picks a font and accepts.
                          whenShown<QFontDialog>([](QFontDialog* dialog) {
                              dialog->setCurrentFont(QFont("DejaVu Serif", 14));
                              dialog->accept();
                          });
                          click(f.StdFontBn);
                          // The label shows the new font at once, before OK stores it.
                          EXPECT_EQ(f.StdFontLbl->font().family(), "DejaVu Serif");
                      },
                      {cUpdateDesk, cOptStdFont},
                      [](const TIniFiler& s) {
                          return s.FStdFont.family() == "DejaVu Serif" &&
                                 s.FStdFont.pointSize() == 14;
                      }},
        DesktopChange{"font_dialog_cancelled",
                      [](TGlobalOptForm& f) {
                          // Rejecting the font dialog must leave the label and the stored font as
                          // they were, so no codes are reported.
                          whenShown<QFontDialog>([](QFontDialog* dialog) {
                              dialog->setCurrentFont(QFont("DejaVu Serif", 14));
                              dialog->reject();
                          });
                          click(f.StdFontBn);
                      },
                      {},
                      [](const TIniFiler& s) { return s.FStdFont.family() == "Arial"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the path suite: the texts typed into the two boxes, whether OK closes the dialog, the
// codes expected when it does, and the start of the prompt when it does not.
struct PathCase
{
    const char* name;
    const char* data; // typed texts; "%1" is the fixture's folder
    const char* user;
    bool accepted;
    TByteSet codes;
    const char* prompt; // on refusal, the start of the prompt
};

class Paths : public GlobalOptions, public ::testing::WithParamInterface<PathCase>
{
};

// A trailing separator is dropped; a directory that fails its check keeps the dialog open on
// the "Paths" page with the check's message and the box's text selected.
TEST_P(Paths, AreCheckedOnOk)
{
    const PathCase& c = GetParam();
    // Gives data_with_separator a second valid data directory to switch to.
    NewDataDir("Data2");
    TGlobalOptForm& form = Open();
    form.PrefPgCtrl->setCurrentIndex(cDesktopPage);
    // "%1" is replaced by the temporary folder, so rows stay independent of where it lies.
    const QString data = QString(c.data).arg(FTemp.path());
    const QString user = QString(c.user).arg(FTemp.path());
    form.FPaths->DataCb->setEditText(data);
    form.FPaths->UserCb->setEditText(user);
    EXPECT_EQ(Ok(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(form.RetrieveStatus(), c.codes);
        // The stored data directory matches the box as TPathsPanel::PathOf reads it, with the
        // trailing separator removed.
        EXPECT_EQ(FIniFiler.FDataDir, TPathsPanel::PathOf(form.FPaths->DataCb));
        EXPECT_FALSE(FIniFiler.FDataDir.endsWith('/'));
        EXPECT_FALSE(FIniFiler.FUserDir.endsWith('/'));
        // When a change is reported, the new data directory heads the list of saved data
        // directories.
        if (!c.codes.isEmpty()) {
            EXPECT_EQ(FIniFiler.FSaveDataDirs.value(0), FIniFiler.FDataDir);
        }
        return;
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.PrefPgCtrl->currentWidget(), form.PathsTab);
    EXPECT_TRUE(form.FPaths->PromptLabel->text().startsWith(c.prompt))
        << form.FPaths->PromptLabel->text().toStdString();
    // A prompt that mentions "Data" points at the data box. Any other row, including
    // both_bad_user_last, expects the keyboard in the user box.
    QComboBox* box = QString(c.prompt).contains("Data") ? form.FPaths->DataCb : form.FPaths->UserCb;
    EXPECT_TRUE(box->hasFocus());
    // The whole text of the refused box is selected, so the next typing replaces it.
    EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText());
    // A refused OK stores nothing at all.
    EXPECT_TRUE(Changed().isEmpty());
}

// same_data_with_separator types the current directories with a trailing separator, which gives no
// codes. both_bad_user_last puts a colon in the user path under a valid data tree.
INSTANTIATE_TEST_SUITE_P(
    , Paths,
    ::testing::Values(
        PathCase{
            "data_with_separator", "%1/Data2/", "%1/User", true, {cUpdatePaths, cOptDataDir}, ""},
        PathCase{"same_data_with_separator", "%1/Data/", "%1/User/", true, {}, ""},
        PathCase{
            "new_user_directory", "%1/Data", "%1/NewUser/", true, {cUpdatePaths, cOptUserDir}, ""},
        PathCase{"missing_data",
                 "%1/Nowhere",
                 "%1/User",
                 false,
                 {},
                 "The Vellora Data directory is not valid."},
        PathCase{"both_bad_user_last", "%1/Nowhere", "%1/Data2/HairData/x:y", false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the browse suite: which box, its text before browsing, the folder the picker must
// open on, and the box text afterwards.
struct BrowseCase
{
    const char* name;
    bool data;
    const char* before; // "%1": the fixture's folder
    const char* start;  // where the picker opens
    const char* after;
};

class Browsing : public GlobalOptions, public ::testing::WithParamInterface<BrowseCase>
{
};

TEST_P(Browsing, FollowsTheListRule)
{
    const BrowseCase& c = GetParam();
    // The picker always returns this complete data directory, so only the box's handling of the
    // choice varies between rows.
    const QString chosen = NewDataDir("Chosen");
    QDir().mkpath(FTemp.path() + "/Start");
    TGlobalOptForm& form = Open();
    QComboBox* box = c.data ? form.FPaths->DataCb : form.FPaths->UserCb;
    box->setEditText(QString(c.before).arg(FTemp.path()));
    QString caption;
    QString start;
    // Records the picker's caption and start folder, then chooses the prepared folder and presses
    // OK.
    whenShown<TPickDirectory>([&](TPickDirectory* picker) {
        caption = picker->windowTitle();
        start = picker->Edit1->text();
        picker->SetDirectory(chosen);
        QTest::mouseClick(picker->OkBtn, Qt::LeftButton);
    });
    Click(c.data ? form.FPaths->SetDataBn : form.FPaths->SetUserBn);
    EXPECT_EQ(caption, c.data ? "Set Vellora Data directory" : "Set Vellora User directory");
    EXPECT_EQ(start, QString(c.start).arg(FTemp.path()));
    EXPECT_EQ(box->currentText(), QString(c.after).arg(FTemp.path()));
}

// In the data box a trailing ";" makes the choice append to the list; otherwise it replaces the
// text. A list opens the picker at its first entry, and a missing folder opens it at the program
// folder. The user box always replaces.
INSTANTIATE_TEST_SUITE_P(
    , Browsing,
    ::testing::Values(
        BrowseCase{"data_list_grows", true, "%1/Start;", "%1/Start", "%1/Start;%1/Chosen"},
        BrowseCase{"data_replaced", true, "%1/Start", "%1/Start", "%1/Chosen"},
        BrowseCase{"data_list_starts_at_first", true, "%1/Start;%1/Data", "%1/Start", "%1/Chosen"},
        BrowseCase{"data_missing_starts_at_program", true, "%1/Nowhere", "%1", "%1/Chosen"},
        BrowseCase{"user_replaced_even_after_list_mark", false, "%1/Start;", "%1/Start",
                   "%1/Chosen"}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes in the group page reach the settings only on OK; unsaved moves are saved first.
TEST_F(GlobalOptions, TheGroupPageHandsItsGroupOverOnOk)
{
    WriteGroup("mine", IdsText({2}));
    TGlobalOptForm& form = Open();
    TSelectSppForm* groups = form.FSelectSppForm;
    const int index = groups->SpecListCB->findText("mine");
    groups->SpecListCB->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which is the signal sent when a user picks an
    // entry, so it is emitted here to load the group.
    emit groups->SpecListCB->activated(index);
    GroupsFixture::SelectTexts(groups->SrcList, {"Species 3"});
    Click(groups->IncludeBtn);
    ASSERT_TRUE(Ok());
    // Before OK the include is saved into the group file, which now lists species 2 and 3.
    EXPECT_EQ(GroupFile("mine"), IdsText({2, 3}));
    EXPECT_TRUE(form.RetrieveStatus().contains(cOptSelectSpp));
    EXPECT_TRUE(form.RetrieveStatus().contains(cUpdateTree));
    EXPECT_EQ(FIniFiler.FSpecFile, "mine");
    EXPECT_EQ(FIniFiler.FSpecIds.Count(), 2);
}

TEST_F(GlobalOptions, CancelLeavesTheGroupFileAndTheSettings)
{
    WriteGroup("mine", IdsText({2}), true);
    // Taken again after the group is written, so that Changed() compares against the settings with
    // it in place.
    FBefore.assign(&FIniFiler);
    TGlobalOptForm& form = Open();
    form.PrefPgCtrl->setCurrentIndex(cGroupsPage);
    GroupsFixture::SelectTexts(form.FSelectSppForm->SrcList, {"Species 3"});
    Click(form.FSelectSppForm->IncludeBtn);
    // Edits on both pages are pending when Escape is pressed.
    click(form.OrderCb);
    // Escape from inside the group list closes the whole dialog as rejected.
    QTest::keyClick(form.FSelectSppForm->SrcList, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The included species never reaches the group file, and the settings are unchanged.
    EXPECT_EQ(GroupFile("mine"), IdsText({2}));
    EXPECT_TRUE(Changed().isEmpty());
}

// A group whose file holds a line the user wrote that lists no species can become the current
// group: the line is passed over, and the file stays as the user wrote it.
TEST_F(GlobalOptions, AGroupWithALineOfTheUsersOwnCanBeChosenAndKeepsIt)
{
    WriteGroup("Noted", "2\r\nwombat\r\n");
    TGlobalOptForm& form = Open();
    TSelectSppForm* groups = form.FSelectSppForm;
    const int index = groups->SpecListCB->findText("Noted");
    groups->SpecListCB->setCurrentIndex(index);
    emit groups->SpecListCB->activated(index);
    ASSERT_TRUE(Ok());
    EXPECT_EQ(FIniFiler.FSpecFile, "Noted");
    // Of the two lines only the id 2 counts, so one species is selected.
    EXPECT_EQ(FIniFiler.FSpecIds.Count(), 1);
    // OK leaves the file byte for byte as written, including the line that lists no species.
    EXPECT_EQ(GroupFile("Noted"), QByteArray("2\r\nwombat\r\n"));
}

// The focus chain of each page, from the page tabs to the last button.
TEST_F(GlobalOptions, TabReachesEveryControlOfEachPageInOrder)
{
    // On every page the focus chain ends with these three buttons.
    const QStringList buttons = {"HelpBtn", "OkBn", "CancelBn"};
    const struct
    {
        int page;
        QStringList controls;
    } pages[] = {
        {cDesktopPage, {"OrderCb", "FamilyCb", "LatinRb", "StdFontBn", "TabTopRb", "MismatchSe"}},
        {cGroupsPage, {"SpecListCB", "NewBn", "SrcList", "DstList"}},
        {cPathsPage, {"DataCb", "SetDataBn", "UserCb", "SetUserBn"}},
    };
    TGlobalOptForm& form = Open();
    for (const auto& p : pages) {
        form.PrefPgCtrl->setCurrentIndex(p.page);
        // Each chain starts from the tab bar, which is found as the QTabWidget's child.
        form.PrefPgCtrl->findChild<QTabBar*>()->setFocus();
        QStringList order;
        // One Tab for each control of the page and each button. For the desktop page that is 6
        // plus 3 presses.
        for (int i = 0; i < p.controls.size() + buttons.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A focused widget without a name, such as the line edit inside an editable combo box,
            // is reported by its parent's name.
            order << (focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                                    : focus->objectName());
        }
        EXPECT_EQ(order.join(","), (p.controls + buttons).join(",")) << p.page;
    }
}

TEST_F(GlobalOptions, EnterInABoxIsOk)
{
    TGlobalOptForm& form = Open();
    form.PrefPgCtrl->setCurrentIndex(cPathsPage);
    // The Data box's line edit takes the Return directly, as when a user types a path.
    form.FPaths->DataCb->lineEdit()->setFocus();
    QTest::keyClick(form.FPaths->DataCb->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Accepting by Enter still stores the page shown.
    EXPECT_EQ(FIniFiler.FPrefPage, cPathsPage);
}

// Alt with the underlined letter works the control of the page shown.
TEST_F(GlobalOptions, MnemonicsWorkTheControlsOfThePageShown)
{
    TGlobalOptForm& form = Open();
    const struct
    {
        Qt::Key key;
        std::function<bool()> done;
    } cases[] = {
        {Qt::Key_R, [&form] { return !form.OrderCb->isChecked(); }},
        {Qt::Key_F, [&form] { return !form.FamilyCb->isChecked(); }},
        {Qt::Key_M, [&form] { return form.SpNameButtons->button(1)->isChecked(); }},
        {Qt::Key_B, [&form] { return form.TabBotRb->isChecked(); }},
        {Qt::Key_U, [&form] { return form.MismatchSe->hasFocus(); }},
        {Qt::Key_S, [&form] { return form.PrefPgCtrl->currentWidget() == form.SelectSppTab; }},
        {Qt::Key_A, [&form] { return form.FSelectSppForm->SrcList->hasFocus(); }},
        {Qt::Key_G, [&form] { return form.FSelectSppForm->SpecListCB->hasFocus(); }},
        {Qt::Key_P, [&form] { return form.PrefPgCtrl->currentWidget() == form.PathsTab; }},
        {Qt::Key_D, [&form] { return form.PrefPgCtrl->currentWidget() == form.GeneralTab; }},
    };
    // The order matters. The desktop keys run while the desktop page is shown, S switches to the
    // groups page for A and G, P goes to the paths page, and D returns to the desktop page before
    // Alt+O.
    for (const auto& c : cases) {
        QTest::keyClick(&form, c.key, Qt::AltModifier);
        // A button pressed by its mnemonic clicks after a short animation.
        EXPECT_TRUE(QTest::qWaitFor(c.done, 2000)) << QKeySequence(c.key).toString().toStdString();
    }
    // The name choice made by Alt+M is still held by the dialog and not yet stored.
    EXPECT_EQ(FIniFiler.FComName, 0);
    QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.isVisible(); }, 2000));
    // Alt+O presses OK. The codes come from the order, family, name and tab-position changes;
    // focusing the mismatch box adds none.
    EXPECT_EQ(form.RetrieveStatus(),
              TByteSet({cUpdateTree, cOptLevelSet, cOptComName, cUpdateDesk, cOptTabPos}));
}

// F1 and Help open the help file at the page's topic: the groups page has its own.
TEST_F(GlobalOptions, HelpFollowsThePage)
{
    // Two anchors named by topic number, each followed by 150 paragraphs. This puts the second
    // topic far down the page, so the scroll position shows which anchor was opened.
    QByteArray html = "<html><body>";
    for (int topic : {cHelpGlobalDlg, cHelpSpeciesGroups}) {
        html += "<a name=\"" + QByteArray::number(topic) + "\">Topic</a>";
        for (int i = 0; i < 150; ++i)
            html += "<p>Line</p>";
    }
    const QString file = FTemp.path() + "/" + cHelpFile;
    writeFile(file, html + "</body></html>");
    TGlobalOptForm& form = Open();
    const struct
    {
        int page;
        int context;
    } pages[] = {{cGroupsPage, cHelpSpeciesGroups},
                 {cPathsPage, cHelpGlobalDlg},
                 {cDesktopPage, cHelpGlobalDlg}};
    QList<int> scrolls;
    for (const auto& p : pages) {
        form.PrefPgCtrl->setCurrentIndex(p.page);
        // The dialog's helpContext property follows the page shown.
        EXPECT_EQ(form.property("helpContext").toInt(), p.context);
        QTest::keyClick(form.PrefPgCtrl->currentWidget(), Qt::Key_F1);
        // Find returns the open viewer of that file, or null when F1 opened none.
        THelpViewer* viewer = THelpViewer::Find(file);
        ASSERT_NE(viewer, nullptr);
        scrolls << viewer->browser()->verticalScrollBar()->value();
        delete viewer;
    }
    // The groups page comes first in pages, so scrolls[0] is the offset of the second topic. It
    // must lie more than 100 steps below the first topic.
    EXPECT_GT(scrolls[0], scrolls[1] + 100) << "the groups topic lies far below the first";
    // The paths and desktop pages share a topic, so they scroll to the same place.
    EXPECT_EQ(scrolls[1], scrolls[2]);
}

// F1 in the Matching box opens the topic on allowing mismatches; elsewhere on the page, the
// page's topic.
TEST_F(GlobalOptions, F1OnTheMismatchesOpensTheirOwnTopic)
{
    QByteArray html = "<html><body>";
    // 150 * 8 spaces each become "<p>L</p>", giving 1200 paragraphs after each topic heading.
    for (int topic : std::initializer_list<int>{cHelpGlobalDlg, cHelpTolerance})
        html += "<a name=\"" + QByteArray::number(topic) + "\"></a><h1>Topic " +
                QByteArray::number(topic) + "</h1>" +
                QByteArray(150 * 8, ' ').replace(" ", "<p>L</p>");
    const QString file = FTemp.path() + "/" + cHelpFile;
    writeFile(file, html + "</body></html>");
    TGlobalOptForm& form = Open();
    form.PrefPgCtrl->setCurrentIndex(cDesktopPage);
    // F1 goes to the focused control, so the dialog must be the active window before focus is set.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& [control, topic] : {std::pair<QWidget*, int>{form.MismatchSe, cHelpTolerance},
                                         {form.OrderCb, cHelpGlobalDlg}}) {
        // The control with focus picks the topic: the mismatch box has its own topic, and any
        // other desktop control uses the page's.
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        THelpViewer* viewer = THelpViewer::Find(file);
        ASSERT_NE(viewer, nullptr);
        // The viewer must be exposed before TopicShown reads the heading it displays.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        EXPECT_EQ(TopicShown(viewer), QString("Topic %1").arg(topic));
        delete viewer;
    }
}

} // namespace
