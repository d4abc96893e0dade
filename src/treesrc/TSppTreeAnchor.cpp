/*
 * Keeps the user's place in the species tree across a re-hide by remembering a node and its pixel
 * offset from the top of the viewport. Restore then scrolls so that the node, or its nearest shown
 * ancestor, sits at that offset again.
 */
#include "TSppTreeAnchor.h"

#include "TSppTreeModel.h"
#include "TSppTreeView.h"

#include <QScrollBar>

TSppTreeAnchor::TSppTreeAnchor(const TSppTreeView& view)
{
    const QRect viewport = view.viewport()->rect();
    QModelIndex index = view.currentIndex();
    if (!index.isValid() || !viewport.intersects(view.visualRect(index)))
        index = view.indexAt(viewport.topLeft());
    if (!index.isValid())
        return;
    FNode = view.Model()->NodeOf(index);
    FTop = view.visualRect(index).top();
}

void TSppTreeAnchor::Restore(TSppTreeView& view) const
{
    const TSppTreeModel& model = *view.Model();
    QRect rect;
    // A hidden node has an empty visual rect, so the loop climbs to its parent. An anchor with no
    // node (-1) never enters the loop and restores nothing.
    for (int n = FNode; n > TSppTreeModel::cRoot && rect.isEmpty(); n = model.Node(n).Parent)
        rect = view.visualRect(model.IndexOf(n));
    if (rect.isEmpty())
        return;
    int shift = rect.top() - FTop;
    // Scrolling by rows moves the bar one step a row.
    if (view.verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        shift /= rect.height();
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->value() + shift);
}
