#pragma once

class QTextDocument;

// Turns the web addresses written as plain text in a document (http://, https:// or www.) into
// blue, underlined links, so that a text browser shows them with the hand pointer and opens them.
class TWebAddressLinker
{
public:
    static void Link(QTextDocument& document);
};
