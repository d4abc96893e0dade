#include "RefEditorFixture.h"

#include "WhenShown.h"
#include "collcheck/TCheckReport.h"
#include "collcheckui/TCollectionCheckForm.h"
#include "refdata/TSpeciesReader.h"
#include "refeditor/TNamesPage.h"
#include "refeditor/TSpeciesEditForm.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

// Tools › Check the collection from the main window on a copy of the sample data: a line of the
// report opens its species in the species editor, and what the editor saves is checked again.
namespace {

class CollectionCheckRoad : public RefEditorFixture
{
protected:
    // The first line of the exact sets naming two species, and those species' ids.
    static QTreeWidgetItem* PairLine(TCollectionCheckForm* form, QList<int>& ids)
    {
        for (const TCheckFinding& finding : form->Findings()) {
            if (finding.Kind != ckExactSets || finding.Species.size() != 2)
                continue;
            ids = {finding.Species[0].Id, finding.Species[1].Id};
            return form->ReportTree
                ->findItems(TCheckReport::SpeciesWords(finding.Species),
                            Qt::MatchExactly | Qt::MatchRecursive, 1)
                .value(0);
        }
        return nullptr;
    }
};

// The command sits in the Tools menu, before Help.
TEST_F(CollectionCheckRoad, ToolsOffersTheCheckBeforeHelp)
{
    OpenOnCopy(mdLook);
    QMenu* tools = FForm->findChild<QMenu*>("ToolsMu");
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->title(), "&Tools");
    const QList<QAction*> menus = FForm->menuBar()->actions();
    EXPECT_EQ(menus.indexOf(tools->menuAction()) + 1,
              menus.indexOf(FForm->findChild<QMenu*>("HelpMu")->menuAction()));
    ASSERT_TRUE(tools->actions().contains(FForm->action("CheckCollectionMu")));
    EXPECT_EQ(FForm->action("CheckCollectionMu")->text(), "&Check the collection...");
}

// Enter on a species of a set the key cannot tell apart opens it in the editor; a new
// cross-section saved there tells it from the other, and the report, checked again, no longer
// names the two together.
TEST_F(CollectionCheckRoad, ASpeciesMendedInTheEditorLeavesTheReport)
{
    OpenOnCopy(mdLook);
    bool shown = false;
    QList<int> pair;
    QString editedLatin;
    whenShown<TCollectionCheckForm>([&](TCollectionCheckForm* form) {
        shown = true;
        QTreeWidgetItem* line = PairLine(form, pair);
        ASSERT_TRUE(line) << "the sample data has a pair the key cannot tell apart";
        const TSpeciesReader reader(*FForm->FDefnServer);
        const int other = reader.Load(pair[1]).Usual[dfXct].value_or(0);
        ASSERT_NE(other, 0);
        whenShown<TSpeciesEditForm>([&](TSpeciesEditForm* editor) {
            editedLatin = qobject_cast<TNamesPage*>(editor->Page("NamesPage"))->LatinEd->text();
            ChooseState(editor, dfXct, other % (cNumXct - 1) + 1);
            EXPECT_EQ(ClickOk(editor), QString());
        });
        line->setExpanded(true);
        form->ReportTree->setFocus();
        form->ReportTree->setCurrentItem(line->child(0));
        QTest::keyClick(form->ReportTree, Qt::Key_Return);
        QList<int> still;
        EXPECT_TRUE(PairLine(form, still) == nullptr || still != pair);
        EXPECT_TRUE(form->isVisible());
        QTest::keyClick(form->ReportTree, Qt::Key_Escape);
    });
    FForm->action("CheckCollectionMu")->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(editedLatin, TSpeciesReader(*FForm->FDefnServer).Load(pair[0]).Latin);
}

} // namespace
