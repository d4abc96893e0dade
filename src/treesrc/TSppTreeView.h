#pragma once

#include "core/TByteSet.h"

#include <QCollator>
#include <QHash>
#include <QTreeView>

#include <functional>

class TIniFiler;
class TSearchTreeForm;
class TSpeciesList;
class TSppTreeModel;
struct TSppTreeNode;
class TTreeDefnServer;

// The "Species Explorer": the species of the current group under their sub-classes, orders
// and families, with the species that fail the search hidden. The user's moves in the tree
// are reported to the pane as level ids.
class TSppTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TSppTreeView(QWidget* owner);

    void Initialise(TSearchTreeForm* searchTree, TIniFiler* iniFiler,
                    TTreeDefnServer* treeDefnServer);
    // Re-applies the hidden flags (after refilling, when asked) and restores the selection.
    void RebuildTree(bool refill);
    void ChangeSelect(int32_t levelId);
    // Selects the first root node and collapses the root nodes.
    void ForceToRoot();
    void UpdateDisplay(const TByteSet& bs);
    // The node with that level id, -1 when there is none.
    int LevelIdToNode(int32_t levelId) const;

    void FillNodes();
    // Hides every species the tree server hides, and every group left without a shown node.
    void HideSpecies();
    void EnsureParentVisible(const QModelIndex& index);
    // Shows the species the match took out of play too, greyed, with the criteria they failed.
    void SetShowExcluded(bool show);
    bool ShowExcluded() const { return FShowExcluded; }

    TSppTreeModel* Model() const { return FModel; }
    // The selected node, -1 when none.
    int SelectedNode() const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int AddChildNode(int parent, int32_t levelId, const QString& name);
    // The names of a level's groups by record id.
    using TGroupNames = QHash<int, QString>;
    int groupNode(int parent, int32_t levelId, const TGroupNames& names);
    bool hideNodes(int parent);
    bool hideEmptyGroup(int node);
    void markSpecies(TSppTreeNode& node, const TSpeciesList& list);
    void describeFailures();
    void applyFont();
    void reopenNodes();
    void restoreCurrent();
    void showLoneSpecies();
    void quietly(const std::function<void()>& change);
    void FItemFocused(const QModelIndex& current);
    void FExpanding(const QModelIndex& index);
    void FOnCollapse(const QModelIndex& index);
    void SelectParent(const QModelIndex& collapsed);
    void FMouseDown();

    TSppTreeModel* FModel = nullptr;
    TSearchTreeForm* FSearchTree = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    TIniFiler* FIniFiler = nullptr;
    QCollator FCompare;
    // Off while the tree is filled or rebuilt, so that changes made by code report nothing.
    bool FHandlersOn = false;
    bool FShowExcluded = false;
    // Whether the marks of failed criteria are wanted in the current rebuild.
    bool FMarking = false;
};
