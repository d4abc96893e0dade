#pragma once

class QMimeData;
class QTextDocument;

// Puts a text document on the clipboard as rich text (RTF, for word processors), as HTML
// (for browsers and mail) and as plain text, so that whatever it is pasted into finds a form
// it reads. The pictures travel inside the rich text and the HTML.
class TDocumentClipboard
{
public:
    static void Copy(const QTextDocument& document);
    // The three forms, for a caller that hands them on itself (drag and drop).
    static QMimeData* MimeData(const QTextDocument& document);
};
