#include "platform/TRtfReader.h"
#include "printsrc/TDocumentClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
TEST(DocumentClipboard, ACopyOffersRichTextHtmlAndPlainTextOfTheSameText)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Macropus rufus"), italic);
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
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        QTextDocument fromRtf;
        TRtfReader::Read(data->data(type), fromRtf);
        EXPECT_EQ(fromRtf.toPlainText(), document.toPlainText()) << type.toStdString();
        EXPECT_TRUE(fromRtf.firstBlock().begin().fragment().charFormat().fontItalic());
    }
}
} // namespace
