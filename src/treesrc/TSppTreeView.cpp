#include "TSppTreeView.h"

#include "TSearchTreeForm.h"
#include "TSppTreeAnchor.h"
#include "TSppTreeModel.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/TElidedTipDelegate.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TOverrideCursor.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QMouseEvent>
#include <QScopeGuard>

namespace {

const QString cLookHint = QStringLiteral(
    "In Look Mode the Species Explorer lists the species in the Vellora database and allows you "
    "to choose which species to view.\r\n\r\nIf the 'Show All' button is selected, then all the "
    "species in the database will be visible in the Explorer. \r\nIf the 'Show All' button is "
    "not selected then only those species that match the current search key will be visible. "
    "\r\n\r\nSpecies can be selected by clicking with the left mouse button or scrolling with "
    "the arrow keys on your keyboard. Species can also be quickly located by entering the name "
    "in the Species Finder at the top of this Explorer. \r\n\r\nThe currently selected species "
    "will be shown with a blue highlight, and information about that species will be displayed "
    "in the Look View to the right.\r\n");
const QString cSearchHint = QStringLiteral(
    "In Search Mode the Species Explorer lists the species in the Vellora database that match "
    "the current Search key.\r\nAs the Search key is defined the Explorer will update to show "
    "only the matching species.  If the Search key is undefined then all species will be "
    "listed.\r\n\r\nSelecting a species while in Search mode will switch Vellora into Look mode "
    "and display the information about that species in the Look View. \r\n");

} // namespace

TSppTreeView::TSppTreeView(QWidget* owner) : QTreeView(owner)
{
    setObjectName("HwTreeView");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSortingEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    FModel = new TSppTreeModel(this);
    setModel(FModel);
    // The pane is narrow: a name it cuts short can still be read whole in its tooltip.
    setItemDelegate(new TElidedTipDelegate(this));
    FCompare.setCaseSensitivity(Qt::CaseSensitive);
    connect(this, &QTreeView::expanded, this, &TSppTreeView::FExpanding);
    connect(this, &QTreeView::collapsed, this, &TSppTreeView::FOnCollapse);
}

void TSppTreeView::Initialise(TSearchTreeForm* searchTree, TIniFiler* iniFiler,
                              TTreeDefnServer* treeDefnServer)
{
    FSearchTree = searchTree;
    FTreeDefnServer = treeDefnServer;
    FIniFiler = iniFiler;
    FModel->SetPictures(
        TProgramPictures::ImageList({"SUBCLASS", "SUBCLASSOPEN", "ORDER", "ORDEROPEN", "FAMILY",
                                     "FAMILYOPEN", "SPECIES", "SPECIESOPEN"}));
    FillNodes();
    HideSpecies();
    if (FIniFiler->FMode != mdSearch) {
        if (FIniFiler->FSelectLevelId != 0)
            ChangeSelect(FIniFiler->FSelectLevelId);
        else if (FModel->rowCount() > 0)
            setCurrentIndex(FModel->index(0, 0));
    }
    FHandlersOn = true;
    THintMenu::Offer(this, [this](const QPoint&) { FMouseDown(); });
}

// Latin species names are italic, common names upright.
void TSppTreeView::applyFont()
{
    setFont(FIniFiler->FStdFont);
    QFont species = font();
    species.setItalic(FIniFiler->FComName == 0);
    FModel->SetSpeciesFont(species);
}

// ---- Fill ----

void TSppTreeView::FillNodes()
{
    TOverrideCursor wait(Qt::WaitCursor);
    applyFont();
    FModel->BeginFill();
    auto finish = qScopeGuard([this] {
        FModel->Sort(FCompare);
        FModel->EndFill();
    });
    const TSpeciesList* species = FTreeDefnServer->GetSpeciesList();
    const TLevelTypeSet& levels = FIniFiler->FLevelTypeSet;
    const TGroupNames subClasses = FTreeDefnServer->LevelNames(ltSubClass);
    const TGroupNames orders =
        levels.contains(ltOrder) ? FTreeDefnServer->LevelNames(ltOrder) : TGroupNames();
    const TGroupNames families =
        levels.contains(ltFamily) ? FTreeDefnServer->LevelNames(ltFamily) : TGroupNames();
    FModel->Reserve(species->Count() + int(subClasses.size() + orders.size() + families.size()));
    for (int i = 0; i < species->Count(); ++i) {
        int parent = groupNode(TSppTreeModel::cRoot, species->GetSubClass(i), subClasses);
        if (levels.contains(ltOrder))
            parent = groupNode(parent, species->GetOrder(i), orders);
        if (levels.contains(ltFamily))
            parent = groupNode(parent, species->GetFamily(i), families);
        FModel->Node(AddChildNode(parent, species->GetLevelId(i), species->GetName(i))).Species = i;
    }
}

// The node of a sub-class, order or family, added under parent when the tree lacks it. One its
// table lacks is left to the server, which names it "Unknown id" and clears the selection.
int TSppTreeView::groupNode(int parent, int32_t levelId, const TGroupNames& names)
{
    const int node = LevelIdToNode(levelId);
    if (node >= 0)
        return node;
    TLevelType level;
    int id;
    TIniFiler::UnPackLevelId(levelId, level, id);
    const auto name = names.constFind(id);
    return AddChildNode(parent, levelId,
                        name != names.cend() ? *name : FTreeDefnServer->LevelIdToName(levelId));
}

int TSppTreeView::AddChildNode(int parent, int32_t levelId, const QString& name)
{
    TLevelType level;
    int id;
    TIniFiler::UnPackLevelId(levelId, level, id);
    THwNodeData data;
    data.initialise(id, level,
                    parent == TSppTreeModel::cRoot ? nullptr : &FModel->Node(parent).Data);
    return FModel->AddNode(parent, data, name);
}

int TSppTreeView::LevelIdToNode(int32_t levelId) const
{
    return levelId < 0 ? -1 : FModel->FindLevelId(levelId);
}

// ---- Hide ----

void TSppTreeView::HideSpecies()
{
    FMarking = FShowExcluded || FIniFiler->FMismatches > 0;
    FModel->BeginHide();
    hideNodes(TSppTreeModel::cRoot);
    describeFailures();
    FModel->EndHide();
    reopenNodes();
}

// Only the marks change, so the user keeps the open branches, the selection and the place they
// were looking at.
void TSppTreeView::SetShowExcluded(bool show)
{
    if (FShowExcluded == show)
        return;
    FShowExcluded = show;
    const TSppTreeAnchor anchor(*this);
    quietly([this] { HideSpecies(); });
    anchor.Restore(*this);
}

// A species out of play is excluded (and so shown) only while excluded species are asked for;
// one in play carries its count of failed criteria only while mismatches are allowed.
void TSppTreeView::markSpecies(TSppTreeNode& node, const TSpeciesList& list)
{
    node.Excluded = false;
    node.Failed = 0;
    node.FailedSet = 0;
    const int index = FMarking ? list.IndexOf(node.Data.FId, node.Species) : -1;
    if (index < 0)
        return;
    const bool hidden = list.GetHiddenIndex(index);
    node.Excluded = FShowExcluded && hidden;
    node.Failed = hidden ? 0 : list.GetFailedIndex(index);
    if (node.Excluded || node.Failed > 0)
        node.FailedSet = list.Item(index)->FailedCriteriaFor(FIniFiler->FExactMatch);
}

// Species share a few sets of failed criteria: each set is put in words once.
void TSppTreeView::describeFailures()
{
    QHash<uint32_t, QString> words;
    for (int n = 1; FMarking && n < FModel->Count(); ++n) {
        const uint32_t failed = FModel->Node(n).FailedSet;
        if (failed == 0 || words.contains(failed))
            continue;
        words.insert(failed, FTreeDefnServer->GetFailedWords(failed));
    }
    FModel->SetFailedWords(std::move(words));
}

// Sets the hidden flags of the parent's children and everything below them, and shows those
// left; true when one stays shown.
bool TSppTreeView::hideNodes(int parent)
{
    const TSpeciesList& list = *FTreeDefnServer->GetSpeciesList();
    const bool hiding = FTreeDefnServer->HidesSpecies();
    bool anyShown = false;
    for (int n : FModel->Node(parent).Children) {
        TSppTreeNode& node = FModel->Node(n);
        if (!node.Children.empty())
            node.Hidden = !hideNodes(n);
        else if (node.Data.FLevel == ltSpecies) {
            markSpecies(node, list);
            node.Hidden = !node.Excluded && hiding && list.GetHiddenId(node.Data.FId, node.Species);
        } else
            node.Hidden = hideEmptyGroup(n);
        anyShown = anyShown || !node.Hidden;
    }
    FModel->ShowChildren(parent);
    return anyShown;
}

// A group without species is hidden unless species are being edited; a selection on it moves
// to its parent.
bool TSppTreeView::hideEmptyGroup(int node)
{
    if (FIniFiler->FEditSettor.FEditingSpp)
        return false;
    const TSppTreeNode& group = FModel->Node(node);
    if (group.Data.GetLevelId() == FIniFiler->FSelectLevelId) {
        const std::vector<int>& roots = FModel->Node(TSppTreeModel::cRoot).Children;
        const int parent = group.Parent != TSppTreeModel::cRoot ? group.Parent
                           : roots.empty()                      ? -1
                                                                : roots.front();
        FIniFiler->SetSelectLevelId(parent < 0 ? 0 : FModel->Node(parent).Data.GetLevelId());
    }
    return true;
}

// A group that was open when it was hidden opens again when it comes back.
void TSppTreeView::reopenNodes()
{
    for (int n : FModel->Groups())
        if (FModel->Node(n).Open && !FModel->Node(n).Hidden)
            setExpanded(FModel->IndexOf(n), true);
}

// ---- Rebuild and selection ----

// The open branches and the selection outlast a re-hide in every mode: a user narrowing the
// search goes on from where they were in the tree. Only ForceToRoot folds it.
void TSppTreeView::RebuildTree(bool refill)
{
    quietly([this, refill] {
        const TSppTreeAnchor anchor(*this);
        if (refill)
            FillNodes();
        HideSpecies();
        switch (FIniFiler->FMode) {
        case mdSearch:
            // A refill numbers the nodes afresh: the place held by node is gone with them.
            if (!refill)
                anchor.Restore(*this);
            restoreCurrent();
            break;
        case mdLook:
        case mdEdit:
            ChangeSelect(FIniFiler->FSelectLevelId);
            break;
        default:
            return;
        }
        showLoneSpecies();
    });
}

// A selected node that a re-hide took away is selected again when it comes back on a row of
// its own. Nothing is opened and the keyboard stays where it is: the user is busy with the
// search key.
void TSppTreeView::restoreCurrent()
{
    if (currentIndex().isValid())
        return;
    const QModelIndex index = FModel->IndexOf(LevelIdToNode(FIniFiler->FSelectLevelId));
    if (!index.isValid())
        return;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        if (!isExpanded(p))
            return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// One species left is the answer the user is after: its groups open to show it. Each group on
// its way then shows exactly one node.
void TSppTreeView::showLoneSpecies()
{
    int node = TSppTreeModel::cRoot;
    while (FModel->Node(node).Shown.size() == 1 && FModel->Node(node).Data.FLevel != ltSpecies)
        node = FModel->Node(node).Shown.front();
    if (FModel->Node(node).Data.FLevel != ltSpecies)
        return;
    const QModelIndex species = FModel->IndexOf(node);
    for (QModelIndex p = species.parent(); p.isValid(); p = p.parent())
        expand(p);
    scrollTo(species);
}

// Changes made by code are neither drawn one by one nor reported as the user's moves.
void TSppTreeView::quietly(const std::function<void()>& change)
{
    TOverrideCursor wait(Qt::WaitCursor);
    setUpdatesEnabled(false);
    const bool handlers = FHandlersOn;
    FHandlersOn = false;
    auto resume = qScopeGuard([this, handlers] {
        FHandlersOn = handlers;
        setUpdatesEnabled(true);
    });
    change();
}

void TSppTreeView::ChangeSelect(int32_t levelId)
{
    if (levelId == 0)
        return;
    if (FIniFiler->GetSelectLevel() == ltSpecies && !FTreeDefnServer->NodeInSelect(levelId))
        return;
    TOverrideCursor wait(Qt::WaitCursor);
    const QModelIndex index = FModel->IndexOf(LevelIdToNode(levelId));
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        EnsureParentVisible(index);
    }
    if (isVisible())
        setFocus();
}

void TSppTreeView::EnsureParentVisible(const QModelIndex& index)
{
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        expand(p);
    scrollTo(index);
    const int rowHeight = qMax(1, sizeHintForRow(0));
    const int rows = qMax(1, viewport()->height() / rowHeight);
    QModelIndex top = index;
    for (int step = 1; step < rows && top.parent().isValid(); ++step)
        top = top.parent();
    scrollTo(top, QAbstractItemView::PositionAtTop);
    scrollTo(index, QAbstractItemView::EnsureVisible);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

// The first root becomes the current node too, and none of this is reported: collapsing the
// root that holds the current node would otherwise make that root the user's choice.
void TSppTreeView::ForceToRoot()
{
    if (FModel->rowCount() == 0)
        return;
    quietly([this] {
        const QModelIndex first = FModel->index(0, 0);
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        for (int row = 0; row < FModel->rowCount(); ++row)
            collapse(FModel->index(row, 0));
        scrollTo(first);
    });
}

int TSppTreeView::SelectedNode() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : FModel->NodeOf(selected.first());
}

void TSppTreeView::UpdateDisplay(const TByteSet& bs)
{
    if (bs.contains(cUpdateDesk) && bs.contains(cOptStdFont)) {
        applyFont();
        viewport()->update();
    }
    if (bs.contains(cUpdateTree))
        RebuildTree(bs.contains(cOptLevelSet) || bs.contains(cOptComName) ||
                    bs.contains(cOptImport) || bs.contains(cOptSelectSpp));
    if (bs.contains(cUpdatePaths))
        RebuildTree(true);
}

// ---- Events ----

void TSppTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (FHandlersOn)
        FItemFocused(current);
}

void TSppTreeView::FItemFocused(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    const int32_t levelId = FModel->Node(FModel->NodeOf(current)).Data.GetLevelId();
    if (levelId != FIniFiler->FSelectLevelId)
        FSearchTree->WMSelectChanged(levelId);
}

// The pictures follow the node's state even while handlers are off.
void TSppTreeView::FExpanding(const QModelIndex& index)
{
    FModel->SetOpen(FModel->NodeOf(index), true);
}

void TSppTreeView::FOnCollapse(const QModelIndex& index)
{
    FModel->SetOpen(FModel->NodeOf(index), false);
    if (FHandlersOn)
        SelectParent(index);
}

void TSppTreeView::SelectParent(const QModelIndex& collapsed)
{
    for (QModelIndex p = currentIndex().parent(); p.isValid(); p = p.parent()) {
        if (p == collapsed) {
            selectionModel()->setCurrentIndex(collapsed, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

// In Search mode a click on a species, even the selected one, is a choice: the selection is
// cleared first so that the main window sees a change and shows the species in Look mode.
void TSppTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || FIniFiler->FMode != mdSearch)
        return;
    const int node = FModel->NodeOf(indexAt(event->position().toPoint()));
    if (node < 0 || FModel->Node(node).Data.FLevel != ltSpecies)
        return;
    FIniFiler->SetSelectLevelId(0);
    FSearchTree->WMSelectChanged(FModel->Node(node).Data.GetLevelId());
}

void TSppTreeView::FMouseDown()
{
    if (!FHandlersOn)
        return;
    if (FIniFiler->FMode == mdLook) {
        gHintCaption = QStringLiteral("Species Explorer");
        gHintString = cLookHint;
    } else if (FIniFiler->FMode == mdSearch) {
        gHintCaption = QStringLiteral("Species Explorer");
        gHintString = cSearchHint;
    }
}
