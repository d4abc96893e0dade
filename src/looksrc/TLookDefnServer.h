#pragma once

#include "data/TNotesDefnServer.h"

#include <cstdint>
#include <memory>

class QTextDocument;
class TTable;

// Look mode's access to the notes, images and maps of the selected species or family: the
// reference notes with the user's own notes appended under a "Notes" heading, the saving of
// the user's notes, and the reference image table of one feature.
//
// The notes control and the user-notes editor are seen through their documents, which the
// Look form hands over; the server never owns them.
class TLookDefnServer : public TNotesDefnServer
{
public:
    TLookDefnServer();
    ~TLookDefnServer() override;

    QString GetDefnString() override;

    // Shows the notes of the selected family or species, with the user's notes appended.
    void OpenNotesTable();
    // Loads the reference notes of the current record into the notes control.
    void GetNotes();
    // Loads the user's notes into the editor; true when there is at least one line.
    bool GetUserNotes();
    // Appends the editor's text under a navy "Notes" heading to the notes control.
    void AddUserNotes();
    // Saves the editor's text as the user's notes of levelId and clears the editor. A failed
    // save changes nothing and leaves the text in the editor.
    void PostUserNotes(int32_t levelId);
    // Shows the notes again after the editor closes.
    void RefreshNotes();
    // Opens the reference image table of df at the selected species' record; false when df is
    // dfNone or no species is selected.
    bool OpenImageTable(TDiagFeature df);

    TTable* ImageTable() const { return FImageTable.get(); }
    QTextDocument* NotesEdit() const { return FNotesEdit; }
    void SetNotesEdit(QTextDocument* notesEdit) { FNotesEdit = notesEdit; }
    QTextDocument* UserNotesEdit() const { return FUserNotesEdit; }
    void SetUserNotesEdit(QTextDocument* userNotesEdit) { FUserNotesEdit = userNotesEdit; }

private:
    bool FamilyOrSpeciesSelected() const;
    [[noreturn]] void NotFound(const char* operation, const char* what, int id);
    // Moves the user-notes table to levelId, adding an empty record when it has none.
    bool FindUserNotes(int32_t levelId);
    void ShowNotes(const char* notesOperation, const char* userOperation, bool refresh);

    QTextDocument* FNotesEdit = nullptr;     // not owned
    QTextDocument* FUserNotesEdit = nullptr; // not owned
};
