/*
 * Gives Search-mode tests the user's ways into the Search pages: clicking tabs, pictures and
 * toolbar buttons, and typing into entries, each followed by Settle so posted updates have run
 * before the test looks. List and Entry find controls by walking the form's tab list, and
 * ClickState and TypeMeasure use them after first making the right page current. Helpers that
 * ASSERT return early from themselves only, so callers that must stop wrap them in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "SearchFixture.h"

#include "core/TDefn.h"
#include "data/TSearchDefnServer.h"
#include "searchsrc/TBaseLocationTab.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImageMapForm.h"
#include "searchsrc/TImagePanel.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TImagePanelLists.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchProfileTab.h"
#include "searchsrc/TSearchSpin.h"
#include "searchsrc/TSearchSpins.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSearchTwainTab.h"
#include "searchsrc/TSpinEdit.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TSearchTwainTabForm.h"

#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

TSearchForm* SearchFixture::Search() const
{
    return FForm->FSearch;
}

void SearchFixture::ShowPage(int page)
{
    QTabBar* tabs = Search()->SearchPageControl->tabBar();
    // Clicks the centre of the tab's rectangle, as a user would, rather than setting the index
    // directly.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    Settle();
    ASSERT_EQ(Search()->SearchPageControl->currentIndex(), page);
}

TImagePanelList* SearchFixture::List(TDiagFeature feature) const
{
    TSearchTabList* tabs = Search()->TabList();
    // Twain tabs and profile tabs reach their lists in different ways; any other tab leaves lists
    // null and is skipped. The first list with the feature wins, and nullptr means no page has it.
    for (int page = 0; page < tabs->Count(); ++page) {
        TImagePanelLists* lists = nullptr;
        if (auto* twain = dynamic_cast<TSearchTwainTab*>(tabs->Tab(page)))
            lists = twain->TwainTab()->ImagePanelLists();
        else if (auto* profile = dynamic_cast<TSearchProfileTab*>(tabs->Tab(page)))
            lists = profile->ImagePanelLists();
        for (int i = 0; lists && i < lists->Count(); ++i)
            if (lists->List(i)->DiagFeature() == feature)
                return lists->List(i);
    }
    return nullptr;
}

void SearchFixture::ClickState(TDiagFeature feature, int state)
{
    TSearchTabList* tabs = Search()->TabList();
    // Every page that holds the feature is shown in turn, so the last such page is the one left
    // current.
    for (int page = 0; page < tabs->Count(); ++page)
        if (tabs->Tab(page)->DiagFeatures().contains(feature))
            ShowPage(page);
    TImagePanelList* list = List(feature);
    ASSERT_NE(list, nullptr);
    TImagePanel* panel = list->Panel(state);
    ASSERT_TRUE(panel->HasImage()) << "state " << state << " of feature " << feature;
    // Walks up through every enclosing THwScrollBox so each one scrolls the panel into view before
    // it is clicked.
    for (QWidget* up = panel; up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<THwScrollBox*>(up))
            scroll->ensureWidgetVisible(panel);
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    Settle();
}

TSpinEdit* SearchFixture::Entry(TDiagFeature feature) const
{
    auto* profile =
        dynamic_cast<TSearchProfileTab*>(Search()->TabList()->Tab(TSearchForm::cProfTab));
    // dfDiameter picks the first spin and any other feature picks the second. The tab at cProfTab
    // is taken to be a profile tab.
    return profile->SearchSpins()->Items(feature == dfDiameter ? 0 : 1)->Spin();
}

void SearchFixture::TypeMeasure(TDiagFeature feature, int value)
{
    ShowPage(TSearchForm::cProfTab);
    TSpinEdit* entry = Entry(feature);
    entry->setFocus();
    // Selecting all first makes the typed digits replace the old value, so 30 becomes "30" and not
    // the old text with 30 added.
    entry->selectAll();
    QTest::keyClicks(entry, QString::number(value));
    Settle();
}

TImageMapForm* SearchFixture::Map() const
{
    auto* tab = dynamic_cast<TBaseLocationTab*>(Search()->TabList()->Tab(TSearchForm::cLocTab));
    return tab ? tab->ImageMap() : nullptr;
}

QList<QPoint> SearchFixture::PointsOf(TLocation place) const
{
    // Reads the map as drawn and checks every second pixel on both axes, so a 100×80 panel tests
    // 50×40 = 2000 points. Map() must be non-null.
    const QImage shown = Map()->DrawPanel1->grab().toImage();
    const TDefn* defn = FForm->FSearchDefnServer->Defn();
    QList<QPoint> points;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            if (defn->ColorToLocation(shown.pixelColor(x, y)) == place)
                points << QPoint(x, y);
    return points;
}

QToolButton* SearchFixture::Button(const char* name) const
{
    QAction* action = FForm->action(name);
    // Returns the widget of the first toolbar carrying the action, or nullptr if no toolbar
    // carries it.
    for (QToolBar* bar : FForm->findChildren<QToolBar*>())
        if (bar->actions().contains(action))
            return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    return nullptr;
}

void SearchFixture::Click(const char* name)
{
    QToolButton* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

void SearchFixture::ExpectHintFollowsClicks(const char* name, const char* raised,
                                            const char* pressed)
{
    const bool before = FForm->action(name)->isChecked();
    // Before false gives the order true then false: the first click presses the button and shows
    // the pressed hint, and the second raises it again. The button is therefore left as it was
    // found.
    for (bool down : {!before, before}) {
        Click(name);
        EXPECT_EQ(FForm->action(name)->isChecked(), down) << name;
        EXPECT_EQ(FForm->action(name)->toolTip(), down ? pressed : raised) << name;
    }
}

QList<int> SearchFixture::ShownIds() const
{
    TSppTreeView* view = FForm->FSearchTree->TreeView();
    QList<int> ids;
    for (const QModelIndex& index : ShownSpecies(*view))
        ids << view->Model()->Node(view->Model()->NodeOf(index)).Data.FId;
    // Sorting lets callers compare against lists built in any order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void SearchFixture::Settle()
{
    // Three rounds let updates posted while the earlier rounds were handled run as well. Timers
    // that have not yet fired are not waited for.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
