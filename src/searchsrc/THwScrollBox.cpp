/*
 * A scroll area holding one resizable box, whose vertical layout stacks controls from the top and
 * reports each scroll to FOnScroll.
 */
#include "THwScrollBox.h"

#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

THwScrollBox::THwScrollBox(QWidget* owner) : QScrollArea(owner)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget;
    box->setObjectName("Box");
    FStack = new QVBoxLayout(box);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStack->setSpacing(0);
    // The trailing stretch keeps the controls at the top. AddTop inserts before it: with two
    // controls count() is 3, so the third goes to index 2.
    FStack->addStretch(1);
    setWidget(box);
}

void THwScrollBox::AddTop(QWidget* control)
{
    control->setParent(Box());
    FStack->insertWidget(FStack->count() - 1, control);
}

int THwScrollBox::UsableWidth() const
{
    // The scroll bar's width is taken off whether or not one is showing.
    return viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void THwScrollBox::scrollContentsBy(int dx, int dy)
{
    // Reports after scrolling, once per moved axis, with that scroll bar's new value.
    QScrollArea::scrollContentsBy(dx, dy);
    if (!FOnScroll)
        return;
    if (dx != 0)
        FOnScroll(Qt::Horizontal, horizontalScrollBar()->value());
    if (dy != 0)
        FOnScroll(Qt::Vertical, verticalScrollBar()->value());
}
