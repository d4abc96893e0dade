/*
 * Builds the fixture's data through ServerFixture: three level tables and five species, with exact
 * matching switched on. It then opens a TSearchTreeForm over that data and provides helpers that
 * read the tree back as text, find nodes by their text, click them and query their tooltips. Open
 * creates the pane that TearDown deletes, and it must run before any helper that uses FPane or
 * FView. SetCrossSection changes the filer, resets the server's match list and then asks the pane
 * to re-hide, in that order.
 */
#include "TreeFixture.h"

#include "data/TTableLayouts.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {
// One row of a level table: id, Latin name and common name.
TRecord Taxon(int id, const QString& latin, const QString& common)
{
    return {{"id", id}, {"Latin", latin}, {"Common", common}};
}

// One species row, pointing at ids in the three level tables and carrying its cross-section state
// in xct.
TRecord Animal(int id, const QString& latin, const QString& common, int subClass, int order,
               int family, int xct)
{
    return {{"id", id},       {"Latin", latin},   {"Common", common}, {"SubClass", subClass},
            {"Order", order}, {"Family", family}, {"xct", xct}};
}

// Walks every row depth-first in display order, children right after their parent. Row counts come
// from the model, not the view, so collapsed branches are listed too.
void Collect(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
             QStringList& lines)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines << QString(depth * 2, ' ') + index.data().toString();
        Collect(model, index, depth + 1, lines);
    }
}
} // namespace

int SpeciesLevelId(int id)
{
    // Packs the species level with the record id, the same form in which the tree's nodes carry
    // their level ids.
    return TIniFiler::PackLevelId(ltSpecies, id);
}

void TreeFixture::SetUp()
{
    ServerFixture::SetUp();
    AddTable(TTableLayouts::Level(ltSubClass),
             {Taxon(1, "Marsupialia", "Marsupials"), Taxon(2, "Monotremata", "Monotremes")});
    AddTable(TTableLayouts::Level(ltOrder),
             {Taxon(10, "Diprotodontia", "Diprotodonts"), Taxon(11, "Dasyuromorphia", "Carnivores"),
              Taxon(12, "Monotremata", "Egg-laying mammals")});
    AddTable(TTableLayouts::Level(ltFamily),
             {Taxon(20, "Vombatidae", "Wombats"), Taxon(21, "Macropodidae", "Kangaroos"),
              Taxon(22, "Dasyuridae", "Quolls"), Taxon(23, "Ornithorhynchidae", "Platypus")});
    AddSpecies({Animal(1, "Vombatus ursinus", "common wombat", 1, 10, 20, 3),
                Animal(2, "Macropus rufus", "Red kangaroo", 1, 10, 21, 5),
                Animal(3, "Macropus giganteus", "Eastern grey kangaroo", 1, 10, 21, 3),
                Animal(4, "Dasyurus viverrinus", "Eastern quoll", 1, 11, 22, 5),
                Animal(5, "Ornithorhynchus anatinus", "Platypus", 2, 12, 23, 7)});
    // Every test matches exactly, which SetCrossSection relies on to select one state.
    FIniFiler.FExactMatch = 1;
}

void TreeFixture::TearDown()
{
    // The pane goes before the datasets it was given are closed; when Open never ran, FPane is
    // still null and delete does nothing.
    delete FPane;
    FTree.CloseDataSets();
    ServerFixture::TearDown();
}

void TreeFixture::Open(TMode mode, const QList<int>& group)
{
    // The mode and group are set before Start and the tree's initialise so that both read the
    // values this test asked for.
    FIniFiler.FMode = mode;
    SetGroup(group);
    Start();
    FTree.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    FPane = new TSearchTreeForm(nullptr);
    FPane->resize(300, 400);
    FPane->initialise(&FMainForm, &FIniFiler, &FTree);
    FView = FPane->TreeView();
    FPane->show();
    // RefreshDisplay builds the tree, and the wait for exposure lets later clicks and visual
    // rectangles use real geometry.
    FPane->RefreshDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FPane));
}

void TreeFixture::SetCrossSection(int state)
{
    FIniFiler.FXct = state;
    // The cached match list is dropped so that the re-hide applies the new FXct.
    FDefnServer->ResetMatchSpecies();
    FPane->UpdateDisplay({cUpdateTree, cOptSearch});
}

QStringList TreeFixture::Shown() const
{
    QStringList lines;
    Collect(*FView->model(), {}, 0, lines);
    return lines;
}

int TreeFixture::LevelIdOf(const QString& text) const
{
    const TSppTreeModel* model = FView->Model();
    // Node 0 is skipped, and the first node with the text wins.
    for (int n = 1; n < model->Count(); ++n)
        if (model->Node(n).Text == text)
            return model->Node(n).Data.GetLevelId();
    ADD_FAILURE() << "no node " << text.toStdString();
    return -1;
}

void TreeFixture::Click(const QString& text)
{
    const QModelIndex index = FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf(text)));
    ASSERT_TRUE(index.isValid()) << text.toStdString();
    // Scrolling first makes the centre of the row's rectangle lie inside the viewport where the
    // click lands.
    FView->scrollTo(index);
    QTest::mouseClick(FView->viewport(), Qt::LeftButton, {}, FView->visualRect(index).center());
}

int TreeFixture::CurrentLevelId() const
{
    const int node = FView->Model()->NodeOf(FView->currentIndex());
    // With no current index, NodeOf is negative and 0 is reported.
    return node < 0 ? 0 : FView->Model()->Node(node).Data.GetLevelId();
}

QString TreeFixture::TipOf(const QString& text)
{
    // A tip fades out a little after it is told to hide; a new one is shown at once.
    QToolTip::hideText();
    // Waits up to 2000 ms for the previous tip to be gone, so the text read below cannot be left
    // over from another node.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        ADD_FAILURE() << "the last tooltip stays";
    const QModelIndex index = FView->Model()->IndexOf(FView->LevelIdToNode(LevelIdOf(text)));
    if (!index.isValid()) {
        ADD_FAILURE() << "not shown: " << text.toStdString();
        return {};
    }
    FView->scrollTo(index);
    const QPoint at = FView->visualRect(index).center();
    // A ToolTip help event at the row's centre is what the view receives when the mouse rests
    // there; the result is read straight after it is sent.
    QHelpEvent event(QEvent::ToolTip, at, FView->viewport()->mapToGlobal(at));
    QApplication::sendEvent(FView->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
