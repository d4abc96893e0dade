#include "TreeFixture.h"

#include "treesrc/TFindForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSelectForm.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TreePaneTest : public TreeFixture
{
protected:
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
        QFile file(UserDir() + "/SpecList/" + name + cIds);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ids);
    }
    void Type(QComboBox* box, const QString& text, Qt::Key key)
    {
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
    SetCrossSection(3);
    EXPECT_EQ(FinderNames(), (QStringList{"Macropus giganteus", "Vombatus ursinus"}));
    FIniFiler.FShowAll = 1;
    FPane->UpdateDisplay({cUpdateTree, cOptShowAll});
    EXPECT_EQ(FinderNames(),
              (QStringList{"Dasyurus viverrinus", "Macropus giganteus", "Macropus rufus",
                           "Ornithorhynchus anatinus", "Vombatus ursinus"}));
}

TEST_F(TreePaneTest, TheFinderCompletesAPartialNameAndSelectsTheSpecies)
{
    Open(mdLook);
    QComboBox* box = FPane->FindForm()->ComboBox2;
    Type(box, "Macropus r", Qt::Key_Return);
    EXPECT_EQ(box->currentText(), "Macropus rufus");
    EXPECT_EQ(CurrentLevelId(), SpeciesLevelId(2));
    EXPECT_EQ(FPane->FSelectLevelId, SpeciesLevelId(2));

    // The main window then takes the selection, and the finder shows it.
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    FPane->SelectChanged(SpeciesLevelId(5));
    EXPECT_EQ(box->currentText(), "Ornithorhynchus anatinus");
}

TEST_F(TreePaneTest, BackspaceDropsTheCompletedTextFirst)
{
    Open(mdLook);
    QComboBox* box = FPane->FindForm()->ComboBox2;
    Type(box, "Macropus r", Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "Macropus ");
    Type(box, "Dasy", Qt::Key_Delete);
    EXPECT_EQ(box->currentText(), "Dasy");
}

TEST_F(TreePaneTest, AnUnknownNameFindsNothing)
{
    Open(mdLook);
    const int before = CurrentLevelId();
    Type(FPane->FindForm()->ComboBox2, "Zzz", Qt::Key_Return);
    EXPECT_EQ(CurrentLevelId(), before);
}

TEST_F(TreePaneTest, ChoosingAGroupWithoutTheSelectedSpeciesClearsTheSelection)
{
    WriteGroup("Kangaroos", "2\n3\n");
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdSearch);
    QComboBox* box = FPane->SelectForm()->ComboBox2;
    EXPECT_GE(box->findText("Kangaroos"), 0);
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
    ASSERT_TRUE(QDir().mkpath(FTemp.path() + "/Outside"));
    QFile outside(FTemp.path() + "/Outside/Escape" + cIds);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("1\n");
    outside.close();
    FIniFiler.SetSelectLevelId(SpeciesLevelId(5));
    Open(mdSearch);
    const QString group = FIniFiler.FSpecFile;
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FPane->FindForm()->GoBn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FView);
    const int before = CurrentLevelId();
    QTest::keyClick(FView, Qt::Key_Down);
    EXPECT_NE(CurrentLevelId(), before);
    EXPECT_EQ(FPane->FSelectLevelId, CurrentLevelId());
}

} // namespace
