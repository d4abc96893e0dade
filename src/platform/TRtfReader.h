#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Reads rich text (RTF) into a text document: fonts, sizes, bold, italic, underline, colours,
// paragraph alignment, bullets, line breaks, Unicode and code-page characters, and JPEG and PNG
// pictures. What it does not know it skips. Damaged input never fails: what can be read is
// kept, in time linear in the input, with group nesting and numbers capped. Input that is not
// RTF at all is taken as plain text.
class TRtfReader
{
public:
    // Replaces the document's content.
    static void Read(const QByteArray& rtf, QTextDocument& document);
    // Inserts at the cursor, which ends after the inserted text.
    static void Insert(const QByteArray& rtf, QTextCursor& cursor);
};
