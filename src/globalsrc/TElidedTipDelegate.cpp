#include "TElidedTipDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

bool TElidedTipDelegate::Elided(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // A text the view's edge cuts off is as hidden as one the style shortens.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        room = room.intersected(view->viewport()->rect());
    // The style keeps this margin clear on both sides of the text it draws, and shortens the
    // text just as this does.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return item.fontMetrics.elidedText(item.text, item.textElideMode, room.width() - 2 * margin) !=
           item.text;
}

bool TElidedTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !Elided(option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString own = index.data(Qt::ToolTipRole).toString();
    const QString tip = own.isEmpty() || text.contains(own) ? text : text + '\n' + own;
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}
