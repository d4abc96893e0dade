/*
 * Drives the species-group editor and its name dialog against group files on disk. Each test
 * writes its groups through the fixture, opens the editor on the current group, clicks or types,
 * and then checks both the widgets and the bytes of the .ids files. Modal name dialogs are
 * answered by a NameDialogScript armed before the button that opens them, and error boxes are
 * collected by Errors. Parameterised suites cover refused names, overwrite answers, the hand-over
 * to the settings on OK, and damaged files.
 */
#include "../core/ReadOnlyDir.h"
#include "FileSizeLimit.h"
#include "GroupsFixture.h"
#include "Mnemonics.h"
#include "NameDialogScript.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "treesrc/TGroupNameForm.h"
#include "treesrc/TSelectSppForm.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The Latin names of all five species in id order; both lists show them this way when a group
// holds every species.
const QStringList cAllLatin = {"Species 1", "Species 2", "Species 3", "Species 4", "Species 5"};

class Groups : public GroupsFixture
{
protected:
    // The form is deleted before the fixture closes the tree it was initialised with. When Open
    // was never called the pointer is null, and the delete does nothing.
    void TearDown() override
    {
        delete FForm;
        GroupsFixture::TearDown();
    }

    // Services must be running before the form is built; the fixture owns the form and frees it in
    // TearDown.
    TSelectSppForm& Open()
    {
        StartServices();
        FForm = new TSelectSppForm(nullptr);
        FForm->initialise(&FIniFiler, &FTree);
        FForm->resize(640, 420);
        FForm->show();
        return *FForm;
    }

    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // it is emitted by hand to run the form's switch between groups.
    void Choose(const QString& group)
    {
        const int index = FForm->SpecListCB->findText(group);
        ASSERT_GE(index, 0) << group.toStdString();
        FForm->SpecListCB->setCurrentIndex(index);
        emit FForm->SpecListCB->activated(index);
    }

    QStringList GroupNames() const
    {
        QStringList names;
        for (int i = 0; i < FForm->SpecListCB->count(); ++i)
            names << FForm->SpecListCB->itemText(i);
        return names;
    }

    // Runs the action with the error boxes it opens read and closed.
    QStringList Errors(const std::function<void()>& action)
    {
        QStringList messages;
        bool done = false;
        // Each watcher accepts its box and, until done is set, arms the next one, so every box the
        // action opens in turn is recorded and closed.
        std::function<void()> watch = [&] {
            whenShown<QMessageBox>([&](QMessageBox* box) {
                messages << box->text();
                box->accept();
                if (!done)
                    watch();
            });
        };
        watch();
        action();
        // Set before the closing box so the watcher that takes it does not arm another.
        done = true;
        // The watcher still waiting takes this box, so none is left behind for a later one.
        QMessageBox last(QMessageBox::NoIcon, "", "<end>");
        last.exec();
        // Only the action's own messages are returned.
        messages.removeAll("<end>");
        return messages;
    }

    TSelectSppForm* FForm = nullptr;
};

TEST_F(Groups, TheEditorShowsEverySpeciesTheGroupAndTheGroupNames)
{
    WriteGroup("mine", IdsText({4, 2}), true);
    WriteGroup("Birds", IdsText({1}));
    // A group file whose name starts with a full stop is written to show that the editor does not
    // list it.
    writeFile(UserDir() + "/SpecList/.hidden.ids", "3\r\n");
    TSelectSppForm& form = Open();

    EXPECT_EQ(Texts(form.SrcList), cAllLatin);
    // The group's file lists 4 before 2, but the list shows the species in name order.
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 2", "Species 4"}));
    EXPECT_EQ(GroupNames(), QStringList({"Birds", "Default", "mine"}));
    EXPECT_EQ(form.SpecListCB->currentText(), "mine");
    EXPECT_TRUE(form.RenameBn->isEnabled());
    EXPECT_TRUE(form.DeleteBn->isEnabled());
    EXPECT_TRUE(form.IncludeBtn->isEnabled());
    EXPECT_TRUE(form.ExAllBtn->isEnabled());
    // Save stays disabled until the group is changed.
    EXPECT_FALSE(form.SaveBn->isEnabled());
    EXPECT_FALSE(form.NoteLabel->isVisible());
}

// "Default" holds every species: its buttons are disabled and a move by double-click does
// nothing.
TEST_F(Groups, DefaultCannotBeRenamedDeletedOrEdited)
{
    TSelectSppForm& form = Open();
    ASSERT_EQ(form.SpecListCB->currentText(), "Default");
    for (QPushButton* bn : {form.RenameBn, form.DeleteBn, form.IncludeBtn, form.IncAllBtn,
                            form.ExcludeBtn, form.ExAllBtn, form.SaveBn})
        EXPECT_FALSE(bn->isEnabled()) << bn->objectName().toStdString();
    EXPECT_TRUE(form.NewBn->isEnabled());

    // Double-clicking a member would move it in another group; in "Default" the list and the file
    // stay as they were.
    QTest::mouseDClick(form.DstList->viewport(), Qt::LeftButton, {},
                       form.DstList->visualItemRect(form.DstList->item(0)).center());
    EXPECT_EQ(Texts(form.DstList), cAllLatin);
    EXPECT_FALSE(form.SaveBn->isEnabled());
    EXPECT_EQ(GroupFile(cDefault), IdsText({1, 2, 3, 4, 5}));
}

// New, include, save, rename and delete, each on the files of the group folder.
TEST_F(Groups, NewIncludeSaveRenameDelete)
{
    TSelectSppForm& form = Open();
    NameDialogScript newName{"Quolls"};
    newName.Arm();
    Click(form.NewBn);
    EXPECT_EQ(newName.prompt,
              "The name you enter here will be used to identify your new species group.");
    // The name dialog offers the existing groups; only "Default" exists here.
    EXPECT_EQ(newName.offered, QStringList({"Default"}));
    EXPECT_EQ(form.SpecListCB->currentText(), "Quolls");
    EXPECT_TRUE(form.DstList->count() == 0);
    // New makes the group current without writing a file; the file appears on Save.
    EXPECT_FALSE(HasGroupFile("Quolls"));

    // The selection order does not matter; the group list shows the species in name order.
    SelectTexts(form.SrcList, {"Species 3", "Species 1"});
    Click(form.IncludeBtn);
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 1", "Species 3"}));
    EXPECT_TRUE(form.SaveBn->isEnabled());
    Click(form.SaveBn);
    EXPECT_EQ(GroupFile("Quolls"), IdsText({1, 3}));
    EXPECT_FALSE(form.SaveBn->isEnabled());

    NameDialogScript rename{"Dasyurids"};
    rename.Arm();
    Click(form.RenameBn);
    EXPECT_EQ(rename.prompt, "Change the name you of the current species  group.");
    EXPECT_EQ(rename.startText, "Quolls");
    EXPECT_FALSE(HasGroupFile("Quolls"));
    EXPECT_EQ(GroupFile("Dasyurids"), IdsText({1, 3}));
    EXPECT_EQ(GroupNames(), QStringList({"Dasyurids", "Default"}));
    EXPECT_EQ(form.SpecListCB->currentText(), "Dasyurids");

    // Delete removes the file without a question, then falls back to "Default", whose Delete
    // button is disabled.
    Click(form.DeleteBn);
    EXPECT_FALSE(HasGroupFile("Dasyurids"));
    EXPECT_EQ(GroupNames(), QStringList({"Default"}));
    EXPECT_EQ(form.SpecListCB->currentText(), "Default");
    EXPECT_EQ(Texts(form.DstList), cAllLatin);
    EXPECT_FALSE(form.DeleteBn->isEnabled());
}

// The four moves and where the selection goes after each.
TEST_F(Groups, MovesKeepTheSelectionInPlace)
{
    WriteGroup("mine", IdsText({2, 4}), true);
    TSelectSppForm& form = Open();

    SelectTexts(form.SrcList, {"Species 4", "Species 5"});
    Click(form.IncludeBtn);
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 2", "Species 4", "Species 5"}));
    // Row 3 of the source list is "Species 4", the first species moved.
    EXPECT_EQ(form.SrcList->currentRow(), 3);

    SelectTexts(form.DstList, {"Species 4", "Species 5"});
    Click(form.ExcludeBtn);
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 2"}));
    // Excluding rows 1 and 2 of three leaves one item, so the old position is past the end.
    EXPECT_EQ(form.DstList->currentRow(), 0) << "a position past the end becomes the last item";

    Click(form.IncAllBtn);
    EXPECT_EQ(Texts(form.DstList), cAllLatin);
    Click(form.ExAllBtn);
    EXPECT_EQ(form.DstList->count(), 0);
    // With the group empty there is nothing to exclude, but Save is enabled because the group
    // changed.
    EXPECT_FALSE(form.ExcludeBtn->isEnabled());
    EXPECT_TRUE(form.SaveBn->isEnabled());
}

// The name typed into the dialog and a piece of the message it must produce.
struct RefusedName
{
    const char* name;
    const char* message;
};

class RefusedNames : public Groups, public ::testing::WithParamInterface<RefusedName>
{
};

// A refused name keeps the dialog open with the problem shown, and no group is made.
TEST_P(RefusedNames, AreRefusedWithAMessage)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    NameDialogScript script{GetParam().name, true};
    script.Arm();
    Click(form.NewBn);
    EXPECT_TRUE(script.stayedOpen);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages.first().contains(GetParam().message))
        << script.messages.first().toStdString();
    // After a refusal the current group and the listed names stay as before.
    EXPECT_EQ(form.SpecListCB->currentText(), "mine");
    EXPECT_EQ(GroupNames(), QStringList({"Default", "mine"}));
}

// Case and surrounding spaces do not get round the reserved word; the names cover empty text, path
// separators, full stops anywhere, control characters and a name past the length limit.
INSTANTIATE_TEST_SUITE_P(
    , RefusedNames,
    ::testing::Values(RefusedName{"Default", "The word 'Default' is reserved"},
                      RefusedName{" dEFAULT ", "The word 'Default' is reserved"},
                      RefusedName{"", "Please enter a valid file name."},
                      RefusedName{"../escape",
                                  "The characters: \\ / : * ? \" < > | are not allowed."},
                      RefusedName{"..", "may not contain a full stop"},
                      RefusedName{".hidden", "may not contain a full stop"},
                      RefusedName{"kangaroos.old", "may not contain a full stop"},
                      RefusedName{"a\\b", "are not allowed."},
                      RefusedName{"two\nlines", "holds a control character"},
                      RefusedName{"tab\there", "holds a control character"},
                      RefusedName{"bell\a", "holds a control character"},
                      RefusedName{"Kangaroos and wallabies of the arid zone, seen from the "
                                  "road north",
                                  "at most 60 characters"}));

// The group folder goes away, with its disk, while the name dialog is open: OK reports it and
// the dialog stays open.
TEST_F(Groups, NameDialogReportsAGroupFolderGoneAndStaysOpen)
{
    TSelectSppForm& form = Open();
    NameDialogScript script{"Possums", true};
    std::unique_ptr<ReadOnlyDir> locked;
    // The folder is removed and UserDir is made read-only only once the dialog is up, so OK is
    // what meets the failure.
    whenShown<TGroupNameForm>([&](TGroupNameForm*) {
        ASSERT_TRUE(QDir(UserDir() + "/SpecList").removeRecursively());
        locked = std::make_unique<ReadOnlyDir>(UserDir());
        script.Arm();
    });
    Click(form.NewBn);
    // When ReadOnlyDir could not lock the folder, the failure cannot happen and the test is
    // skipped.
    if (!locked || !locked->isReadOnly())
        GTEST_SKIP() << "cannot make a read-only directory here";
    EXPECT_TRUE(script.stayedOpen);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages.first().contains("GetSpecListDir"))
        << script.messages.first().toStdString();
}

// The answer given to the overwrite question, and whether the dialog then closes.
struct Overwrite
{
    QMessageBox::StandardButton answer;
    bool accepted;
};

class ExistingNames : public Groups, public ::testing::WithParamInterface<Overwrite>
{
};

// Also for the group listed first.
TEST_P(ExistingNames, AskBeforeOverwriting)
{
    WriteGroup("Aardvarks", IdsText({1}));
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    NameDialogScript script{"Aardvarks", true, GetParam().answer};
    script.Arm();
    Click(form.NewBn);
    // The program's question is matched exactly, including its CR LF.
    EXPECT_EQ(script.messages,
              QStringList({"The Species group named Aardvarks already exists. \r\nDo you wish "
                           "to overwrite it"}));
    EXPECT_EQ(script.stayedOpen, !GetParam().accepted);
    EXPECT_EQ(form.SpecListCB->currentText(), GetParam().accepted ? "Aardvarks" : "mine");
    EXPECT_EQ(GroupFile("Aardvarks"), IdsText({1})) << "written only when species are saved";
}

INSTANTIATE_TEST_SUITE_P(, ExistingNames,
                         ::testing::Values(Overwrite{QMessageBox::No, false},
                                           Overwrite{QMessageBox::Yes, true}));

// Answering Yes moves mine's file onto Other's name, so Other's old ids are lost.
TEST_F(Groups, RenamingOntoAnotherGroupReplacesIt)
{
    WriteGroup("Other", IdsText({5}));
    WriteGroup("mine", IdsText({2, 3}), true);
    TSelectSppForm& form = Open();
    NameDialogScript script{"Other", true, QMessageBox::Yes};
    script.Arm();
    Click(form.RenameBn);
    EXPECT_FALSE(HasGroupFile("mine"));
    EXPECT_EQ(GroupFile("Other"), IdsText({2, 3}));
    EXPECT_EQ(GroupNames(), QStringList({"Default", "Other"}));
}

TEST_F(Groups, AnEmptiedGroupKeepsItsFile)
{
    WriteGroup("mine", IdsText({2, 4}), true);
    TSelectSppForm& form = Open();
    Click(form.ExAllBtn);
    Click(form.SaveBn);
    // Saving an emptied group leaves the file with the ids it had.
    EXPECT_EQ(GroupFile("mine"), IdsText({2, 4}));
}

// The group left is saved with its changes; the next one is read from its file.
TEST_F(Groups, SwitchingSavesTheGroupLeft)
{
    WriteGroup("Other", IdsText({5}));
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    SelectTexts(form.SrcList, {"Species 1"});
    Click(form.IncludeBtn);
    // Switching away saves "mine" with the unsaved include of Species 1.
    Choose("Other");
    EXPECT_EQ(GroupFile("mine"), IdsText({1, 2}));
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 5"}));
    EXPECT_FALSE(form.SaveBn->isEnabled());
    Choose("mine");
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 1", "Species 2"}));
}

// One OK case: the group switched to, the species selected before, the change codes expected back,
// and the species id left selected.
struct Confirm
{
    const char* name;
    QByteArray otherGroup; // the file of the group switched to; empty: no switch
    int selected;          // species id selected before
    TByteSet codes;
    int selectedAfter;
};

class Confirming : public Groups, public ::testing::WithParamInterface<Confirm>
{
};

TEST_P(Confirming, HandsTheGroupToTheSettings)
{
    const Confirm& c = GetParam();
    WriteGroup("mine", IdsText({2, 4}), true);
    if (!c.otherGroup.isEmpty())
        WriteGroup("Other", c.otherGroup);
    // The selection is stored as a packed species level id; its low 16 bits hold the species id.
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, c.selected));
    TSelectSppForm& form = Open();
    if (!c.otherGroup.isEmpty())
        Choose("Other");
    ASSERT_TRUE(form.CanClose());
    // The set starts with cOptAutoSave, and the unchanged case expects it empty, so OkBnClick
    // hands back only its own codes.
    TByteSet changes = {cOptAutoSave};
    form.OkBnClick(changes);
    EXPECT_EQ(changes, c.codes);
    const QString group = c.otherGroup.isEmpty() ? "mine" : "Other";
    EXPECT_EQ(FIniFiler.FSpecFile, group);
    // The settings must hold the ids as read from the chosen group's file, compared as a sorted
    // list.
    TIntList expected = TStoredSettings::SortedIntList();
    expected.ReadFromFile(GroupPath(group));
    EXPECT_TRUE(FIniFiler.FSpecIds.equals(expected));
    EXPECT_EQ(FIniFiler.FSelectLevelId & 0xFFFF, c.selectedAfter);
}

// Each case is named by its text with spaces made underscores, since test names cannot contain
// spaces.
INSTANTIATE_TEST_SUITE_P(
    , Confirming,
    ::testing::Values(
        Confirm{"unchanged", {}, 4, {}, 4},
        Confirm{"holding the selection", IdsText({4, 5}), 4, {cUpdateTree, cOptSelectSpp}, 4},
        Confirm{"without the selection", IdsText({1}), 4, {cUpdateTree, cOptSelectSpp}, 0}),
    [](const auto& info) { return QString(info.param.name).replace(' ', '_').toStdString(); });

// The group's own unsaved moves survive a change of name kind.
TEST_F(Groups, CommonNamesRefillBothLists)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    SelectTexts(form.SrcList, {"Species 5"});
    Click(form.IncludeBtn);
    // RefreshNames(1) switches both lists to common names and RefreshNames(0) back; the unsaved
    // include of Species 5 survives both.
    form.RefreshNames(1);
    EXPECT_EQ(Texts(form.SrcList),
              QStringList({"Common 1", "Common 2", "Common 3", "Common 4", "Common 5"}));
    EXPECT_EQ(Texts(form.DstList), QStringList({"Common 2", "Common 5"}));
    form.RefreshNames(0);
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 2", "Species 5"}));
}

// A damaged file, the species it shows, a piece of the note, and the file expected after Species 1
// is included and saved.
struct Damaged
{
    const char* name;
    QByteArray file;
    QStringList shown;
    const char* note;
    QByteArray saved; // after Species 1 joins
};

class DamagedGroups : public Groups, public ::testing::WithParamInterface<Damaged>
{
};

// What can be read is shown and the editor says what it passed over; the file stays as it was
// until the user changes the group, and then loses only the species taken out of it.
TEST_P(DamagedGroups, LoadWhatTheyCanAndSaySo)
{
    const Damaged& c = GetParam();
    WriteGroup("Other", IdsText({5}), true);
    WriteGroup("Damaged", c.file);
    TSelectSppForm& form = Open();
    Choose("Damaged");
    EXPECT_EQ(Texts(form.DstList), c.shown);
    EXPECT_TRUE(form.NoteLabel->isVisible());
    EXPECT_TRUE(form.NoteLabel->text().contains(c.note)) << form.NoteLabel->text().toStdString();
    Choose("Other");
    EXPECT_FALSE(form.NoteLabel->isVisible());
    Choose("Damaged");
    ASSERT_TRUE(form.CanClose());
    // Closing without changes does not rewrite the damaged file.
    EXPECT_EQ(GroupFile("Damaged"), c.file);

    SelectTexts(form.SrcList, {"Species 1"});
    Click(form.IncludeBtn);
    Click(form.SaveBn);
    EXPECT_FALSE(form.NoteLabel->isVisible());
    EXPECT_EQ(GroupFile("Damaged"), c.saved);
}

// A line that is not an id is kept in its place when saved; unknown ids are dropped. For example,
// "2, 4, 77" with Species 1 added saves as "1, 2, 4".
INSTANTIATE_TEST_SUITE_P(
    , DamagedGroups,
    ::testing::Values(Damaged{"foreign_line",
                              "2\r\n4\r\nwombat\r\n5\r\n",
                              {"Species 2", "Species 4", "Species 5"},
                              "Line 3 of",
                              "1\r\n2\r\n4\r\nwombat\r\n5\r\n"},
                      Damaged{"one_unknown_id",
                              "2\r\n4\r\n77\r\n",
                              {"Species 2", "Species 4"},
                              "1 species of the group Damaged is no longer in the reference data",
                              "1\r\n2\r\n4\r\n"},
                      Damaged{"unknown_ids",
                              "2\r\n77\r\n99\r\n",
                              {"Species 2"},
                              "2 species of the group Damaged are no longer in the reference data",
                              "1\r\n2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A group that cannot be written keeps its old file, says so, and keeps the user's changes
// unsaved, so that closing the dialog does not lose them silently.
TEST_F(Groups, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    const QString folder = UserDir() + "/SpecList";
    // Two ways to make writing the group fail: a small file size limit, and a read-only group
    // folder. Each holds only while act runs.
    const struct
    {
        const char* name;
        std::function<void(const std::function<void()>&)> whileFailing;
    } cases[] = {
        {"full disk",
         [](const std::function<void()>& act) {
             const FileSizeLimit limit(4);
             act();
         }},
        {"read-only folder",
         [&folder](const std::function<void()>& act) {
             const ReadOnlyDir readOnly(folder);
             ASSERT_TRUE(readOnly.isReadOnly());
             act();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectTexts(form.SrcList, {"Species 1", "Species 5"});
        Click(form.IncludeBtn);
        // Two boxes are expected: the write error from Save, then one more while CanClose runs
        // under the same failure, where it returns false.
        const QStringList errors = Errors([&] {
            c.whileFailing([&] {
                Click(form.SaveBn);
                EXPECT_FALSE(form.CanClose());
            });
        });
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors.first().startsWith("TIntList.WriteToFile"))
            << errors.first().toStdString();
        EXPECT_EQ(GroupFile("mine"), IdsText({2}));
        EXPECT_TRUE(form.SaveBn->isEnabled());
        // Once the failure is lifted, CanClose writes the pending changes, so the file then holds
        // ids 1, 2 and 5.
        EXPECT_TRUE(form.CanClose());
        EXPECT_EQ(GroupFile("mine"), IdsText({1, 2, 5}));
        // The file is reset, and the next case repeats the same include and save.
        WriteGroup("mine", IdsText({2}));
    }
}

// In a folder that cannot be changed, renaming and deleting fail with the system's reason and
// leave the group as it was.
TEST_F(Groups, RenameAndDeleteInAFolderThatCannotChangeLeaveTheGroup)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    const ReadOnlyDir readOnly(UserDir() + "/SpecList");
    ASSERT_TRUE(readOnly.isReadOnly());
    // The rename dialog is answered with "ours", so the rename and the delete both meet the
    // read-only folder in turn.
    NameDialogScript script("ours");
    const QStringList errors = Errors([&] {
        script.Arm();
        Click(form.RenameBn);
        Click(form.DeleteBn);
    });
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("TSelectSppForm.RenameBnClick: Unable to rename the group "
                                     "mine to ours"))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("TSelectSppForm.DeleteBnClick: Unable to delete the group "
                                     "mine"))
        << errors[1].toStdString();
    EXPECT_EQ(GroupFile("mine"), IdsText({2}));
    EXPECT_FALSE(HasGroupFile("ours"));
    EXPECT_EQ(form.SpecListCB->currentText(), "mine");
    EXPECT_EQ(GroupNames(), QStringList({"Default", "mine"}));
    EXPECT_EQ(Texts(form.DstList), QStringList({"Species 2"}));
}

TEST_F(Groups, TheNameDialogPromptsByModeAndListsTheGroups)
{
    WriteGroup("mine", IdsText({2}));
    StartServices();
    const char* prompts[] = {
        "This will create a new secies group that will include only those species that match "
        "the current search criteria.",
        "The name you enter here will be used to identify your new species group.",
        "Change the name you of the current species  group.",
        "This will create a new species group that will include only those species that match "
        "the current search criteria."};
    // Modes 0 to 3 choose only the prompt; the title, the empty name and the two listed groups
    // (Default and mine) stay the same.
    for (int mode = 0; mode < 4; ++mode) {
        TGroupNameForm form(nullptr);
        form.initialise(&FIniFiler, mode);
        EXPECT_EQ(form.PromptLabel->text(), prompts[mode]) << mode;
        EXPECT_EQ(form.SpecListCb->currentText(), "");
        EXPECT_EQ(form.SpecListCb->count(), 2);
        EXPECT_EQ(form.windowTitle(), "Create a new Species Group");
    }
}

// Tab reaches every control in order; Escape cancels.
TEST_F(Groups, KeyboardInTheNameDialog)
{
    StartServices();
    TGroupNameForm form(nullptr);
    form.initialise(&FIniFiler, 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.SpecListCb->setFocus();
    QStringList order;
    // Four Tabs from the name box visit each control once and return to it.
    for (int i = 0; i < 4; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"SpecListCb", "OKBtn", "CancelBtn", "HelpBn"}));
    EXPECT_EQ(QApplication::focusWidget(), form.SpecListCb);
    QTest::keyClick(form.SpecListCb, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Groups, KeyboardInTheEditor)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    SelectTexts(form.SrcList, {"Species 1"});
    // The include enables the Exclude and Save buttons, so every button the order below names is
    // enabled and reached by Tab.
    Click(form.IncludeBtn);
    form.SpecListCB->setFocus();
    QStringList order;
    for (int i = 0; i < 11; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              QStringList({"SpecListCB", "NewBn", "RenameBn", "DeleteBn", "SrcList", "IncludeBtn",
                           "IncAllBtn", "ExcludeBtn", "ExAllBtn", "DstList", "SaveBn"}));
}

// The arrow buttons move species from the keyboard too, wherever the focus is in the editor; a
// screen reader names them, and their tooltips name their keys.
TEST_F(Groups, KeysMoveSpeciesLikeTheArrows)
{
    WriteGroup("mine", IdsText({2}), true);
    TSelectSppForm& form = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Every push button in the editor has a mnemonic.
    EXPECT_EQ(ButtonsWithoutMnemonic(&form), QStringList());
    for (const QPushButton* bn :
         {form.IncludeBtn, form.IncAllBtn, form.ExcludeBtn, form.ExAllBtn}) {
        SCOPED_TRACE(bn->objectName().toStdString());
        EXPECT_FALSE(bn->accessibleName().isEmpty());
        // Each arrow button's tooltip holds its shortcut in the platform's own wording.
        EXPECT_TRUE(bn->toolTip().contains(bn->shortcut().toString(QKeySequence::NativeText)));
    }

    // Ctrl with Right includes and Ctrl with Left excludes the selection; adding Shift moves all.
    // The cases run in order on the same group, each starting from the list the one before left.
    const struct
    {
        QListWidget* list;
        QStringList selected;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        QStringList group;
    } cases[] = {
        {form.SrcList,
         {"Species 4", "Species 5"},
         Qt::ControlModifier,
         Qt::Key_Right,
         {"Species 2", "Species 4", "Species 5"}},
        {form.DstList,
         {"Species 2", "Species 5"},
         Qt::ControlModifier,
         Qt::Key_Left,
         {"Species 4"}},
        {form.SrcList, {}, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right, cAllLatin},
        {form.DstList, {}, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Left, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.join(", ").toStdString());
        SelectTexts(c.list, c.selected);
        c.list->setFocus();
        QTest::keyClick(c.list, c.key, c.modifiers);
        // A button's key presses it for a moment, as a click would look, before it acts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Texts(form.DstList) == c.group; }, 2000))
            << Texts(form.DstList).join(", ").toStdString();
    }
}

} // namespace
