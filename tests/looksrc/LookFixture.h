#pragma once

#include "../shell/SearchFixture.h"

#include <QString>

#include <cstdint>

class QTextEdit;
class TLookForm;

// The main window in Look mode, with the ways a user reaches the Look view: the species tree,
// the page tabs, the toolbar and the notes editor.
class LookFixture : public SearchFixture
{
protected:
    TLookForm* Look() const;
    QTextEdit* Editor() const;
    // The level id of the n-th shown node of the level, in tree order.
    int32_t NthOf(TLevelType level, int n = 0) const;
    // Clicks the node in the species tree and waits until the Look view shows it.
    void Select(int32_t levelId);
    // Makes a Look page current by clicking its tab.
    void ShowLookPage(int page);
    // Closes the main window as the user does and starts the program again on the same user
    // folder.
    void Restart();
    // The notes the user saved for the level id, as text; empty when none were saved.
    QString SavedNotes(int32_t levelId) const;
    // Opens the notes editor with the Notes button and types the text.
    void WriteNotes(const QString& text);
};
