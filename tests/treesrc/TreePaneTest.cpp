/*
 * Tests the pane's two combo boxes: the group chooser shown in Search mode and the species finder
 * shown in Look mode. It also covers the caption, keyboard focus order and, for several widget
 * styles, whether text and button captions fit when the pane is as narrow as it can be. Group
 * files are written into the user's SpecList folder before Open so the chooser can offer them.
 * Message boxes raised by the finder are answered by a ModalScript, so the test does not wait on
 * them.
 */
#include "ModalScript.h"
#include "TreeFixture.h"

#include "treesrc/TFindForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSelectForm.h"
#include "treesrc/TSppTreeView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

namespace {

class TreePaneTest : public TreeFixture
{
protected:
    // The finder's items in the order the box lists them.
    QStringList FinderNames() const
    {
        QStringList names;
        const QComboBox* box = FPane->FindForm()->ComboBox2;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }
    void WriteGroup(const QString& name, const QByteArray& ids)
    {
        // A group file holds species ids one per line and is named by the group plus the cIds
        // suffix.
        QFile file(UserDir() + "/SpecList/" + name + cIds);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ids);
    }
    void Type(QComboBox* box, const QString& text, Qt::Key key)
    {
        // Focus goes to the edit first so the key clicks reach it, and the old text is cleared so
        // it cannot mix with the new.
        box->lineEdit()->setFocus();
        box->clearEditText();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), key);
    }
};

TEST_F(TreePaneTest, TheCaptionNamesTheSelectionInLookModeOnly)
{
    FIniFiler.SetSelectLevelId(SpeciesLevelId(3));
    Open(mdLook);
    EXPECT_EQ(FPane->GetSelectedName(), "Vellora: Macropus giganteus");
    // Only the filer's mode changes, with no refresh, and the caption already drops the species.
    FIniFiler.FMode = mdSearch;
    EXPECT_EQ(FPane->GetSelectedName(), "Vellora");
}

TEST_F(TreePaneTest, EachModeShowsItsBox)
{
    const struct
    {
        TMode mode;
        bool select;
        bool find;
    } cases[] = {{mdSearch, true, false}, {mdLook, false, true}, {mdLearn, false, false}};
    Open(mdSearch);
    for (const auto& c : cases) {
        FIniFiler.FMode = c.mode;
        FPane->RefreshDisplay();
        EXPECT_EQ(FPane->SelectForm()->isVisible(), c.select) << c.mode;
        EXPECT_EQ(FPane->FindForm()->isVisible(), c.find) << c.mode;
    }
}

TEST_F(TreePaneTest, TheFinderListsTheSpeciesShown)
{
    Open(mdLook);
    // Under state 3 only species 3 and 1 are shown, so the finder lists just those two, in name
    // order.
    SetCrossSection(3);
    EXPECT_EQ(FinderNames(), (QStringList{"Macropus giganteus", "Vombatus ursinus"}));
    FIniFiler.FShowAll = 1;
    FPane->UpdateDisplay({cUpdateTree, cOptShowAll});
    EXPECT_EQ(FinderNames(),
              (QStringList{"Dasyurus viverrinus", "Macropus giganteus", "Macropus rufus",
                           "Ornithorhynchus anatinus", "Vombatus ursinus"}));
}

// The finder's list follows a change of names or of group, also one made while it was hidden.
// (Where a lower-case name sorts depends on the locale: the names are compared as sets.)
TEST_F(TreePaneTest, TheFinderFollowsTheNamesShownAndTheGroup)
{
    const auto listed = [this] {
        QStringList names = FinderNames();
        names.sort();
        return names;
    };
    // The group holds species 2 and 3, the two kangaroos.
    WriteGroup("Kangaroos", "2\n3\n");
    Open(mdSearch);
    FIniFiler.FComName = 1;
    FPane->UpdateDisplay({cUpdateTree, cOptComName});
    FIniFiler.FMode = mdLook;
    FPane->RefreshDisplay();
    EXPECT_EQ(listed(), (QStringList{"Eastern grey kangaroo", "Eastern quoll", "Platypus",
                                     "Red kangaroo", "common wombat"}));

    // These are the steps the main window takes on a new group: set the file, reset both species
    // lists, then update with cOptSelectSpp.
    FIniFiler.SetSpecFile("Kangaroos");
    FDefnServer->ResetSelectSpecies();
    FDefnServer->ResetMatchSpecies();
    FPane->UpdateDisplay({cUpdateTree, cOptSelectSpp});
    EXPECT_EQ(listed(), (QStringList{"Eastern grey kangaroo", "Red kangaroo"}));
}

TEST_F(TreePaneTest, TheFinderCompletesAPartialNameAndSelectsTheSpecies)
{
    Open(mdLook);
    QComboBox* box = FPane->FindForm()->ComboBox2;
    // "Macropus r" is a prefix of one name only, so it completes to "Macropus rufus", and Return
    // chooses species 2.
    Type(box, "Macropus r", Qt::Key_Return);
    EXPECT_EQ(box->currentText(), "Macropus rufus");
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(2));
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(2));

    // The main window then takes the selection, and the finder shows it.
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    // SelectChanged is how the main window passes a new selection to the pane.
    FPane->SelectChanged(SpeciesLevelId(5));
    EXPECT_EQ(box->currentText(), "Ornithorhynchus anatinus");
}

// The drop-down list shows the longest name whole though the pane is narrow, and Enter on a
// name in it finds that species at once.
TEST_F(TreePaneTest, TheFinderListShowsWholeNamesAndEnterInItFinds)
{
    Open(mdLook);
    // A width of 1 squeezes the box to its minimum, yet the popup list must still show the longest
    // name whole and stay within the screen.
    FPane->resize(1, FPane->height());
    QComboBox* box = FPane->FindForm()->ComboBox2;
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int longest = list->fontMetrics().horizontalAdvance("Ornithorhynchus anatinus");
    EXPECT_GT(list->viewport()->width(), longest) << "the box is " << box->width() << " wide";
    EXPECT_LE(list->window()->width(), list->screen()->availableGeometry().width());

    // The item is made current in the list itself, so Return acts on the popup rather than on the
    // edit.
    list->setCurrentIndex(box->model()->index(box->findText("Macropus rufus"), 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->window()->isVisible());
    EXPECT_EQ(box->currentText(), "Macropus rufus");
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(2));
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(2));
}

TEST_F(TreePaneTest, BackspaceDropsTheCompletedTextFirst)
{
    Open(mdLook);
    QComboBox* box = FPane->FindForm()->ComboBox2;
    // Backspace right after completion leaves "Macropus ": the completed "ufus" goes, and the
    // typed "r" with it.
    Type(box, "Macropus r", Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "Macropus ");
    // Delete after "Dasy" completes removes only the completion, leaving the typed text.
    Type(box, "Dasy", Qt::Key_Delete);
    EXPECT_EQ(box->currentText(), "Dasy");
}

TEST_F(TreePaneTest, AnUnknownNameFindsNothingAndSaysSo)
{
    Open(mdLook);
    const int before = CurrentLevelId();
    QStringList messages;
    // Every dialog is closed with Return, and the text of each message box is kept for the check
    // below.
    ModalScript user([&messages](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            messages << box->text();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Type(FPane->FindForm()->ComboBox2, "Zzz", Qt::Key_Return);
    EXPECT_EQ(CurrentLevelId(), before);
    EXPECT_EQ(messages, QStringList{"No species of the group is called \"Zzz\"."});
}

TEST_F(TreePaneTest, ChoosingAGroupWithoutTheSelectedSpeciesClearsTheSelection)
{
    WriteGroup("Kangaroos", "2\n3\n");
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdSearch);
    QComboBox* box = FPane->SelectForm()->ComboBox2;
    EXPECT_GE(box->findText("Kangaroos"), 0);
    // Kangaroos holds species 2 and 3 but not the selected 5, so the choice clears the filer's
    // selection and asks the main window for a tree update.
    Type(box, "Kangaroos", Qt::Key_Return);
    EXPECT_EQ(FIniFiler.FSpecFile, "Kangaroos");
    EXPECT_EQ(FIniFiler.FSelectLevelId, 0);
    ASSERT_FALSE(FMainForm.FUpdates.isEmpty());
    EXPECT_EQ(FMainForm.FUpdates.last(), (TByteSet{cUpdateTree, cOptSelectSpp}));

    // What the main window then does: the tree holds the group's species only.
    FDefnServer->ResetSelectSpecies();
    FDefnServer->ResetMatchSpecies();
    FPane->UpdateDisplay(FMainForm.FUpdates.last());
    EXPECT_EQ(Shown(), (QStringList{"Marsupialia", "  Diprotodontia", "    Macropodidae",
                                    "      Macropus giganteus", "      Macropus rufus"}));
}

TEST_F(TreePaneTest, AGroupNameWithoutAFileInTheGroupFolderChangesNothing)
{
    WriteGroup("Kangaroos", "2\n3\n");
    // This file sits outside the group folder, reached from it by "../../Outside/Escape".
    ASSERT_TRUE(QDir().mkpath(FTemp.path() + "/Outside"));
    QFile outside(FTemp.path() + "/Outside/Escape" + cIds);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("1\n");
    outside.close();
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdSearch);
    const QString group = FIniFiler.FSpecFile;
    // A name with no file, a path that leads out of the group folder and an empty name are each
    // typed in turn. The group stays, the selection is kept and no update is asked for.
    for (const QString name : {"Missing", "../../Outside/Escape", ""}) {
        Type(FPane->SelectForm()->ComboBox2, name, Qt::Key_Return);
        EXPECT_EQ(FIniFiler.FSpecFile, group) << name.toStdString();
    }
    EXPECT_EQ(FIniFiler.FSelectLevelId, SpeciesLevelId(5));
    EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
}

} // namespace

namespace {

// Tab goes from the box to its button and on to the tree; arrow keys in the tree report the
// focused node.
TEST_F(TreePaneTest, TheKeyboardAloneReachesAndMovesEveryControl)
{
    Open(mdLook);
    FPane->activateWindow();
    QComboBox* box = FPane->FindForm()->ComboBox2;
    box->setFocus();
    // Tab is sent to whatever holds the focus, so each step starts from where the last one left
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FPane->FindForm()->GoBn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FView);
    const int before = CurrentLevelId();
    QTest::keyClick(FView, Qt::Key_Down);
    EXPECT_NE(CurrentLevelId(), before);
    // Arrow keys in Look mode move the focus, and each move is reported as the pane's focus id.
    EXPECT_EQ(FPane->FSelectLevelId, CurrentLevelId());
}

} // namespace

namespace {

// Whether the box shows the first characters of its text where its caret is.
bool StartShows(QComboBox* box, int characters)
{
    QLineEdit* edit = box->lineEdit();
    // The room needed for the first characters; the box must be wider than that.
    const int room = edit->fontMetrics().horizontalAdvance(edit->text().left(characters));
    return edit->contentsRect().width() > room &&
           edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2)) == 0;
}

// Whether the button's caption fits inside the part of the button the style draws text in.
bool CaptionFits(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The caption fits when its pixel width is no more than the width of the style's contents
    // rectangle.
    return contents.width() >= button->fontMetrics().horizontalAdvance(button->text());
}

// Each style the desktop may give (the Adwaita ones when installed), at the narrowest the pane
// can be made: styles differ widely in the room their boxes and buttons take.
class TreePaneStyles : public TreePaneTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // An uninstalled style skips the test before FStyle is set, so TearDown finds FStyle empty
        // and leaves the style alone.
        if (!QStyleFactory::keys().contains(GetParam(), Qt::CaseInsensitive))
            GTEST_SKIP() << GetParam() << " is not installed";
        // The current style is saved before the switch and restored in TearDown, so later tests
        // run under it.
        FStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(GetParam()));
        TreePaneTest::SetUp();
    }
    void TearDown() override
    {
        TreePaneTest::TearDown();
        if (!FStyle.isEmpty())
            QApplication::setStyle(QStyleFactory::create(FStyle));
    }
    void Narrowest()
    {
        // A width of 1 lets the layout shrink the pane to its minimum, and processing events
        // applies the new layout.
        FPane->resize(1, FPane->height());
        QCoreApplication::processEvents();
    }

    QString FStyle;
};

TEST_P(TreePaneStyles, TheGroupNameAndTheCaptionShowWhole)
{
    Open(mdSearch);
    Narrowest();
    QComboBox* box = FPane->SelectForm()->ComboBox2;
    ASSERT_EQ(box->currentText(), "Default");
    // The caret goes to the end first, which would scroll a too-narrow edit away from the start of
    // its text.
    box->lineEdit()->end(false);
    // 7 is the length of "Default".
    EXPECT_TRUE(StartShows(box, 7)) << "width " << box->lineEdit()->width();
    EXPECT_TRUE(CaptionFits(FPane->SelectForm()->GoBn));
}

TEST_P(TreePaneStyles, AFoundNameShowsFromItsStart)
{
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdLook);
    Narrowest();
    QComboBox* box = FPane->FindForm()->ComboBox2;
    FPane->SelectChanged(SpeciesLevelId(5));
    ASSERT_EQ(box->currentText(), "Ornithorhynchus anatinus");
    // 6 characters, "Ornith", must show from the left edge after the found name is set.
    EXPECT_TRUE(StartShows(box, 6)) << "width " << box->lineEdit()->width();
    EXPECT_TRUE(CaptionFits(FPane->FindForm()->GoBn));
}

INSTANTIATE_TEST_SUITE_P(Styles, TreePaneStyles,
                         ::testing::Values("Fusion", "Windows", "Adwaita", "Adwaita-Dark"),
                         [](const auto& info) {
                             QString name = info.param;
                             // gtest parameter names allow only letters, digits and underscores,
                             // so the hyphen is removed.
                             return name.remove('-').toStdString();
                         });

} // namespace
