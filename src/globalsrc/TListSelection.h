#pragma once

class QListWidget;

// The selection of a list that names are moved out of and into, as the dialogs that build a
// group or a report do: where it stands before a move, and where it goes after, so that the
// keyboard stays on the list at the place the user was working.
class TListSelection
{
public:
    // The first selected row; -1 when none is.
    static int FirstSelected(const QListWidget* list);
    // Gives the list the keyboard with the one row at index selected and current, the last row
    // when index lies past the end; nothing selected when the list is empty.
    static void Reselect(QListWidget* list, int index);
};
