/*
 * Tests TRtfReader against documents made by TRtfDocumentWriter, against hand-written RTF, against
 * files saved by a word processor and against damaged input. Describe flattens a QTextDocument
 * into one line per paragraph and one per run of text or picture, so two documents can be compared
 * as plain lists of strings. The round-trip test builds a document through a cursor, writes it,
 * reads it back, and then compares the plain text, the description, and the bytes of a second
 * write. ReadText reads into a fresh document and keeps only the plain text, for the cases where
 * only the characters matter.
 */
#include "platform/TRtfReader.h"
#include "TestFolders.h"
#include "platform/TRtfDocumentWriter.h"

#include "TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The folder that holds the word-processor fixture files.
const QString cFixtures = QStringLiteral(VELLORA_TEST_DATA "/../platform/rtf/");

// Every style is set explicitly, even when false, so each run carries all three properties rather
// than inheriting them.
QTextCharFormat Chars(bool bold = false, bool italic = false, bool underline = false)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    return format;
}

// A 10 × 6 blue picture with one yellow pixel at (3, 2), so a picture that loses, shifts or
// resizes its pixels fails the comparison in Describe.
QImage Picture()
{
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    image.setPixelColor(3, 2, Qt::yellow);
    return image;
}

// What a reader of the notes sees: each paragraph's alignment and bullet, and each run of text
// with its font, size, styles and colour; pictures by size and pixels.
QStringList Describe(const QTextDocument& document)
{
    QStringList lines;
    const QString defaultFamily = document.defaultFont().family();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only the horizontal part of the alignment counts; Qt's values are left 1, right 2,
        // centre 4 and justify 8.
        const int align = int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        lines << QStringLiteral("paragraph align=%1 bullet=%2")
                     .arg(align ? align : int(Qt::AlignLeft))
                     .arg(block.textList() != nullptr);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                // The picture is looked up by its resource name; a missing resource gives a null
                // image, which compares unequal and so reports false.
                const QImage pixels =
                    document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                        .value<QImage>();
                lines << QStringLiteral("picture %1x%2 %3")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(pixels.convertToFormat(QImage::Format_RGB32) ==
                                  Picture().convertToFormat(QImage::Format_RGB32));
                continue;
            }
            // A run without its own family shows the document's default family, so an unset font
            // and the default font describe the same.
            const QStringList families = f.fontFamilies().toStringList();
            lines << QStringLiteral("'%1' %2 %3pt b=%4 i=%5 u=%6 colour=%7")
                         .arg(it.fragment().text(),
                              families.isEmpty() ? defaultFamily : families.first())
                         .arg(f.hasProperty(QTextFormat::FontPointSize)
                                  ? f.fontPointSize()
                                  : document.defaultFont().pointSizeF())
                         .arg(f.fontWeight() >= QFont::DemiBold)
                         .arg(f.fontItalic())
                         .arg(f.fontUnderline())
                         .arg(f.hasProperty(QTextFormat::ForegroundBrush)
                                  ? f.foreground().color().name()
                                  : QStringLiteral("none"));
        }
    }
    return lines;
}

// One joined string, so a failing EXPECT_EQ prints both descriptions whole.
std::string Lines(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

QString ReadText(const QByteArray& rtf)
{
    QTextDocument document;
    TRtfReader::Read(rtf, document);
    return document.toPlainText();
}

// A named case whose build function fills the original document through a cursor placed at its
// start.
struct TRoundTrip
{
    const char* name;
    std::function<void(QTextCursor&)> build;
};

} // namespace

TEST(RtfReader, RoundTripKeepsTextAndFormatting)
{
    const TRoundTrip cases[] = {
        {"plain paragraphs",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("First paragraph."));
             c.insertBlock();
             // Braces and the backslash have meaning in RTF, so the writer must escape them and
             // the reader must unescape them.
             c.insertText(QStringLiteral("Second, with {braces} and a \\ backslash."));
         }},
        {"character styles, sizes, fonts and colours",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("plain "), Chars());
             c.insertText(QStringLiteral("bold "), Chars(true));
             c.insertText(QStringLiteral("italic "), Chars(false, true));
             c.insertText(QStringLiteral("underlined "), Chars(false, false, true));
             QTextCharFormat big = Chars(true, true, true);
             big.setFontPointSize(18);
             big.setForeground(QColor(0, 0, 128));
             big.setFontFamilies({QStringLiteral("DejaVu Serif")});
             c.insertText(QStringLiteral("all of them"), big);
             QTextCharFormat red = Chars();
             red.setForeground(Qt::red);
             red.setFontPointSize(8);
             c.insertText(QStringLiteral(" red"), red);
             QTextCharFormat odd = Chars();
             // A semicolon ends an entry in the font table and braces open and close groups, so
             // this family name only survives if the writer escapes it.
             odd.setFontFamilies({QStringLiteral("Semi;colon {Font}")});
             c.insertText(QStringLiteral(" odd font name"), odd);
         }},
        {"alignments and bullets",
         [](QTextCursor& c) {
             const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                             Qt::AlignJustify};
             for (const Qt::Alignment align : aligns) {
                 QTextBlockFormat block;
                 block.setAlignment(align);
                 // The format set here is carried by insertBlock into the next block, so every
                 // pass sets it again before inserting its text.
                 c.setBlockFormat(block);
                 c.insertText(QStringLiteral("aligned %1").arg(int(align)));
                 c.insertBlock();
             }
             c.createList(QTextListFormat::ListDisc);
             c.insertText(QStringLiteral("first bullet"));
             c.insertBlock();
             c.insertText(QStringLiteral("second bullet"));
             // An empty block format carries no list, so this paragraph falls outside the bulleted
             // list.
             c.insertBlock(QTextBlockFormat());
             c.insertText(QStringLiteral("after the list"));
         }},
        {"line breaks, tabs and empty paragraphs",
         [](QTextCursor& c) {
             // A line separator breaks the line inside one paragraph, unlike insertBlock, which
             // starts a new paragraph.
             c.insertText(QStringLiteral("one") + QChar(QChar::LineSeparator) +
                          QStringLiteral("two\tthree"));
             c.insertBlock();
             // Two block breaks in a row leave one empty paragraph between, and the last break
             // leaves the document ending in an empty paragraph.
             c.insertBlock();
             c.insertText(QStringLiteral("after an empty one"));
             c.insertBlock();
         }},
        {"non-Latin text",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Ελληνικά: τρίχωμα"), Chars(true));
             c.insertBlock();
             c.insertText(QStringLiteral("中文：毛发鉴定"));
             c.insertBlock();
             // 𝔸 and 😀 lie outside the Basic Multilingual Plane, so each of them is a surrogate
             // pair in QString.
             c.insertText(QStringLiteral("70 µm – “quoted” 𝔸 😀 €"));
         }},
        {"a picture inside text",
         [](QTextCursor& c) {
             // The image is registered under a name, and the format refers to it by that name; its
             // displayed size of 20 × 12 is twice its 10 × 6 pixels, and Describe reports the
             // displayed size.
             c.document()->addResource(QTextDocument::ImageResource, QUrl("mem:hair"), Picture());
             c.insertText(QStringLiteral("before "));
             QTextImageFormat image;
             image.setName(QStringLiteral("mem:hair"));
             image.setWidth(20);
             image.setHeight(12);
             c.insertImage(image);
             c.insertText(QStringLiteral(" after"));
         }},
    };
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument original;
        QTextCursor cursor(&original);
        c.build(cursor);
        const QByteArray first = TRtfDocumentWriter::Write(original);
        QTextDocument read;
        TRtfReader::Read(first, read);
        EXPECT_EQ(read.toPlainText(), original.toPlainText());
        EXPECT_EQ(Lines(Describe(read)), Lines(Describe(original)));
        // A byte-identical second write shows that the reader keeps everything the writer writes.
        EXPECT_EQ(TRtfDocumentWriter::Write(read), first);
    }
}

TEST(RtfReader, ReadsCharactersInEveryEncoding)
{
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1 plain text}", u"plain text"},
        {"{\\rtf1\\uc1 A\\u916?B}", u"AΔB"},
        {"{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}", u"中x"},
        {"{\\rtf1\\uc0 \\u-10179\\u-8704 end}", u"😀end"},
        {"{\\rtf1 {\\uc3 \\u916 ab}c}", u"Δc"},
        {"{\\rtf1\\ansi \\'93cp1252\\'94 \\'80\\'9f}", u"“cp1252” €Ÿ"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset161 Greek;}}\\f1 \\'c1\\'e1}", u"Αα"},
        {"{\\rtf1 a\\~b\\_c\\-d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         u"a b\u2011cd—–•‘’“”"},
        {"{\\rtf1 \\{\\}\\\\}", u"{}\\"},
        {"{\\rtf1 one\\line two\\tab three\\par four}", u"one\ntwo\tthree\nfour"},
        {"{\\rtf1 a\\par\\par b\\par}", u"a\n\nb"},
        {"{\\rtf1 keep{\\*\\unknowndest hidden}{\\info{\\title hidden}} this\\unknownword1 }",
         u"keep this"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}}", u"shown"},
        {"not rtf at all", u"not rtf at all"},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

// \fs counts half-points, so \fs32 is 16pt. \cf2 picks the second real colour, since the table
// begins with an empty entry. \plain resets the run to font f0, here Alpha. The first space after
// \plain only ends the control word, so the run is " small". \pard resets the alignment, while \pn
// with \pnlvlblt and \ls1 each mark a bulleted paragraph.
TEST(RtfReader, ReadsFormattingWords)
{
    QTextDocument document;
    TRtfReader::Read("{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                     "\\pard\\qc\\f1\\fs32\\cf2\\b\\i\\ul big\\b0\\i0\\ulnone\\cf0\\plain  "
                     "small\\par"
                     "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}one\\par"
                     "\\pard\\ls1 two\\par\\pard\\qj last}",
                     document);
    EXPECT_EQ(Lines(Describe(document)), Lines({
                                             "paragraph align=4 bullet=0",
                                             "'big' Beta 16pt b=1 i=1 u=1 colour=#000080",
                                             "' small' Alpha 12pt b=0 i=0 u=0 colour=none",
                                             "paragraph align=1 bullet=1",
                                             "'one' Alpha 12pt b=0 i=0 u=0 colour=none",
                                             "paragraph align=1 bullet=1",
                                             "'two' Alpha 12pt b=0 i=0 u=0 colour=none",
                                             "paragraph align=8 bullet=0",
                                             "'last' Alpha 12pt b=0 i=0 u=0 colour=none",
                                         }));
    // The two bullets form one list.
    EXPECT_EQ(document.findBlockByNumber(1).textList(), document.findBlockByNumber(2).textList());
}

// Twenty thousand bulleted items in two forms: \pntext with \pn, and \listtext with \ls. Every
// item must come out bold and disc-bulleted in the right order, and "before" and "after" must stay
// outside the list. The writer then gives one \pnlvlblt per item, and a second round gives the
// same bytes.
TEST(RtfReader, ReadsLongBulletedListsWhole)
{
    constexpr int count = 20000;
    const struct
    {
        const char* name;
        const char* bullet;
    } forms[] = {
        {"the program's own bullets",
         "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}"
         "\\fi-360\\li360 {\\b item} %1\\par\n"},
        {"a word processor's list",
         "{\\listtext\\'b7\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 {\\b item} %1\\par\n"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        QByteArray rtf = "{\\rtf1 \\pard before\\par\n";
        // Puts the item's number in place of %1 in the template.
        for (int n = 1; n <= count; ++n)
            rtf += QByteArray(form.bullet).replace("%1", QByteArray::number(n));
        rtf += "\\pard after}";
        QTextDocument document;
        TRtfReader::Read(rtf, document);
        // One block per item, plus the "before" and "after" paragraphs.
        ASSERT_EQ(document.blockCount(), count + 2);
        EXPECT_FALSE(document.firstBlock().textList());
        EXPECT_FALSE(document.lastBlock().textList());
        EXPECT_EQ(document.lastBlock().text(), QStringLiteral("after"));
        int wrong = 0;
        QTextBlock block = document.firstBlock().next();
        for (int n = 1; n <= count; ++n, block = block.next()) {
            const QTextList* list = block.textList();
            const bool right = block.text() == QStringLiteral("item %1").arg(n) && list &&
                               list->format().style() == QTextListFormat::ListDisc &&
                               block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
            // Only the first three wrong paragraphs are reported, so a broken read does not flood
            // the output; the count still covers all of them.
            if (!right && ++wrong <= 3)
                ADD_FAILURE() << "paragraph " << n << ": " << block.text().toStdString();
        }
        EXPECT_EQ(wrong, 0);
        const QByteArray written = TRtfDocumentWriter::Write(document);
        EXPECT_EQ(written.count("\\pnlvlblt"), count);
        QTextDocument again;
        TRtfReader::Read(written, again);
        EXPECT_EQ(TRtfDocumentWriter::Write(again), written);
    }
}

TEST(RtfReader, InsertsAtTheCursorInTheDocumentAround)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Reference notes."));
    cursor.insertBlock();
    // The first inserted paragraph fills the cursor's empty block, with no extra break, and the
    // cursor ends after "second", where the "!" then lands.
    TRtfReader::Insert("{\\rtf1 {\\b mine}\\par second}", cursor);
    cursor.insertText(QStringLiteral("!"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Reference notes.\nmine\nsecond!"));
}

TEST(RtfReader, ReadsFilesOfAWordProcessor)
{
    QTextDocument notes;
    // The notes fixture should give five paragraphs: blocks 2 and 3 are one list, and block 4 is a
    // right-aligned line with no bullet.
    TRtfReader::Read(readFile(cFixtures + "writer-notes.rtf"), notes);
    const QStringList lines = notes.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5) << notes.toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Koala notes with bold, italic and underlined words."));
    EXPECT_EQ(lines[1], QStringLiteral("Centred navy heading"));
    EXPECT_EQ(lines[4], QStringLiteral("Right: Ελληνικά and 中文 text, 70 µm – “quoted”."));
    const QStringList described = Describe(notes);
    for (const char* expected : {
             "'bold' DejaVu Sans 12pt b=1 i=0 u=0 colour=none",
             "'italic' DejaVu Sans 12pt b=0 i=1 u=0 colour=none",
             "'underlined' DejaVu Sans 12pt b=0 i=0 u=1 colour=none",
             "paragraph align=4 bullet=0",
             "paragraph align=2 bullet=0",
         })
        EXPECT_TRUE(described.contains(QString::fromUtf8(expected)))
            << expected << "\n"
            << described.join('\n').toStdString();
    // value(0) gives an empty string when no line matches, so a missing heading fails the check
    // below instead of crashing.
    const QString heading = described.filter(QStringLiteral("'Centred navy heading'")).value(0);
    EXPECT_TRUE(heading.contains(QStringLiteral("16pt")) && heading.endsWith("#000080"))
        << heading.toStdString();
    EXPECT_TRUE(notes.findBlockByNumber(2).textList());
    EXPECT_EQ(notes.findBlockByNumber(2).textList(), notes.findBlockByNumber(3).textList());
    EXPECT_FALSE(notes.findBlockByNumber(4).textList());

    QTextDocument picture;
    TRtfReader::Read(readFile(cFixtures + "writer-picture.rtf"), picture);
    // A picture stands in the plain text as the object replacement character, shown here as '#'.
    EXPECT_EQ(picture.toPlainText().replace(QChar::ObjectReplacementCharacter, '#').simplified(),
              QStringLiteral("Before the picture # after it."));
    int pictures = 0;
    // Only the fragments of the first paragraph are scanned, so the picture is expected to be in
    // it.
    for (auto it = picture.begin().begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat())
            continue;
        ++pictures;
        const QImage image = picture
                                 .resource(QTextDocument::ImageResource,
                                           QUrl(it.fragment().charFormat().toImageFormat().name()))
                                 .value<QImage>();
        EXPECT_EQ(image.size(), QSize(12, 8));
        EXPECT_EQ(image.pixelColor(5, 5), QColor(200, 30, 30));
    }
    EXPECT_EQ(pictures, 1);
}

// Damaged input must still yield the text before the damage and, where the reader can recover, the
// text after it.
TEST(RtfReader, DamagedInputLoadsWhatItCan)
{
    // 100000 nested groups each way around the text, which is still expected to be read.
    const QByteArray deep = QByteArray(100000, '{') + "deep text" + QByteArray(100000, '}');
    // A \pngblip picture whose hex data stops after eight bytes and whose groups never close.
    const QByteArray hexPicture = "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a";
    const struct
    {
        const char* name;
        QByteArray rtf;
        const char16_t* text;
    } cases[] = {
        {"no closing brace", "{\\rtf1 open {\\b bold", u"open bold"},
        {"extra closing braces", "{\\rtf1 inside}}} outside}", u"inside"},
        {"closing brace first", "{\\rtf1 a}}{", u"a"},
        {"truncated hex", "{\\rtf1 x\\'4", u"x"},
        {"hex with one digit", "{\\rtf1 x\\'4zy}", u"xzy"},
        {"backslash at the end", "{\\rtf1 x\\", u"x"},
        {"huge numbers",
         "{\\rtf1\\fs99999999999999999999999 a\\u99999999999999?b\\uc-9999999 c"
         "\\cf77777777777 d\\f-2147483649 e}",
         u"a\uFFFDbcde"},
        {"huge binary length", "{\\rtf1 t{\\pict\\bin99999999999 xx}", u"t"},
        {"deep nesting", "{\\rtf1 " + deep + "}", u"deep text"},
        {"truncated picture", hexPicture, u"a"},
        {"picture of garbage", "{\\rtf1 a{\\pict\\jpegblip 0102zz03}b}", u"ab"},
        {"long control word", "{\\rtf1 \\" + QByteArray(100000, 'x') + " y}", u"y"},
        {"colour table without end", "{\\rtf1{\\colortbl;\\red300\\green-5", u""},
        {"font table without end", "{\\rtf1{\\fonttbl{\\f0 Arial", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.rtf), QString::fromUtf16(c.text)) << c.name;
}
