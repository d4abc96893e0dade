#pragma once

#include "core/Vocabulary.h"
#include "searchsrc/TBaseTabList.h"

class QToolBar;
class THwScrollBox;
class TLookDefnServer;
class TLookForm;
class TLookFormLink;
class TTwainDefnServer;

// The tabs of the Look form's pages.
class TLookTabList : public TBaseTabList
{
public:
    void initialise(TLookForm* form, TLookDefnServer* lookDefnServer);

    // The Notes page: notesEdit shows the notes of the selection.
    int AddNotesTab(QTextEdit* notesEdit) override;
    // A photograph page that can show recorded images beside the photographs.
    int AddTwainTab(QWidget* page, TIniFiler* iniFiler, TTwainDefnServer* twainDefnServer,
                    QToolBar* twainTBar, TDiagFeature feature);
    // A page of photographs alone, placed in scroll.
    int AddImageTab(THwScrollBox* scroll, TDiagFeature feature);
    // The Distribution page, its map fitted into panel.
    int AddMapImageTab(QWidget* panel);

    // The photographs changed size: a photograph page at index is placed anew and shown.
    void SmallImageBnClick(int index);

private:
    TLookDefnServer* FLookDefnserver = nullptr; // not owned
    TLookFormLink* FLookForm = nullptr;         // not owned
};
