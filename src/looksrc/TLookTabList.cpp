#include "TLookTabList.h"

#include "TLookDefnServer.h"
#include "TLookNotesTab.h"

#include <QTextEdit>

void TLookTabList::initialise(QWidget* form, TLookDefnServer* lookDefnServer)
{
    TBaseTabList::initialise(form, lookDefnServer);
    FLookDefnserver = lookDefnServer;
}

int TLookTabList::AddNotesTab(QTextEdit* notesEdit)
{
    auto tab = std::make_unique<TLookNotesTab>();
    tab->initialise(FForm, FLookDefnserver);
    FLookDefnserver->SetNotesEdit(notesEdit->document());
    return Append(std::move(tab));
}
