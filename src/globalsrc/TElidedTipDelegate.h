#pragma once

#include <QStyledItemDelegate>

// Draws items as Qt does and, where an item's text does not fit its row and is shown cut short,
// gives the whole text as its tooltip, ahead of any tip of the item's own.
class TElidedTipDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Whether the text of the item drawn with option is wider than the room it is drawn in.
    bool Elided(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
