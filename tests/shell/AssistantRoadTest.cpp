#include "SearchFixture.h"
#include "WhenShown.h"

#include "core/TFeatureRanking.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/TBestFeatureForm.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSpinEdit.h"
#include "settings/TIniFiler.h"
#include "treesrc/TDifferencesForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

// The identification aids as a user reaches them from the main window on the sample data.
namespace {

class AssistantRoad : public SearchFixture
{
protected:
    // Runs the action while the dialog of type T is scripted by act, with the guard against
    // unasked boxes off meanwhile.
    template <class T>
    void WithDialog(const std::function<void(T*)>& act, const std::function<void()>& open)
    {
        FModalGuard.stop();
        bool ran = false;
        whenShown<T>([&ran, act](T* dialog) {
            act(dialog);
            ran = true;
        });
        open();
        EXPECT_TRUE(RunLoop(2000, [&ran] { return ran; }));
        FModalGuard.start(50);
    }
};

// The features are ranked by the species expected to remain, and Enter on the first opens its
// page; after an answer the ranking is made again over the species left.
TEST_F(AssistantRoad, BestNextFeatureOpensThePageOfTheFeatureChosen)
{
    Open(mdSearch);
    ShowPage(TSearchForm::cLocTab);
    QString first;
    int listed = 0;
    WithDialog<TBestFeatureForm>(
        [&](TBestFeatureForm* form) {
            listed = form->FeatureList->topLevelItemCount();
            first = form->FeatureList->currentItem()->text(0);
            EXPECT_TRUE(form->CountLbl->text().startsWith(
                QString::number(FForm->FDefnServer->GetMatchCount()) + " species in play"));
            QTest::keyClick(form->FeatureList, Qt::Key_Return);
        },
        [this] { Click("BestFeatureBn"); });
    EXPECT_EQ(listed, 10) << "nothing is set";
    const std::vector<TFeatureRank> ranks = TFeatureRanking::Rank(
        *FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList, *FForm->FIniFiler);
    ASSERT_FALSE(ranks.empty());
    ASSERT_TRUE(ranks.front().FSeparates);
    EXPECT_EQ(Search()->SearchPageControl->currentIndex(),
              TSearchForm::PageOfFeature(ranks.front().FFeature))
        << first.toStdString();

    // Escape leaves the page as it is; a set cross-section is no longer offered.
    ASSERT_GT(SplitByCrossSection(), 0);
    ShowPage(TSearchForm::cLocTab);
    QStringList names;
    WithDialog<TBestFeatureForm>(
        [&names](TBestFeatureForm* form) {
            for (int i = 0; i < form->FeatureList->topLevelItemCount(); ++i)
                names << form->FeatureList->topLevelItem(i)->text(0);
            QTest::keyClick(form->FeatureList, Qt::Key_Escape);
        },
        [this] { FForm->menu("SearchPopup")->findChild<QAction*>("BestFeatureMu")->trigger(); });
    EXPECT_EQ(names.size(), 9);
    EXPECT_FALSE(names.contains("Cross-section"));
    EXPECT_EQ(Search()->SearchPageControl->currentIndex(), TSearchForm::cLocTab);
}

// A page holds several features: the one chosen comes into view with its title at the top
// (as far as the page scrolls) and its picture, or its entry, holding the keyboard.
TEST_F(AssistantRoad, BestNextBringsTheChosenFeatureIntoViewOnItsPage)
{
    Open(mdSearch);
    FForm->resize(900, 600);
    const TDiagFeature features[] = {dfScPattern, dfScMargin, dfScDistance, dfProfile,
                                     dfHairTip,   dfDiameter, dfMedulla};
    for (const TDiagFeature feature : features) {
        SCOPED_TRACE(testing::Message() << "feature " << feature);
        ShowPage(TSearchForm::cLocTab);
        WithDialog<TBestFeatureForm>(
            [feature](TBestFeatureForm* form) {
                for (int i = 0; i < form->FeatureList->topLevelItemCount(); ++i)
                    if (form->FeatureList->topLevelItem(i)->data(0, Qt::UserRole).toInt() ==
                        feature)
                        form->FeatureList->setCurrentItem(form->FeatureList->topLevelItem(i));
                QTest::keyClick(form->FeatureList, Qt::Key_Return);
            },
            [this] { Click("BestFeatureBn"); });
        Settle();
        EXPECT_EQ(Search()->SearchPageControl->currentIndex(), TSearchForm::PageOfFeature(feature));
        QWidget* focus = FForm->focusWidget();
        ASSERT_NE(focus, nullptr);
        if (feature == dfDiameter) {
            EXPECT_EQ(focus, static_cast<QWidget*>(Entry(feature)));
            continue;
        }
        TImagePanelList* list = List(feature);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->Container()->isAncestorOf(focus)) << focus->objectName().toStdString();
        QScrollArea* scroll = nullptr;
        for (QWidget* up = list->Container(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(scroll, nullptr);
        const QRect view = scroll->viewport()->rect();
        const QRect title(list->Title()->mapTo(scroll->viewport(), QPoint(0, 0)),
                          list->Title()->size());
        const QRect picture(focus->mapTo(scroll->viewport(), QPoint(0, 0)), focus->size());
        EXPECT_TRUE(view.contains(picture)) << picture.y() << " in " << view.height();
        const QScrollBar* bar = scroll->verticalScrollBar();
        EXPECT_TRUE(title.top() == 0 || (bar->value() == bar->maximum() && view.contains(title)))
            << title.top() << ", scrolled " << bar->value() << " of " << bar->maximum();
    }
}

// The dialog opened from the Look menu starts with the selected species ticked; a second
// species brings the table.
TEST_F(AssistantRoad, DifferencesStartFromTheSelectedSpecies)
{
    Open(mdLook);
    const int first = FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList->GetId(0);
    FForm->FIniFiler->SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, first));
    QString status;
    QString table;
    WithDialog<TDifferencesForm>(
        [&](TDifferencesForm* form) {
            EXPECT_EQ(form->Chosen(), std::vector<int>{first});
            const int second =
                FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList->GetId(1);
            EXPECT_TRUE(form->Tick(second, true));
            status = form->StatusLbl->text();
            table = form->TableView->toPlainText();
            QTest::keyClick(form->SpeciesList, Qt::Key_Escape);
        },
        [this] { FForm->menu("LookPopup")->findChild<QAction*>("LookDiffMu")->trigger(); });
    EXPECT_EQ(status, "2 species compared.");
    EXPECT_TRUE(table.startsWith("Differences between 2 species")) << table.toStdString();
}

// With "Show all", an excluded species can be looked at: the Look form says above its pages
// which criteria excluded it; a matching species has no such line.
TEST_F(AssistantRoad, LookModeSaysWhyTheSelectedSpeciesIsExcluded)
{
    Open(mdLook);
    ASSERT_GT(SplitByCrossSection(), 0);
    Click("LookShowAllBn");
    const TSpeciesList& list = *FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList;
    int excluded = 0;
    int matching = 0;
    for (int i = 0; i < list.Count(); ++i)
        (list.GetHiddenIndex(i) ? excluded : matching) = list.GetId(i);
    ASSERT_TRUE(excluded != 0 && matching != 0);
    QLabel* line = FForm->FLook->ExcludedLbl;
    const struct
    {
        int id;
        bool shown;
    } cases[] = {{excluded, true}, {matching, false}, {excluded, true}};
    for (const auto& c : cases) {
        FForm->SelectChanged(TIniFiler::PackLevelId(ltSpecies, c.id));
        EXPECT_EQ(line->isVisible(), c.shown) << c.id;
        if (c.shown) {
            EXPECT_TRUE(line->text().startsWith("Excluded by the search key: Cross-section: "))
                << line->text().toStdString();
        }
    }
}

// Keyboard only: Tab from the find box to the list, a typed name finds the species, Space ticks
// it; a sixth species is refused.
TEST_F(AssistantRoad, DifferencesByKeyboardTakeFiveSpeciesAtMost)
{
    Open(mdLook);
    FForm->FIniFiler->SetSelectLevelId(0);
    QStringList order;
    QStringList ticked;
    QString refused;
    WithDialog<TDifferencesForm>(
        [&](TDifferencesForm* form) {
            form->FindEd->setFocus();
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
                order << form->focusWidget()->objectName();
            }
            form->FindEd->setFocus();
            for (int row = 0; row < 6; ++row) {
                const QString name = form->SpeciesList->item(row)->text();
                form->FindEd->selectAll();
                QTest::keyClicks(form->FindEd, name);
                QTest::keyClick(form->FindEd, Qt::Key_Tab);
                QTest::keyClick(form->SpeciesList, Qt::Key_Space);
                if (form->SpeciesList->currentItem()->checkState() == Qt::Checked)
                    ticked << form->SpeciesList->currentItem()->text();
                form->FindEd->setFocus();
            }
            refused = form->StatusLbl->text();
            EXPECT_EQ(form->Chosen().size(), 5u);
            QTest::keyClick(form->FindEd, Qt::Key_Return);
        },
        [this] { FForm->menu("LookPopup")->findChild<QAction*>("LookDiffMu")->trigger(); });
    EXPECT_EQ(order, (QStringList{"SpeciesList", "TableView", "HelpBn", "CloseBn"}));
    EXPECT_EQ(ticked.size(), 5);
    EXPECT_EQ(refused, "At most 5 species: untick one first.");
}

} // namespace
