/*
 * Tests that the RTF document writer puts a page's size and margins into the head of the file as
 * control words, and that outside readers handle the result. Each test builds the same notes with
 * WriteNotes and writes them through TRtfDocumentWriter::Write, with a page or without one. It
 * then checks the bytes themselves, checks what TRtfReader reads back from them, or saves them
 * with WriteFile and checks what unrtf or LibreOffice and pdftotext make of the file.
 */
#include "platform/TRtfDocumentWriter.h"
#include "platform/TRtfReader.h"

#include "ExternalTools.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Left, top, right and bottom in that order; at 1440 twips to the inch, 20 mm gives 20 / 25.4 ×
// 1440 ≈ 1133.9, so 1134 twips, and 15 mm gives about 850.4, so 850 twips, which are the margin
// words the first test expects.
const QMarginsF cMargins(20, 20, 20, 15); // millimetres

QPageLayout Page(QPageSize::PageSizeId paper,
                 QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // The margins are given in millimetres, so the writer must convert them itself; the page size
    // comes from Qt's standard paper sizes.
    return QPageLayout(QPageSize(paper), orientation, cMargins, QPageLayout::Millimeter);
}

// Notes as a user writes them: a bold heading, measurements in micrometres, typographic
// marks, another script, and a bulleted list.
void WriteNotes(QTextDocument& document)
{
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Koala hair "), bold);
    // The empty format keeps the bold of the heading from carrying on into this run.
    cursor.insertText(QStringLiteral("has a {broad} medulla, 70 µm – “wide” ± 5 µm; 中文 notes"),
                      QTextCharFormat());
    cursor.insertBlock();
    // Turns the new, second paragraph into a disc-bulleted list item.
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("Cuticle scales irregular"));
}

QString WriteFile(const QString& name, const QByteArray& rtf)
{
    // Each file is named by the caller and placed directly in the test home folder.
    const QString file = QDir(testHome()).filePath(name);
    writeFile(file, rtf);
    return file;
}

} // namespace

// The page goes into the document's head in twips; our own reader reads the document as if it
// had none.
TEST(RtfDocumentWriter, CarriesThePageAndReadsBackTheSame)
{
    // The expected page words in twips: A4 is 210 × 297 mm, about 11906 × 16838; Letter is 8.5 ×
    // 11 in, exactly 12240 × 15840; landscape swaps width and height and adds \landscape.
    const struct
    {
        const char* name;
        QPageLayout page;
        const char* words;
    } cases[] = {
        {"A4", Page(QPageSize::A4),
         "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb850\n"},
        {"Letter", Page(QPageSize::Letter),
         "\\paperw12240\\paperh15840\\margl1134\\margr1134\\margt1134\\margb850\n"},
        {"A4 landscape", Page(QPageSize::A4, QPageLayout::Landscape),
         "\\paperw16838\\paperh11906\\margl1134\\margr1134\\margt1134\\margb850\\landscape\n"},
    };
    QTextDocument notes;
    WriteNotes(notes);
    const QByteArray pageless = TRtfDocumentWriter::Write(notes);
    // With no page given, no paper size is written at all.
    EXPECT_FALSE(pageless.contains("\\paperw"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = TRtfDocumentWriter::Write(notes, c.page);
        EXPECT_TRUE(rtf.contains(c.words)) << rtf.left(300).toStdString();
        // Cutting out the page words must leave exactly the pageless bytes, so the page adds
        // nothing else anywhere in the file.
        EXPECT_EQ(QByteArray(rtf).replace(c.words, ""), pageless);
        QTextDocument read;
        TRtfReader::Read(rtf, read);
        EXPECT_EQ(read.toPlainText(), notes.toPlainText());
        // The reader keeps no page, so writing what it read gives the pageless bytes again.
        EXPECT_EQ(TRtfDocumentWriter::Write(read), pageless);
    }
}

// An independent reader finds every character, also those a reader without Unicode takes from
// the code page, and the letters after them.
TEST(RtfDocumentWriter, WrittenFileIsReadByUnrtf)
{
    // findExecutable gives an empty string when unrtf is not on the search path.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    ASSERT_FALSE(unrtf.isEmpty()) << "unrtf is missing: run scripts/install-deps.sh";
    QTextDocument notes;
    WriteNotes(notes);
    const QString file =
        WriteFile("notes.rtf", TRtfDocumentWriter::Write(notes, Page(QPageSize::A4)));
    const QString html = RunTool(unrtf, {QStringLiteral("--html"), file});
    // unrtf's HTML gives named entities for µ, –, the curly quotes and ±, and numeric character
    // references for the two Chinese characters.
    for (const char* expected :
         {"Koala hair",
          "has a {broad} medulla, 70 &micro;m &ndash; &ldquo;wide&rdquo; &plusmn; 5 "
          "&micro;m; &#20013;&#25991; notes",
          "Cuticle scales irregular"})
        EXPECT_TRUE(html.contains(QLatin1String(expected))) << expected << "\n"
                                                            << html.toStdString();
}

// LibreOffice lays the file out on the page it names, at its margins, and shows its text.
TEST(RtfDocumentWriter, LibreOfficeLaysTheFileOutOnItsPage)
{
    if (LibreOffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (package libreoffice-writer-nogui)";
    const struct
    {
        const char* name;
        QPageLayout page;
    } cases[] = {
        {"a4", Page(QPageSize::A4)},
        {"letter", Page(QPageSize::Letter)},
    };
    QTextDocument notes;
    WriteNotes(notes);
    QStringList files;
    for (const auto& c : cases)
        files << WriteFile(QLatin1String(c.name) + ".rtf",
                           TRtfDocumentWriter::Write(notes, c.page));
    // The loop below pairs pdfs[i] with cases[i], so it takes the PDFs to come back in the order
    // the files went in.
    const QStringList pdfs = LibreOfficePdfs(files, QDir(testHome()).filePath("pdf"));

    // Captures the left and top coordinates of the first word in the bounding-box output of
    // pdftotext.
    const QRegularExpression firstWord(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""));
    for (int i = 0; i < pdfs.size(); ++i) {
        const auto& c = cases[i];
        const QString& pdf = pdfs[i];
        SCOPED_TRACE(c.name);
        const QSizeF size = PdfPageSize(pdf);
        // The whole sheet in points; A4, for example, is about 595 × 842.
        const QRectF paper = c.page.fullRect(QPageLayout::Point);
        EXPECT_NEAR(size.width(), paper.width(), 1);
        EXPECT_NEAR(size.height(), paper.height(), 1);
        // The first word starts at the left and top margins.
        const QRectF body = c.page.paintRect(QPageLayout::Point);
        const QRegularExpressionMatch word =
            firstWord.match(RunTool("pdftotext", {"-bbox", pdf, "-"}));
        ASSERT_TRUE(word.hasMatch());
        EXPECT_NEAR(word.captured(1).toDouble(), body.left(), 2);
        EXPECT_GE(word.captured(2).toDouble(), body.top() - 1);
        // The top of the first word may lie up to 20 points below the margin, which leaves room
        // for the line's leading above the glyphs.
        EXPECT_LT(word.captured(2).toDouble(), body.top() + 20);
        // simplified() folds the line breaks of the PDF text into single spaces, so a phrase that
        // wraps is still found whole.
        const QString text = RunTool("pdftotext", {pdf, "-"}).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("has a {broad} medulla, 70 µm – “wide” ± 5 µm;")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Cuticle scales irregular")))
            << text.toStdString();
    }
}
