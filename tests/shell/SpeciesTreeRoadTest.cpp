#include "MainWindowFixture.h"

#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include "ModalScript.h"
#include "treesrc/TFindForm.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>

namespace {

class SpeciesTreeRoad : public MainWindowFixture
{
};

// On the sample data: a cross-section criterion leaves some species in the tree; a click on one
// of them takes the program to Look mode with that species selected and named in the caption.
TEST_F(SpeciesTreeRoad, ACriterionHidesSpeciesAndAClickShowsOneInLookMode)
{
    Open(mdSearch);
    TSppTreeView* view = FForm->FSearchTree->TreeView();
    const int all = FForm->FTreeDefnServer->GetSpeciesList()->Count();
    ASSERT_EQ(ShownSpecies(*view).size(), all);
    ASSERT_GT(SplitByCrossSection(), 0) << "no cross-section state splits the sample species";
    const QModelIndexList shown = ShownSpecies(*view);
    EXPECT_EQ(shown.size(), FForm->FDefnServer->GetMatchCount());

    const QModelIndex species = shown.last();
    const TSppTreeNode& node = view->Model()->Node(view->Model()->NodeOf(species));
    view->scrollTo(species);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(species).center());
    ASSERT_TRUE(RunLoop(5000, [this] { return FForm->FIniFiler->FMode == mdLook; }));
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, node.Data.GetLevelId());
    EXPECT_EQ(view->Model()->NodeOf(view->currentIndex()), view->Model()->NodeOf(species));
    EXPECT_EQ(FForm->windowTitle(), "Vellora: " + node.Text);
}

// The Look finder takes either name, in any case; a species the criteria hide is offered with
// "Show all", which Escape declines; a name of no species is reported.
TEST_F(SpeciesTreeRoad, TheFinderFindsEitherNameAndOffersToShowAHiddenSpecies)
{
    Open(mdLook);
    ASSERT_GT(SplitByCrossSection(), 0);
    const TSpeciesList& list = *FForm->FTreeDefnServer->GetSpeciesList();
    const TSpeciesItem* shown = nullptr;
    const TSpeciesItem* hidden = nullptr;
    for (int i = 0; i < list.Count(); ++i)
        (list.GetHiddenIndex(i) ? hidden : shown) = list.Item(i);
    ASSERT_TRUE(shown && hidden);
    ASSERT_EQ(FForm->FIniFiler->FComName, 0) << "Latin names are shown";
    FModalGuard.stop();
    QLineEdit* edit = FForm->FSearchTree->FindForm()->ComboBox2->lineEdit();
    const struct
    {
        QString typed;
        Qt::Key answer;
        QString box;
        const TSpeciesItem* selected;
        int showAll;
    } cases[] = {
        {shown->FCommon.toUpper(), Qt::Key_Escape, "", shown, 0},
        {"Xyzzy", Qt::Key_Return, "No species of the group is called \"Xyzzy\".", shown, 0},
        {hidden->FCommon, Qt::Key_Escape, "does not match the search criteria", shown, 0},
        {hidden->FLatin.toLower(), Qt::Key_Return, "does not match the search criteria", hidden, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString box;
        ModalScript user([&](QDialog* dialog) {
            if (auto* message = qobject_cast<QMessageBox*>(dialog))
                box = message->text();
            QTest::keyClick(dialog, c.answer);
        });
        edit->setFocus();
        edit->setText(c.typed);
        QTest::keyClick(FForm->windowHandle(), Qt::Key_Return);
        const int wanted = TIniFiler::PackLevelId(ltSpecies, c.selected->FId);
        EXPECT_TRUE(RunLoop(3000, [&] { return FForm->FIniFiler->FSelectLevelId == wanted; }));
        EXPECT_EQ(box.isEmpty(), c.box.isEmpty());
        EXPECT_TRUE(box.contains(c.box)) << box.toStdString();
        EXPECT_EQ(FForm->FIniFiler->FShowAll, c.showAll);
    }
    EXPECT_TRUE(FForm->action("LookShowAllBn")->isChecked());
}

// A first start gives the tree room for a species' names; the width the user leaves is kept.
TEST_F(SpeciesTreeRoad, TheTreePaneStartsWideAndKeepsTheWidthTheUserLeaves)
{
    Open(mdLook);
    EXPECT_EQ(FForm->LeftPanel->width(), 260);
    FForm->MainSplit->setSizes({320, FForm->MainSplit->width() - 320});
    ASSERT_TRUE(FForm->TryClose());
    QFile profile(FUser.filePath("userprofile.ini"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(profile.readAll().contains("MainSplitPos=320"));
}

} // namespace
