/*
 * Holds the species tree as a flat vector of numbered nodes, with node 0 as the invisible root,
 * and serves it to a QTreeView. A fill runs BeginFill, Reserve, AddNode, Sort and then EndFill. A
 * re-hide runs BeginHide, sets the hidden flags, calls ShowChildren and ends with EndHide. Each
 * node's Shown list and Row define the rows the view sees, and every model index carries its node
 * number as its internal id.
 */
#include "TSppTreeModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

TSppTreeModel::TSppTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The root exists from construction, so Node(cRoot) and AddNode(cRoot, ...) are valid before
    // any fill.
    FNodes.emplace_back();
}

void TSppTreeModel::BeginFill()
{
    beginResetModel();
    // Released, not cleared: a smaller group must not keep the larger one's block.
    FNodes = std::vector<TSppTreeNode>();
    // The root is added back first so that the nodes added afterwards are numbered from 1.
    FNodes.emplace_back();
    FGroups.clear();
    FByLevelId.clear();
}

void TSppTreeModel::EndFill()
{
    // Groups are found again from the children, and the root is included when it has any. Since
    // new nodes are not hidden, each group then shows all of its children.
    FGroups.clear();
    for (int n = 0; n < Count(); ++n)
        if (!Node(n).Children.empty())
            FGroups.push_back(n);
    for (int group : FGroups)
        ShowChildren(group);
    endResetModel();
}

void TSppTreeModel::Reserve(int nodes)
{
    // The extra slot is for the root.
    FNodes.reserve(size_t(nodes) + 1);
    FByLevelId.reserve(nodes);
}

int TSppTreeModel::AddNode(int parent, const THwNodeData& data, const QString& text)
{
    const int node = Count();
    TSppTreeNode added;
    added.Data = data;
    added.Text = text;
    added.Parent = parent;
    FNodes.push_back(std::move(added));
    Node(parent).Children.push_back(node);
    // QHash::insert replaces an existing entry, so a duplicate level id maps to the node added
    // last.
    FByLevelId.insert(data.GetLevelId(), node);
    return node;
}

// Only Children is sorted, and Shown is rebuilt from it only in ShowChildren, so a sort must come
// before EndFill or a re-hide to reach the view. The stable sort keeps the order in which nodes
// were added when their keys are equal.
void TSppTreeModel::Sort(const QCollator& collator)
{
    // One key per node: comparing keys is far cheaper than comparing strings by locale.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(FNodes.size());
    for (const TSppTreeNode& node : FNodes)
        keys.push_back(collator.sortKey(node.Text));
    for (TSppTreeNode& node : FNodes)
        std::stable_sort(node.Children.begin(), node.Children.end(), [&keys](int a, int b) {
            return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
        });
}

void TSppTreeModel::ShowChildren(int node)
{
    TSppTreeNode& parent = Node(node);
    parent.Shown.clear();
    for (int child : parent.Children) {
        TSppTreeNode& c = Node(child);
        // For example, children A, B (hidden) and C give A row 0, B row -1 and C row 1.
        c.Row = c.Hidden ? -1 : int(parent.Shown.size());
        if (!c.Hidden)
            parent.Shown.push_back(child);
    }
}

void TSppTreeModel::BeginHide()
{
    emit layoutAboutToBeChanged();
    // Each persistent index is saved with its node number, because rows change once ShowChildren
    // rebuilds the shown lists.
    FPersistent = persistentIndexList();
    FPersistentNodes.clear();
    for (const QModelIndex& index : FPersistent)
        FPersistentNodes.push_back(NodeOf(index));
}

void TSppTreeModel::EndHide()
{
    QModelIndexList after;
    after.reserve(FPersistent.size());
    for (int node : FPersistentNodes)
        after.append(node < 0 ? QModelIndex() : IndexOf(node));
    changePersistentIndexList(FPersistent, after);
    FPersistent.clear();
    emit layoutChanged();
}

QModelIndex TSppTreeModel::IndexOf(int node) const
{
    if (node <= cRoot || node >= Count())
        return {};
    // A node under a hidden ancestor cannot be reached from the view, whatever its own flag says.
    for (int n = node; n != cRoot; n = Node(n).Parent)
        if (Node(n).Hidden)
            return {};
    return createIndex(Node(node).Row, 0, quintptr(node));
}

int TSppTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? int(index.internalId()) : -1;
}

void TSppTreeModel::SetOpen(int node, bool open)
{
    if (Node(node).Open == open)
        return;
    Node(node).Open = open;
    const QModelIndex index = IndexOf(node);
    // Only the picture depends on Open, so only the decoration role is reported.
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
}

void TSppTreeModel::SetPictures(const QList<QIcon>& pictures)
{
    FPictures = pictures;
}

QModelIndex TSppTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const int p = parent.isValid() ? NodeOf(parent) : cRoot;
    const std::vector<int>& shown = Node(p).Shown;
    if (column != 0 || row < 0 || size_t(row) >= shown.size())
        return {};
    return createIndex(row, 0, quintptr(shown[size_t(row)]));
}

QModelIndex TSppTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int p = Node(NodeOf(child)).Parent;
    // Top-level nodes have an invalid parent, which is the root in the view.
    if (p == cRoot)
        return {};
    return createIndex(Node(p).Row, 0, quintptr(p));
}

int TSppTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(Node(parent.isValid() ? NodeOf(parent) : cRoot).Shown.size());
}

int TSppTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TSppTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

int TSppTreeModel::picture(const TSppTreeNode& node) const
{
    // Each level from sub-class on owns two pictures, the closed one at an even index and the open
    // one right after it. A level two steps past ltSubClass gets 4 when closed and 5 when open,
    // and species always get their closed picture.
    const int closed = 2 * (int(node.Data.FLevel) - int(ltSubClass));
    return node.Data.FLevel == ltSpecies || !node.Open ? closed : closed + 1;
}

QString TSppTreeModel::displayText(const TSppTreeNode& node) const
{
    if (node.Excluded)
        return node.Text + QStringLiteral("  \u2014 ") + FFailedWords.value(node.FailedSet);
    if (node.Failed > 0)
        return node.Text + QStringLiteral("  (%1 %2)")
                               .arg(node.Failed)
                               .arg(node.Failed == 1 ? QStringLiteral("mismatch")
                                                     : QStringLiteral("mismatches"));
    return node.Text;
}

QVariant TSppTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TSppTreeNode& node = Node(NodeOf(index));
    switch (role) {
    case Qt::DisplayRole:
        return displayText(node);
    case Qt::ToolTipRole:
        return node.FailedSet != 0 ? QVariant(FFailedWords.value(node.FailedSet)) : QVariant();
    case Qt::ForegroundRole:
        return node.Excluded
                   ? QVariant(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text))
                   : QVariant();
    case Qt::DecorationRole: {
        const int p = picture(node);
        // An index outside the list, as before SetPictures, gives no icon.
        return p >= 0 && p < FPictures.size() ? QVariant(FPictures.at(p)) : QVariant();
    }
    case Qt::FontRole:
        return node.Data.FLevel == ltSpecies ? QVariant(FSpeciesFont) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TSppTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Species are always leaves, so the view need not ask them for children.
    if (Node(NodeOf(index)).Data.FLevel == ltSpecies)
        f |= Qt::ItemNeverHasChildren;
    return f;
}
