#include "TPrintDefnServer.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TServer.h"
#include "keygen/TGroupDiagnoser.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "looksrc/TDifferencesReport.h"
#include "platform/TField.h"
#include "platform/TRtfReader.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {
const QString cId = QStringLiteral("id");

QTextCharFormat TextFormat(const QColor& color, bool bold)
{
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontPointSize(12);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    return format;
}

// Every description starts, and leaves the document ending, on an empty line of its own, so
// that whatever follows starts a line however the notes end.
QTextCursor EndOnNewLine(QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock(QTextBlockFormat(), TextFormat(Qt::black, false));
    return cursor;
}

void AppendFragment(QTextDocument& target, const QTextDocument& source)
{
    QTextCursor cursor = EndOnNewLine(target);
    cursor.insertFragment(QTextDocumentFragment(&source));
    EndOnNewLine(target);
}

void AddLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), TextFormat(Qt::black, false));
}
} // namespace

TPrintDefnServer::TPrintDefnServer() = default;

TPrintDefnServer::~TPrintDefnServer() = default;

QString TPrintDefnServer::GetDefnString()
{
    return FDefnStrings->ToString();
}

void TPrintDefnServer::NotFound(const char* operation, const char* what, int id) const
{
    throw EVelloraError(ClassName() + '.' + QLatin1String(operation) +
                        QStringLiteral(": Unable to find ") + QString::fromLatin1(what).arg(id));
}

void TPrintDefnServer::GetData(int id, QTextDocument& target, const TParts& parts)
{
    OpenTable(*FSpeciesTable);
    if (!FSpeciesTable->FindKey({id}))
        NotFound("GetData", "species with id %1", id);
    const int32_t levelId = TIniFiler::PackLevelId(ltSpecies, id);
    if (parts.notes) {
        OpenTable(*FNotesTable);
        if (!FNotesTable->FindKey({levelId}))
            NotFound("OpenNotesTable", "notes for species with id %1", id);
        WriteNotes(target, parts);
    } else {
        WriteNames(target);
        WriteCharacteristics(target, parts);
    }
    if (!parts.userNotes)
        return;
    OpenTable(*FUserNotesTable);
    if (FUserNotesTable->FindKey({levelId}) && GetUserNotes() > 0)
        WriteUserNotes(target);
    WriteImageMeasures(target);
}

bool TPrintDefnServer::HasNotes(int id)
{
    OpenTable(*FNotesTable);
    return FNotesTable->FindKey({TIniFiler::PackLevelId(ltSpecies, id)});
}

// The species is named by a line of its two names, the chosen kind first and the Latin one in
// italics.
void TPrintDefnServer::WriteNames(QTextDocument& target) const
{
    const QString latin = FSpeciesTable->FieldByName(QStringLiteral("Latin")).AsString();
    const QString common = FSpeciesTable->FieldByName(QStringLiteral("Common")).AsString();
    const QTextCharFormat plain = TextFormat(Qt::black, false);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    QTextCursor cursor = EndOnNewLine(target);
    if (FIniFiler->FComName == 1) {
        cursor.insertText(common + QStringLiteral(" ("), plain);
        cursor.insertText(latin, italic);
        cursor.insertText(QStringLiteral(")"), plain);
    } else {
        cursor.insertText(latin, italic);
        cursor.insertText(QStringLiteral(" (") + common + ')', plain);
    }
    cursor.insertBlock();
}

// Notes that open with a heading naming the species keep it as the entry's heading, with the
// characteristics under it, before the notes' text. Notes that do not (a species made by the
// user may have any text, or none) follow the line of names, so every entry starts with them.
void TPrintDefnServer::WriteNotes(QTextDocument& target, const TParts& parts)
{
    GetNotes();
    if (!NotesOpenWithTheName()) {
        if (parts.names)
            WriteNames(target);
        WriteCharacteristics(target, parts);
        if (!FEdit.isEmpty())
            AppendFragment(target, FEdit);
        return;
    }
    if (!parts.hair && !parts.diagnosis) {
        AppendFragment(target, FEdit);
        return;
    }
    QTextCursor heading(&FEdit);
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EndOnNewLine(target).insertFragment(heading.selection());
    WriteCharacteristics(target, parts);
    if (FEdit.blockCount() < 2)
        return;
    QTextCursor text(FEdit.findBlockByNumber(1));
    text.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    EndOnNewLine(target).insertFragment(text.selection());
    EndOnNewLine(target);
}

// A heading names the species: it holds the Latin name, or it is the common name alone.
bool TPrintDefnServer::NotesOpenWithTheName() const
{
    if (FEdit.isEmpty())
        return false;
    const QString first = FEdit.firstBlock().text().simplified();
    const QString latin =
        FSpeciesTable->FieldByName(QStringLiteral("Latin")).AsString().simplified();
    const QString common =
        FSpeciesTable->FieldByName(QStringLiteral("Common")).AsString().simplified();
    return (!latin.isEmpty() && first.contains(latin, Qt::CaseInsensitive)) ||
           (!common.isEmpty() && first.compare(common, Qt::CaseInsensitive) == 0);
}

void TPrintDefnServer::WriteCharacteristics(QTextDocument& target, const TParts& parts)
{
    if (parts.hair)
        WriteHair(target);
    if (parts.diagnosis)
        WriteDiagnosis(target, FSpeciesTable->FieldByName(cId).AsInteger());
}

void TPrintDefnServer::WriteDiagnosis(QTextDocument& target, int id)
{
    if (!FDiagnoser)
        FDiagnoser = std::make_unique<TGroupDiagnoser>(GetServer()->Session(), *GetDefn());
    FDiagnoser->Write(target, *GetServer()->SpeciesLists()->FSelectList, id,
                      TextFormat(Qt::black, false));
}

// The located species' characteristics as the Look summary names them, one feature a line:
// the recorded value, then its variations in brackets.
void TPrintDefnServer::WriteHair(QTextDocument& target)
{
    QTextCursor cursor = EndOnNewLine(target);
    const QTextCharFormat plain = TextFormat(Qt::black, false);
    const QTextCharFormat bold = TextFormat(Qt::black, true);
    for (int i = 0; i < FDefnStrings->Count(); ++i) {
        TDefnString& line = FDefnStrings->Item(i);
        const TDiagFeature df = line.DiagFeature();
        const int32_t value = std::max(RecordValue(GetDefn()->FeatureToName(df)), 0);
        QString words = TDifferencesReport::ValueWords(line, value);
        const QStringList also =
            TDifferencesReport::VariationWords(line, RecordValue(GetDefn()->FeatureToFuzzy(df)));
        if (value != 0 && !also.isEmpty())
            words += QStringLiteral("  [+ ") + also.join(QStringLiteral(" + ")) + ']';
        // The distribution is the species' own, whatever the mode calls the location.
        const QString name = df == dfLocation ? QStringLiteral("Distribution") : line.Name();
        cursor.insertText(name + QStringLiteral(": "), bold);
        AddLine(cursor, words, plain);
    }
}

// A field of the located species record; 0 when the table has no such field or it is empty.
int32_t TPrintDefnServer::RecordValue(const QString& field) const
{
    const TField* value = FSpeciesTable->FindField(field);
    return value ? value->AsInteger() : 0;
}

void TPrintDefnServer::WriteUserNotes(QTextDocument& target)
{
    QTextCursor cursor = EndOnNewLine(target);
    AddLine(cursor, QStringLiteral(" "), TextFormat(Qt::black, false));
    AddLine(cursor, QStringLiteral("Notes"), TextFormat(Qt::blue, true));
    AppendFragment(target, FEdit);
}

// The user's own measurements go with the user's own notes.
void TPrintDefnServer::WriteImageMeasures(QTextDocument& target)
{
    const QString latin = FSpeciesTable->FieldByName(QStringLiteral("Latin")).AsString();
    const QList<TTwainDefnServer::TMeasuredImage> images =
        TTwainDefnServer::MeasuredImagesOf(*FDefnServer, latin);
    if (images.isEmpty())
        return;
    QTextCursor cursor = EndOnNewLine(target);
    const QTextCharFormat plain = TextFormat(Qt::black, false);
    AddLine(cursor, QStringLiteral(" "), plain);
    AddLine(cursor, QStringLiteral("Measured on your recorded images"), TextFormat(Qt::blue, true));
    for (const TTwainDefnServer::TMeasuredImage& image : images) {
        AddLine(cursor, image.Name, TextFormat(Qt::black, true));
        for (const QString& line : image.Lines)
            AddLine(cursor, line, plain);
    }
}

int TPrintDefnServer::GetNotes()
{
    return LoadBlob(*FNotesTable, QStringLiteral("notes"));
}

int TPrintDefnServer::GetUserNotes()
{
    return LoadBlob(*FUserNotesTable, QStringLiteral("UserNotes"));
}

int TPrintDefnServer::LoadBlob(const TTable& table, const QString& field)
{
    FEdit.clear();
    const TField& blob = table.FieldByName(field);
    if (blob.IsNull())
        return 0;
    TRtfReader::Read(blob.AsBytes(), FEdit);
    return FEdit.isEmpty() ? 0 : FEdit.blockCount();
}
