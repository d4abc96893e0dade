#pragma once

#include <QByteArray>
#include <QString>

// Builds a rich-text (RTF) document of bold headings and plain paragraphs in one font: the
// form of the reference notes. Text is escaped so that any character survives, those outside
// ASCII as Unicode escapes followed by what readers that do not know Unicode show instead: the
// character in the document's code page (Windows-1252) where it has one, else "?".
class TRtfWriter
{
public:
    void AddHeading(const QString& text);
    void AddParagraph(const QString& text);
    void Clear() { FBody.clear(); }

    // The complete document.
    QByteArray ToRtf() const;

    static QByteArray Escape(const QString& text);

private:
    QByteArray FBody;
};
