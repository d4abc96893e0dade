#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;
class QTextImageFormat;

// Writes a text document as rich text (RTF) in the form that TRtfReader reads back unchanged:
// fonts, sizes, bold, italic, underline, colours, alignment, bullets, line breaks, any
// Unicode text and pictures (as PNG).
class TRtfDocumentWriter
{
public:
    static QByteArray Write(const QTextDocument& document);

private:
    explicit TRtfDocumentWriter(const QTextDocument& document);

    void CollectTables();
    QByteArray Header() const;
    QByteArray Block(const QTextBlock& block);
    QByteArray Fragment(const QTextFragment& fragment);
    QByteArray Picture(const QTextImageFormat& format) const;
    QString Family(const QTextCharFormat& format) const;
    int HalfPoints(const QTextCharFormat& format) const;

    const QTextDocument& FDocument;
    QList<QString> FFonts;
    QList<QColor> FColors;
};
