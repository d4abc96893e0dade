/*
 * Prints QTextDocuments through TDocumentPrinter to A4 PDF files in a temporary folder and reads
 * the PDFs back with the ToolOutput helpers. The fixture's Print sets up the QPrinter and an
 * optional page range, then records the page count Print returns and each progress call as
 * "page/last". The tests compare the printed words, page footers and progress calls with what the
 * document holds.
 */
#include "ToolOutput.h"

#include "core/EVelloraError.h"
#include "printsrc/TDocumentPrinter.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// Numbered lines in a mix of sizes, enough for several A4 pages.
void FillLines(QTextDocument& document, int count)
{
    QTextCursor cursor(&document);
    for (int line = 1; line <= count; ++line) {
        QTextCharFormat format;
        format.setFontPointSize(line % 7 == 0 ? 20 : 12);
        // A new document already has one empty block, so the first line goes into it and each
        // later line opens a block.
        if (line > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Line %1 of the report").arg(line), format);
    }
}

class DocumentPrinterTest : public ::testing::Test
{
protected:
    QString Print(const QTextDocument& document, int from = 0, int to = 0)
    {
        // FRuns numbers each file, so several prints in one test never write over each other.
        const QString pdf = FTemp.filePath(QStringLiteral("out%1.pdf").arg(++FRuns));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // A from of 0 leaves the printer's range unset, so the whole document prints.
        if (from > 0)
            printer.setFromTo(from, to);
        FPages = TDocumentPrinter(QFont("Arial", 10))
                     .Print(document, printer, [this](int page, int last) {
                         FProgress << QStringLiteral("%1/%2").arg(page).arg(last);
                     });
        return pdf;
    }

    QTemporaryDir FTemp;
    int FRuns = 0;
    int FPages = 0;
    QStringList FProgress;
};

// Every line is printed once, in order, none lost or repeated where a page ends, and every
// page ends with its number under the rule.
TEST_F(DocumentPrinterTest, EveryLinePrintsOnceAndEveryPageHasItsNumber)
{
    QTextDocument document;
    FillLines(document, 160);
    const QString pdf = Print(document);
    // More than two pages makes sure at least two page breaks are crossed.
    ASSERT_GT(FPages, 2);
    EXPECT_EQ(PdfPages(pdf), FPages);
    QStringList printed;
    for (int page = 1; page <= FPages; ++page) {
        const QStringList words = Words(PdfLines(pdf, page));
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(words.last(), QStringLiteral("Page %1").arg(page));
        // The last word on each page is its footer; the rest are report lines, gathered in print
        // order.
        printed << words.mid(0, words.size() - 1);
    }
    QStringList expected;
    for (int line = 1; line <= 160; ++line)
        expected << QStringLiteral("Line %1 of the report").arg(line);
    EXPECT_EQ(printed, expected);
    // One progress call per printed page, the last naming the final page twice, e.g. "3/3" for
    // three pages.
    EXPECT_EQ(FProgress.size(), FPages);
    EXPECT_EQ(FProgress.last(), QStringLiteral("%1/%1").arg(FPages));
}

TEST_F(DocumentPrinterTest, APageRangePrintsOnlyThosePagesWithTheirOwnNumbers)
{
    QTextDocument document;
    FillLines(document, 160);
    const QString pdf = Print(document, 2, 2);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QStringList words = Words(PdfLines(pdf));
    EXPECT_EQ(words.last(), "Page 2");
    EXPECT_FALSE(words.contains("Line 1 of the report"));
    // Only page 2 prints, so the single progress call reports page 2 with 2 as the last page.
    EXPECT_EQ(FProgress, QStringList{"2/2"});
}

TEST_F(DocumentPrinterTest, AnEmptyDocumentStillPrintsOneNumberedPage)
{
    QTextDocument document;
    const QString pdf = Print(document);
    EXPECT_EQ(FPages, 1);
    EXPECT_EQ(Words(PdfLines(pdf)), QStringList{"Page 1"});
}

TEST_F(DocumentPrinterTest, TheDocumentKeepsItsOwnLayout)
{
    QTextDocument document;
    FillLines(document, 10);
    document.setTextWidth(300);
    const QSizeF before = document.size();
    Print(document);
    // The width set with setTextWidth and the size it gives must be the same after printing as
    // before.
    EXPECT_EQ(document.size(), before);
    EXPECT_EQ(document.pageSize().width(), 300);
}

TEST_F(DocumentPrinterTest, APrinterThatCannotStartIsAnError)
{
    QTextDocument document;
    FillLines(document, 3);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF cannot be opened and Print must throw rather than
    // return.
    printer.setOutputFileName(FTemp.filePath("no such folder/out.pdf"));
    try {
        TDocumentPrinter(QFont("Arial", 10)).Print(document, printer);
        ADD_FAILURE() << "no error raised";
    } catch (const EVelloraError& error) {
        EXPECT_TRUE(error.message().startsWith("TDocumentPrinter.Print: The printer could not be "
                                               "started"))
            << error.message().toStdString();
    }
}
} // namespace
