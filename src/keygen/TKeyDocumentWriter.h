#pragma once

#include "TDichotomousKey.h"

#include <QString>
#include <QTextCursor>
#include <QtGlobal>

#include <optional>

class QTextDocument;
class TAcceptedStates;
class TKeyWords;

// A dichotomous key as a rich-text document, for the screen, the printer, RTF and the
// clipboard: one paragraph per lead, "1a  Cross-section: Oval or Circular → go to 2", where
// "go to" links to the couplet's anchor "c<number>" and a leaf names its species in bold
// italics; an index of the species gives the lead where each is first reached.
// A long key is written part by part, so that its first page can be shown and the rest written
// while the window answers: the title and summary first, then each couplet, each entry of the
// index and the closing note.
class TKeyDocumentWriter
{
public:
    // Empties the document and writes the title and the summary (and the one leaf of a key
    // without couplets). The key, states and words are read as the parts are written.
    TKeyDocumentWriter(QTextDocument& document, const TDichotomousKey& key,
                       const TAcceptedStates& states, const TKeyWords& words, const QString& title);
    TKeyDocumentWriter(const TKeyDocumentWriter&) = delete;
    TKeyDocumentWriter& operator=(const TKeyDocumentWriter&) = delete;
    ~TKeyDocumentWriter();

    // Writes up to count more parts, laid out once together; false once the whole key is written.
    bool WriteSome(int count);
    int Written() const { return FWritten; }
    int Parts() const { return FParts; }

    // The whole key at once.
    static void Write(QTextDocument& document, const TDichotomousKey& key,
                      const TAcceptedStates& states, const TKeyWords& words, const QString& title);
    // For a printed key, laid out in pages of that height: a couplet a page's end would split
    // starts the next page, and each entry of the index gains the page where its lead stands
    // ("2a, page 3").
    static void AddPages(QTextDocument& laidOut, qreal pageHeight);

private:
    void WritePart(int part);
    void Paragraph(const QString& text, const QTextCharFormat& format,
                   const QTextBlockFormat& block = QTextBlockFormat());
    void Couplet(size_t c);
    void IndexEntry(int s);

    QTextCursor FCursor;
    const TDichotomousKey& FKey;
    const TAcceptedStates& FStates;
    const TKeyWords& FWords;
    // The lead where each species is first reached, found as the index starts.
    std::optional<TDichotomousKey::TFirstLeaves> FFirst;
    int FParts = 0;
    int FWritten = 0;
};
