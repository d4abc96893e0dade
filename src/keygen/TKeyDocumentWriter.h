#pragma once

#include "TDichotomousKey.h"

#include <QString>
#include <QtGlobal>

class QTextDocument;
class TAcceptedStates;
class TKeyWords;

// A dichotomous key as a rich-text document, for the screen, the printer, RTF and the
// clipboard: one paragraph per lead, "1a  Cross-section: Oval or Circular → go to 2", where
// "go to" links to the couplet's anchor "c<number>" and a leaf names its species in bold
// italics; an index of the species gives the lead where each is first reached.
class TKeyDocumentWriter
{
public:
    static void Write(QTextDocument& document, const TDichotomousKey& key,
                      const TAcceptedStates& states, const TKeyWords& words, const QString& title);
    // For a printed key, laid out in pages of that height: a couplet a page's end would split
    // starts the next page, and each entry of the index gains the page where its lead stands
    // ("2a, page 3").
    static void AddPages(QTextDocument& laidOut, qreal pageHeight);
};
