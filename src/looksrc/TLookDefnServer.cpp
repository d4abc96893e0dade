/*
 * Loads the notes of the selected family or species into a notes document, appends the user's own
 * notes under them, saves edited user notes back as RTF and positions the image table of one
 * feature. ShowNotes drives the display: it finds and loads the reference record, then finds or
 * creates the user-notes record and appends its text when there is any. The documents are handed
 * in through setters and may be null, in which case the loaders leave them alone. A missing notes
 * record clears the selected level id and throws an EVelloraError naming the operation and the
 * record.
 */
#include "TLookDefnServer.h"

#include "TDefnStrings.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "platform/TEditGuard.h"
#include "platform/TField.h"
#include "platform/TRtfDocumentWriter.h"
#include "platform/TRtfReader.h"
#include "platform/TTable.h"
#include "platform/TWebAddressLinker.h"
#include "settings/TIniFiler.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString cId = QStringLiteral("id");
const QString cNotesField = QStringLiteral("notes");
const QString cUserNotesField = QStringLiteral("UserNotes");
const char* const cSpeciesOrFamily = "notes for species or family with id %1";
const char* const cSpecies = "notes for species with id %1";

// Keeps the low 16 bits of the level id for messages: 0x00030007 is reported as 7.
int RecordId(int32_t levelId)
{
    return levelId & 0xFFFF;
}
} // namespace

TLookDefnServer::TLookDefnServer() = default;

TLookDefnServer::~TLookDefnServer() = default;

QString TLookDefnServer::GetDefnString()
{
    return FDefnStrings->ToString();
}

bool TLookDefnServer::FamilyOrSpeciesSelected() const
{
    const TLevelType level = FIniFiler->GetSelectLevel();
    return level == ltFamily || level == ltSpecies;
}

void TLookDefnServer::NotFound(const char* operation, const char* what, int id)
{
    // The selected level id is cleared before throwing. For operation PostUserNotes and id 7 the
    // message reads "<class name>.PostUserNotes: Unable to find notes for species with id 7".
    FIniFiler->SetSelectLevelId(0);
    throw EVelloraError(ClassName() + '.' + QLatin1String(operation) +
                        QStringLiteral(": Unable to find ") + QString::fromLatin1(what).arg(id));
}

bool TLookDefnServer::FindUserNotes(int32_t levelId)
{
    OpenTable(*FUserNotesTable);
    FUserNotesTable->Refresh();
    if (FUserNotesTable->FindKey({levelId}))
        return true;
    // When the key is missing, the table is closed while FDefnServer adds the record, reopened and
    // searched once more; that second search decides the result, so a record that still cannot be
    // found gives false.
    FUserNotesTable->Close();
    FDefnServer->AddUserNotes(levelId);
    FUserNotesTable->Open();
    return FUserNotesTable->FindKey({levelId});
}

void TLookDefnServer::OpenNotesTable()
{
    if (FamilyOrSpeciesSelected())
        ShowNotes("OpenNotesTable", "OpenUserNotesTable", true);
}

void TLookDefnServer::RefreshNotes()
{
    ShowNotes("PostNotes", "PostUserNotes", false);
}

// The reference notes are shown before the user's are looked up, so that a user folder that
// cannot take a new record still leaves the reference notes readable.
void TLookDefnServer::ShowNotes(const char* notesOperation, const char* userOperation, bool refresh)
{
    const int32_t levelId = FIniFiler->FSelectLevelId;
    OpenTable(*FNotesTable);
    // Only OpenNotesTable passes true; RefreshNotes searches the already open table without
    // refreshing it.
    if (refresh)
        FNotesTable->Refresh();
    if (!FNotesTable->FindKey({levelId}))
        NotFound(notesOperation, cSpeciesOrFamily, RecordId(levelId));
    GetNotes();
    if (!FindUserNotes(levelId))
        NotFound(userOperation, cSpecies, RecordId(levelId));
    // The user's notes are appended only when the editor received some text from their record.
    if (GetUserNotes())
        AddUserNotes();
}

void TLookDefnServer::GetNotes()
{
    if (!FNotesEdit)
        return;
    // Cleared first, so a failed selection check or a closed table leaves the control empty rather
    // than showing the previous record's notes.
    FNotesEdit->clear();
    if (!FamilyOrSpeciesSelected() || !FNotesTable->Active())
        return;
    const TField& notes = FNotesTable->FieldByName(cNotesField);
    if (!notes.IsNull())
        TRtfReader::Read(notes.AsBytes(), *FNotesEdit);
    // Links are made over whatever the control holds, even when the notes field was null.
    TWebAddressLinker::Link(*FNotesEdit);
}

bool TLookDefnServer::GetUserNotes()
{
    if (!FUserNotesEdit)
        return false;
    FUserNotesEdit->clear();
    if (!FUserNotesTable->Active())
        return false;
    const TField& notes = FUserNotesTable->FieldByName(cUserNotesField);
    if (notes.IsNull())
        return false;
    TRtfReader::Read(notes.AsBytes(), *FUserNotesEdit);
    // A record whose RTF reads as empty gives false, and nothing is appended.
    return !FUserNotesEdit->isEmpty();
}

void TLookDefnServer::AddUserNotes()
{
    if (!FNotesEdit || !FUserNotesEdit)
        return;
    QTextCursor cursor(FNotesEdit);
    cursor.movePosition(QTextCursor::End);
    // A blank block separates the user's notes from reference notes only when there are reference
    // notes.
    if (!FNotesEdit->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral(" "));
    QTextCharFormat heading;
    heading.setForeground(QColor(0, 0, 128));
    heading.setFontPointSize(12);
    heading.setFontWeight(QFont::Bold);
    cursor.insertBlock(QTextBlockFormat(), heading);
    cursor.insertText(QStringLiteral("Notes"), heading);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The editor's document is written out as RTF and read back in at the cursor, so the text
    // arrives with the formatting that RTF carries.
    TRtfReader::Insert(TRtfDocumentWriter::Write(*FUserNotesEdit), cursor);
    // Linked again so that addresses in the appended notes become links too.
    TWebAddressLinker::Link(*FNotesEdit);
}

void TLookDefnServer::PostUserNotes(int32_t levelId)
{
    if (!FUserNotesEdit)
        return;
    // The RTF is taken before the lookup, which may add the user-notes record.
    const QByteArray rtf = TRtfDocumentWriter::Write(*FUserNotesEdit);
    bool found = false;
    try {
        found = FindUserNotes(levelId);
        if (found) {
            TEditGuard guard(*FUserNotesTable);
            FUserNotesTable->Edit();
            FUserNotesTable->FieldByName(cUserNotesField).SetAsBytes(rtf);
            FUserNotesTable->Post();
        }
    } catch (const EVelloraError& error) {
        // An EVelloraError from the lookup or the post is rethrown with a message that the notes
        // are still in the editor, and the editor is not cleared.
        throw EVelloraError(ClassName() +
                            QStringLiteral(".PostUserNotes: Your notes could not be saved; "
                                           "they are still in the editor.\r\n") +
                            error.message());
    }
    // A missing record is reported outside the try block, so its message is not wrapped a second
    // time.
    if (!found)
        NotFound("PostUserNotes", cSpecies, RecordId(levelId));
    FUserNotesEdit->clear();
}

bool TLookDefnServer::OpenImageTable(TDiagFeature df)
{
    // Closed first, so every false return leaves the table closed.
    FImageTable->Close();
    if (df == dfNone || FIniFiler->GetSelectLevel() != ltSpecies)
        return false;
    // A feature whose name is Medulla would use the table MedullaImage.
    const QString tableName = GetDefn()->FeatureToName(df) + QStringLiteral("Image");
    const int32_t levelId = FIniFiler->FSelectLevelId;
    try {
        FImageTable->SetTableName(tableName);
        FImageTable->Open();
        if (!FImageTable->FindKey({levelId}))
            throw EVelloraError(ClassName() + QStringLiteral(".OpenImageTable: Id %1 not found "
                                                             "in table %2")
                                                  .arg(levelId)
                                                  .arg(tableName));
    } catch (...) {
        // Any failure, the missing id included, closes the table before the exception goes on, so
        // the table is open only after a true return.
        FImageTable->Close();
        throw;
    }
    return true;
}
