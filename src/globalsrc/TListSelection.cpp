/*
 * Records the first selected row before a list changes, then restores a single selection
 * afterwards, clamping the old index into the list's new range.
 */
#include "TListSelection.h"

#include <QListWidget>

#include <algorithm>

int TListSelection::FirstSelected(const QListWidget* list)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            return row;
    }
    return -1;
}

void TListSelection::Reselect(QListWidget* list, int index)
{
    list->setFocus();
    list->clearSelection();
    if (list->count() == 0)
        return;
    const int row = std::clamp(index, 0, list->count() - 1);
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}
