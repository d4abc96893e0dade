#pragma once

#include "TBaseTab.h"

class QTextEdit;

// A page that also shows notes: it receives the rich-text control that holds them.
class TBaseNotesTab : public TBaseTab
{
public:
    virtual void AddNotes(QTextEdit* notesEdit);
};
