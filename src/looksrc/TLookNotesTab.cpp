/*
 * Refreshes the Notes page only when the base tab reports a change, by having the definition
 * server open its notes table.
 */
#include "TLookNotesTab.h"

#include "TLookDefnServer.h"

bool TLookNotesTab::SelectChanged()
{
    if (!TLookTab::SelectChanged())
        return false;
    FLookDefnServer->OpenNotesTable();
    return true;
}
