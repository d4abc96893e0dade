/*
 * Edits the species' notes as RTF in a rich-text editor and keeps the bytes as loaded, so that
 * Store writes them back unchanged unless the document was edited.
 */
#include "TNotesPage.h"

#include "looksrc/TRichEdit98Editor.h"
#include "platform/TRtfDocumentWriter.h"
#include "platform/TRtfReader.h"
#include "refdata/TRecordProblem.h"
#include "refdata/TSpeciesRecord.h"

#include <QTextEdit>
#include <QVBoxLayout>

TNotesPage::TNotesPage(QWidget* parent) : TEditPage(parent)
{
    setObjectName("NotesPage");
    NotesEditor = new TRichEdit98Editor(this);
    NotesEditor->setObjectName("NotesEditor");
    auto* column = new QVBoxLayout(this);
    column->addWidget(NotesEditor);
}

void TNotesPage::Load(const TSpeciesRecord& record)
{
    FLoaded = record.Notes;
    QTextDocument& document = *NotesEditor->Editor()->document();
    document.clear();
    // Empty notes leave the document blank without calling the reader.
    if (!record.Notes.isEmpty())
        TRtfReader::Read(record.Notes, document);
    // Cleared after reading, so that loading alone does not count as a change in Store.
    document.setModified(false);
}

void TNotesPage::Store(TSpeciesRecord& record) const
{
    const QTextDocument& document = *NotesEditor->Editor()->document();
    record.Notes = document.isModified() ? TRtfDocumentWriter::Write(document) : FLoaded;
}

bool TNotesPage::ShowProblem(const TRecordProblem& problem)
{
    if (problem.Field != rfNotes)
        return false;
    NotesEditor->Editor()->setFocus(Qt::OtherFocusReason);
    return true;
}
