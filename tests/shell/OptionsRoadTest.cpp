/*
 * Drives the options dialog the way a user would and checks what follows in the species tree and
 * in the saved profile. Options stops the modal guard, arms a whenShown handler that plays the
 * user's part and then presses OK, triggers the menu command, and restarts the guard. Each test
 * hands Options the clicks to make. Levels walks the tree model to collect which level types
 * appear and how many species rows it holds.
 */
#include "../treesrc/NameDialogScript.h"
#include "MainWindowFixture.h"
#include "WhenShown.h"
#include "core/TIntList.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "settings/TGlobalOptForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>

namespace {

// A check box reacts to a click on its indicator.
void clickBox(QCheckBox* box)
{
    // The press lands 8 pixels in from the left edge at half the box's height, over the indicator
    // rather than the caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The level types of the shown nodes, and how many species are shown.
void Levels(const TSppTreeView& view, const QModelIndex& parent, TLevelTypeSet& levels,
            int& species)
{
    // Recurses depth first through every row the model holds under parent, expanded or not. levels
    // and species only grow, so callers clear them before a fresh count.
    for (int row = 0; row < view.model()->rowCount(parent); ++row) {
        const QModelIndex index = view.model()->index(row, 0, parent);
        const TLevelType level = view.Model()->Node(view.Model()->NodeOf(index)).Data.FLevel;
        levels.include(level);
        species += level == ltSpecies ? 1 : 0;
        Levels(view, index, levels, species);
    }
}

class OptionsRoad : public MainWindowFixture
{
protected:
    TSppTreeView* View() const { return FForm->FSearchTree->TreeView(); }

    // Opens the options dialog from its menu command with the user's part played by act.
    void Options(const std::function<void(TGlobalOptForm*)>& act)
    {
        // The dialog is modal, so the guard is off while it runs and is restarted with 50 once
        // trigger returns. The handler is armed first because the dialog has to be answered while
        // it is shown.
        FModalGuard.stop();
        whenShown<TGlobalOptForm>([act](TGlobalOptForm* form) {
            act(form);
            QTest::mouseClick(form->OkBn, Qt::LeftButton);
        });
        FForm->action("GlobalOptionsMu")->trigger();
        FModalGuard.start(50);
    }
};

TEST_F(OptionsRoad, HidingOrdersAndFamiliesRebuildsTheTree)
{
    Open(mdLook);
    TLevelTypeSet levels;
    int species = 0;
    Levels(*View(), {}, levels, species);
    ASSERT_TRUE(levels.contains(ltOrder) && levels.contains(ltFamily));
    const int all = species;

    // Each click toggles its box, so this pair hides both levels from the defaults. The species
    // count must not change, because only the grouping above the species goes.
    Options([](TGlobalOptForm* form) {
        clickBox(form->OrderCb);
        clickBox(form->FamilyCb);
    });
    levels.clear();
    species = 0;
    Levels(*View(), {}, levels, species);
    EXPECT_FALSE(levels.contains(ltOrder));
    EXPECT_FALSE(levels.contains(ltFamily));
    EXPECT_EQ(species, all);

    // A second click on Family alone brings families back while orders stay hidden.
    Options([](TGlobalOptForm* form) { clickBox(form->FamilyCb); });
    levels.clear();
    Levels(*View(), {}, levels, species);
    EXPECT_FALSE(levels.contains(ltOrder));
    EXPECT_TRUE(levels.contains(ltFamily));
}

// The chosen font reaches the tree at once and comes back from the profile after a restart.
TEST_F(OptionsRoad, TheStandardFontIsAppliedAndKept)
{
    Open(mdLook);
    const QFont chosen("DejaVu Serif", 15);
    // The font dialog's handler is armed inside the options handler, before the button that opens
    // it is clicked.
    Options([&chosen](TGlobalOptForm* form) {
        whenShown<QFontDialog>([&chosen](QFontDialog* dialog) {
            dialog->setCurrentFont(chosen);
            dialog->accept();
        });
        QTest::mouseClick(form->StdFontBn, Qt::LeftButton);
    });
    EXPECT_EQ(View()->font().family(), chosen.family());
    EXPECT_EQ(View()->font().pointSize(), chosen.pointSize());

    // Writing the profile and reading it into a new TIniFiler pointed at the same user folder
    // plays the part of a restart.
    FForm->FIniFiler->WriteUserProfile();
    TIniFiler restarted;
    restarted.initialise(nullptr);
    restarted.FUserDir = FUser.path();
    restarted.ReadUserProfile();
    EXPECT_EQ(restarted.FStdFont.family(), chosen.family());
    EXPECT_EQ(restarted.FStdFont.pointSize(), chosen.pointSize());
}

// The Group button makes a group of the species matching the search and makes it current.
TEST_F(OptionsRoad, AGroupFromTheSearchHoldsTheMatchingSpecies)
{
    Open(mdSearch);
    ASSERT_GT(SplitByCrossSection(), 0);
    const int matching = FForm->FDefnServer->GetMatchCount();

    // The group name dialog is modal too, so the script that answers it with "Matching" is armed
    // while the guard is off.
    FModalGuard.stop();
    NameDialogScript script{"Matching"};
    script.Arm();
    FForm->action("GroupBn")->trigger();
    FModalGuard.start(50);
    EXPECT_TRUE(script.prompt.startsWith("This will create a new secies group"));
    TIntList ids;
    ASSERT_TRUE(ids.ReadFromFile(FUser.filePath("SpecList/Matching.ids")));
    EXPECT_EQ(ids.Count(), matching);
    EXPECT_EQ(FForm->FIniFiler->FSpecFile, "Matching");
    EXPECT_EQ(FForm->FTreeDefnServer->GetSpeciesList()->Count(), matching);

    // State 0 clears the cross-section criterion, so the tree falls back to the whole current
    // group, which is the one just made.
    FForm->FSearchDefnServer->SetMatchAsInt(dfXct, 0);
    TLevelTypeSet levels;
    int species = 0;
    Levels(*View(), {}, levels, species);
    EXPECT_EQ(species, matching) << "with no criterion the tree holds the group";
}

} // namespace
