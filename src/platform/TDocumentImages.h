#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QTextDocument;

// The pictures of a text document as other programs take them: a document names its pictures
// by resource names that mean nothing outside it, so a copy handed on carries the pictures
// themselves.
class TDocumentImages
{
public:
    // The picture the document shows under name; a null image when there is none.
    static QImage Resource(const QTextDocument& document, const QString& name);
    static QByteArray Png(const QImage& image);
    // The document as HTML with every picture written into its img tag as PNG data, so that a
    // browser or mail program pasting it shows the pictures.
    static QString HtmlWithPictures(const QTextDocument& document);
};
