#pragma once

#include "searchsrc/TBaseTabList.h"

class TLookDefnServer;

// The tabs of the Look form's pages.
class TLookTabList : public TBaseTabList
{
public:
    void initialise(QWidget* form, TLookDefnServer* lookDefnServer);

    // The Notes page: notesEdit shows the notes of the selection.
    int AddNotesTab(QTextEdit* notesEdit) override;

private:
    TLookDefnServer* FLookDefnserver = nullptr; // not owned
};
