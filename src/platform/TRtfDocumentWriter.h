#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;
class QTextImageFormat;

// Writes a text document as rich text (RTF) in the form that TRtfReader reads back unchanged:
// fonts, sizes, bold, italic, underline, colours, alignment, bullets, line breaks, any
// Unicode text and pictures (as PNG). A file for word processors also carries the page to lay
// it out on (paper size and margins); without one they take a paper size of their own.
class TRtfDocumentWriter
{
public:
    static QByteArray Write(const QTextDocument& document, const QPageLayout& page = {});

private:
    TRtfDocumentWriter(const QTextDocument& document, const QPageLayout& page);

    void CollectTables();
    QByteArray Header() const;
    QByteArray PageWords() const;
    QByteArray Block(const QTextBlock& block);
    QByteArray Fragment(const QTextFragment& fragment);
    QByteArray Picture(const QTextImageFormat& format) const;
    QString Family(const QTextCharFormat& format) const;
    int HalfPoints(const QTextCharFormat& format) const;

    const QTextDocument& FDocument;
    const QPageLayout FPage;
    QList<QString> FFonts;
    QList<QColor> FColors;
};
