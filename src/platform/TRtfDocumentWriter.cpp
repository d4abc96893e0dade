/*
 * Turns a QTextDocument into RTF bytes in two passes. The first pass walks every fragment and
 * gathers the distinct font families and the explicitly set foreground colours into two lists. The
 * second pass writes each block as a paragraph whose fragments refer to those lists by index. The
 * header is built from the filled lists and the page layout, and is placed before the body. One
 * closing brace then ends the file. Pictures are taken from the document's resources and embedded
 * as hex PNG data.
 */
#include "TRtfDocumentWriter.h"

#include "TDocumentImages.h"
#include "TRtfWriter.h"

#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace {

// 1440 twips per inch divided by 96 pixels per inch.
constexpr double cTwipsPerPixel = 15.0;

// Readers that do not know paragraph numbering show this text before a bulleted paragraph.
const char* const cBulletPrefix = "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360"
                                  "{\\pntxtb\\'b7}}\\fi-360\\li360";

// Centre is tested first, then right, then justify. Anything else, including no horizontal flag at
// all, is written as left.
QByteArray AlignmentWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

TRtfDocumentWriter::TRtfDocumentWriter(const QTextDocument& document, const QPageLayout& page)
    : FDocument(document), FPage(page)
{
}

QByteArray TRtfDocumentWriter::Write(const QTextDocument& document, const QPageLayout& page)
{
    TRtfDocumentWriter writer(document, page);
    // Must run before any Block call, because Fragment looks up font and colour indexes in the
    // lists this fills.
    writer.CollectTables();
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        body += writer.Block(block);
    // The header is built after the body but placed before it; the final brace closes the group
    // that the header opens.
    return writer.Header() + body + "}";
}

// Used both when collecting fonts and when writing fragments, so the same format always yields a
// name that FFonts contains.
QString TRtfDocumentWriter::Family(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? FDocument.defaultFont().family() : families.first();
}

int TRtfDocumentWriter::HalfPoints(const QTextCharFormat& format) const
{
    const double points = format.hasProperty(QTextFormat::FontPointSize)
                              ? format.fontPointSize()
                              : FDocument.defaultFont().pointSizeF();
    // A size of 10.5 points gives 21 half-points. The result is held to at least 1, so a zero size
    // still writes \fs1.
    return std::max(1, int(std::lround(points * 2)));
}

// A font or colour gets its index from the order it is first met, so the first family found
// becomes font 0, the one \deff0 names.
void TRtfDocumentWriter::CollectTables()
{
    for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = Family(format);
            if (!FFonts.contains(family))
                FFonts.append(family);
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor color = format.foreground().color();
                if (!FColors.contains(color))
                    FColors.append(color);
            }
        }
    }
    // An empty document still needs a font 0 for \deff0 to refer to.
    if (FFonts.isEmpty())
        FFonts.append(FDocument.defaultFont().family());
}

QByteArray TRtfDocumentWriter::Header() const
{
    QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < FFonts.size(); ++i)
        header += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " +
                  TRtfWriter::Escape(FFonts[i]).replace(';', "\\'3b") + ";}";
    // The semicolon right after \colortbl is an empty entry 0, the automatic colour; this is why
    // Fragment adds 1 to each colour index.
    header += "}\n{\\colortbl;";
    for (const QColor& color : FColors)
        header += "\\red" + QByteArray::number(color.red()) + "\\green" +
                  QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
                  ";";
    return header + "}\n" + PageWords() + "\\viewkind4\\uc1\n";
}

QByteArray TRtfDocumentWriter::PageWords() const
{
    // A default-constructed layout is not valid, and then no paper or margin words are written.
    if (!FPage.isValid())
        return {};
    // Millimetres are exact for metric paper and to a hundredth for inch paper; points are
    // rounded to whole ones.
    const auto twips = [](double mm) { return QByteArray::number(std::lround(mm * 1440 / 25.4)); };
    const QRectF paper = FPage.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = FPage.margins(QPageLayout::Millimeter);
    QByteArray words = "\\paperw" + twips(paper.width()) + "\\paperh" + twips(paper.height()) +
                       "\\margl" + twips(margins.left()) + "\\margr" + twips(margins.right()) +
                       "\\margt" + twips(margins.top()) + "\\margb" + twips(margins.bottom());
    if (FPage.orientation() == QPageLayout::Landscape)
        words += "\\landscape";
    return words + '\n';
}

QByteArray TRtfDocumentWriter::Block(const QTextBlock& block)
{
    // \pard resets paragraph properties, so each paragraph states its own alignment. A block in
    // any text list is written as a bullet.
    QByteArray out = "\\pard" + AlignmentWord(block.blockFormat().alignment());
    if (block.textList())
        out += cBulletPrefix;
    // The space ends the last control word so that the text after it is not read as part of it.
    out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out += Fragment(it.fragment());
    // An empty paragraph still carries the size of its line.
    if (block.begin().atEnd())
        out += "\\fs" + QByteArray::number(HalfPoints(block.charFormat())) + ' ';
    return out + "\\par\n";
}

QByteArray TRtfDocumentWriter::Fragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat())
        return Picture(format.toImageFormat());
    // Each fragment is its own group, so its font, size and styles end at its closing brace. A
    // weight of DemiBold (600) or more counts as bold.
    QByteArray out = "{\\f" + QByteArray::number(FFonts.indexOf(Family(format))) + "\\fs" +
                     QByteArray::number(HalfPoints(format));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    if (format.fontUnderline())
        out += "\\ul";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(FColors.indexOf(format.foreground().color()) + 1);
    return out + ' ' + TRtfWriter::Escape(fragment.text()) + '}';
}

QByteArray TRtfDocumentWriter::Picture(const QTextImageFormat& format) const
{
    const QImage image = TDocumentImages::Resource(FDocument, format.name());
    // A picture whose resource cannot be found is left out entirely.
    if (image.isNull())
        return {};
    const QByteArray png = TDocumentImages::Png(image);
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    // \picw and \pich give the image's own pixel size. The goal sizes come from the displayed
    // size: for example, 200 pixels wide gives \picwgoal3000.
    return "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" +
           QByteArray::number(std::lround(width * cTwipsPerPixel)) + "\\pichgoal" +
           QByteArray::number(std::lround(height * cTwipsPerPixel)) + '\n' + png.toHex() + '}';
}
