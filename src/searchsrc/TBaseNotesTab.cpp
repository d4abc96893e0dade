/*
 * Gives the notes page its notes control; the plain tab ignores it.
 */
#include "TBaseNotesTab.h"

void TBaseNotesTab::AddNotes(QTextEdit*) {}
