#pragma once

#include "THwNodeData.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <vector>

class QCollator;

// One node of the species tree. Nodes are numbered; node 0 is the invisible root whose
// children are the tree's root nodes.
struct TSppTreeNode
{
    THwNodeData Data;
    // A species' place in the species list when the tree was filled, -1 for a group.
    int Species = -1;
    QString Text;
    int Parent = 0;
    std::vector<int> Children; // in display order
    std::vector<int> Shown;    // the children that are not hidden, in display order
    int Row = -1;              // position among the parent's shown children
    bool Hidden = false;
    bool Open = false;
    // A species the match took out of play, shown only while excluded species are asked for.
    bool Excluded = false;
    // The criteria the species failed (one bit, 1 << feature, each) and how many.
    uint32_t FailedSet = 0;
    int Failed = 0;
};

// The nodes of the species tree as a model for the tree view. Hidden nodes are filtered out
// here rather than hidden row by row in the view.
class TSppTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int cRoot = 0;

    explicit TSppTreeModel(QObject* parent);

    // A fill starts from an empty tree and ends with every node shown.
    void BeginFill();
    void EndFill();
    // Between BeginFill and EndFill: room for that many nodes besides the root, so that a large
    // tree is not left in a block twice its size by the growth of its node list.
    void Reserve(int nodes);
    // Between BeginFill and EndFill: adds a child of parent (cRoot for a root node).
    int AddNode(int parent, const THwNodeData& data, const QString& text);
    // Puts the children of every node in ascending order of their texts.
    void Sort(const QCollator& collator);

    int Count() const { return int(FNodes.size()); }
    TSppTreeNode& Node(int node) { return FNodes[size_t(node)]; }
    const TSppTreeNode& Node(int node) const { return FNodes[size_t(node)]; }
    // The node with that level id, -1 when there is none.
    int FindLevelId(int32_t levelId) const { return FByLevelId.value(levelId, -1); }
    // A re-hide of the tree: BeginHide before any hidden flag changes, ShowChildren for each node
    // once its children's flags are set, EndHide after the last, which moves the view's few
    // persistent indexes in one layout change whatever the tree size.
    void BeginHide();
    // Shows the children whose hidden flags are clear and takes the others out of the view.
    void ShowChildren(int node);
    void EndHide();
    // The nodes that have children, in the order they were added.
    const std::vector<int>& Groups() const { return FGroups; }

    // Invalid for a hidden node or one below a hidden node.
    QModelIndex IndexOf(int node) const;
    // -1 for an invalid index.
    int NodeOf(const QModelIndex& index) const;

    void SetOpen(int node, bool open);
    // Closed and open picture of each level, from sub-class to species.
    void SetPictures(const QList<QIcon>& pictures);
    void SetSpeciesFont(const QFont& font) { FSpeciesFont = font; }
    // The failed criteria in words by their set; a species with failed criteria shows the
    // count beside its name, an excluded one is greyed and shows the words.
    void SetFailedWords(QHash<uint32_t, QString> words) { FFailedWords = std::move(words); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString displayText(const TSppTreeNode& node) const;
    int picture(const TSppTreeNode& node) const;

    std::vector<TSppTreeNode> FNodes;
    std::vector<int> FGroups;
    // The nodes of the view's persistent indexes while a re-hide runs.
    QModelIndexList FPersistent;
    std::vector<int> FPersistentNodes;
    QHash<int32_t, int> FByLevelId;
    QList<QIcon> FPictures;
    QFont FSpeciesFont;
    QHash<uint32_t, QString> FFailedWords;
};
