/*
 * Checks that TDocumentClipboard hands a QTextDocument to other programs as plain text, HTML and
 * RTF that all read back to the same text. Copy puts the data on the system clipboard, while
 * MimeData returns it for the caller to own. Each format is parsed again with QTextDocument or
 * TRtfReader and compared with the source document.
 */
#include "platform/TRtfReader.h"
#include "printsrc/TDocumentClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {
TEST(DocumentClipboard, ACopyOffersRichTextHtmlAndPlainTextOfTheSameText)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Macropus rufus"), italic);
    // The dash and curly quotes lie outside ASCII, so the comparisons below also cover how each
    // format encodes them. The empty format ends the italic run after the first fragment.
    cursor.insertText(QStringLiteral(" (Red kangaroo) – “fawn” hair"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Second line"));

    TDocumentClipboard::Copy(document);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), document.toPlainText());
    QTextDocument fromHtml;
    fromHtml.setHtml(data->html());
    EXPECT_EQ(fromHtml.toPlainText(), document.toPlainText());
    // Both RTF MIME types are read back, and in each the first fragment, the italic scientific
    // name, must keep its italic.
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        QTextDocument fromRtf;
        TRtfReader::Read(data->data(type), fromRtf);
        EXPECT_EQ(fromRtf.toPlainText(), document.toPlainText()) << type.toStdString();
        EXPECT_TRUE(fromRtf.firstBlock().begin().fragment().charFormat().fontItalic());
    }
}

// A picture the document names by a resource of its own reaches the HTML as PNG data a browser
// shows, and the rich text as a picture; the document copied keeps its own names. A picture
// whose resource is missing is left as it was.
TEST(DocumentClipboard, PicturesTravelInsideTheHtmlAndTheRichText)
{
    QTextDocument document;
    QImage drawing(12, 8, QImage::Format_RGB32);
    drawing.fill(Qt::darkRed);
    document.addResource(QTextDocument::ImageResource, QUrl("state:1/2"), drawing);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Before "));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("state:1/2"));
    cursor.insertImage(picture);
    QTextImageFormat missing;
    missing.setName(QStringLiteral("state:9/9"));
    cursor.insertImage(missing);
    cursor.insertText(QStringLiteral(" after"));

    // MimeData leaves the clipboard alone and returns a new object, held here so it is freed at
    // the end of the test.
    const std::unique_ptr<QMimeData> data(TDocumentClipboard::MimeData(document));
    const QString html = data->html();
    const QString marker = QStringLiteral("src=\"data:image/png;base64,");
    // Only the picture that has a resource becomes a data URI; a count of one shows the missing
    // picture was not encoded.
    ASSERT_EQ(html.count(marker), 1) << html.toStdString();
    const qsizetype start = html.indexOf(marker) + marker.size();
    // The base64 runs from the end of the marker to the next double quote.
    const QByteArray png = html.mid(start, html.indexOf('"', start) - start).toLatin1();
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(png), "PNG");
    EXPECT_EQ(decoded.size(), drawing.size());
    EXPECT_EQ(decoded.pixelColor(3, 3), QColor(Qt::darkRed));
    EXPECT_TRUE(html.contains("src=\"state:9/9\"")) << html.toStdString();
    // Likewise only one picture is embedded in the rich text.
    EXPECT_EQ(data->data("text/rtf").count("\\pngblip"), 1);

    // Walks the fragments of the first block to show that building the data did not rename the
    // document's own pictures.
    QStringList names;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            names << it.fragment().charFormat().toImageFormat().name();
    EXPECT_EQ(names, (QStringList{"state:1/2", "state:9/9"}));
}
} // namespace
