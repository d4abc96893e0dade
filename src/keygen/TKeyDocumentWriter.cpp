#include "TKeyDocumentWriter.h"

#include "TAcceptedStates.h"
#include "TKeyTextWriter.h"
#include "TKeyWords.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The tag of the lead a paragraph holds, or an entry of the index points to.
constexpr int cLeadTag = QTextFormat::UserProperty + 1;
// Set on the paragraph of a couplet's first lead; its second is the next paragraph.
constexpr int cCoupletStart = QTextFormat::UserProperty + 2;

QTextCharFormat textFormat(qreal points, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setForeground(Qt::black);
    return format;
}

QTextCharFormat linkFormat(const QString& href)
{
    QTextCharFormat format = textFormat(11);
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setForeground(Qt::blue);
    format.setFontUnderline(true);
    return format;
}

// A hanging indent keeps the tag of each lead alone in its column; the tab after the tag
// reaches the indent.
QTextBlockFormat leadFormat()
{
    constexpr qreal cTagWidth = 36;
    QTextBlockFormat format;
    format.setLeftMargin(cTagWidth);
    format.setTextIndent(-cTagWidth);
    format.setTabPositions({QTextOption::Tab(cTagWidth, QTextOption::LeftTab)});
    format.setTopMargin(2);
    return format;
}

// Where the block's lines start and end on the laid-out pages, and how tall they are together,
// without the room a page break may leave between them.
struct TLines
{
    qreal FTop = 0;
    qreal FBottom = 0;
    qreal FHeight = 0;
};

// The layout is made lazily: asking where the block stands lays it out.
TLines linesOf(const QAbstractTextDocumentLayout& layout, const QTextBlock& block)
{
    const qreal top = layout.blockBoundingRect(block).top();
    const QTextLayout& lines = *block.layout();
    if (lines.lineCount() == 0)
        return {};
    TLines of{top + lines.lineAt(0).rect().top(),
              top + lines.lineAt(lines.lineCount() - 1).rect().bottom(), 0};
    for (int l = 0; l < lines.lineCount(); ++l)
        of.FHeight += lines.lineAt(l).height();
    return of;
}

int pageOf(qreal y, qreal pageHeight)
{
    return int(y / pageHeight);
}

// A reader answers a couplet as one question, so a couplet that fits on a page and would be
// split by its end starts the next page instead. The walk goes down the document as the layout
// is made: a break then lays out again only what was already made after it, not the whole key.
void keepCoupletsWhole(QTextDocument& laidOut, qreal pageHeight)
{
    const QAbstractTextDocumentLayout& layout = *laidOut.documentLayout();
    for (QTextBlock first = laidOut.begin(); first.isValid(); first = first.next()) {
        if (!first.blockFormat().boolProperty(cCoupletStart) || !first.next().isValid())
            continue;
        const TLines a = linesOf(layout, first);
        const TLines b = linesOf(layout, first.next());
        // The foot of the last line may be the very end of its page.
        const int lastPage = int(std::ceil(b.FBottom / pageHeight)) - 1;
        const bool fits = a.FHeight > 0 && b.FHeight > 0 && a.FHeight + b.FHeight <= pageHeight;
        if (!fits || lastPage == pageOf(a.FTop, pageHeight))
            continue;
        QTextBlockFormat format = first.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
        // The layout would only move the paragraphs after the break, whose lines then cross
        // the ends of pages: it lays them out again, as far as it had gone.
        laidOut.markContentsDirty(first.position(), laidOut.characterCount() - first.position());
    }
}

} // namespace

// The pages are found before anything is added, and added from the end back, so that no addition
// moves a lead or an entry still to come.
void TKeyDocumentWriter::AddPages(QTextDocument& laidOut, qreal pageHeight)
{
    keepCoupletsWhole(laidOut, pageHeight);
    QHash<QString, int> pages;
    QList<std::pair<int, QString>> entries;
    const QAbstractTextDocumentLayout& layout = *laidOut.documentLayout();
    // The layout is made lazily; its size is only known once all of it is.
    layout.documentSize();
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        const QString lead = block.blockFormat().stringProperty(cLeadTag);
        // A line that would cross the foot of a page starts the next one, so the page is
        // the first line's, not the paragraph's, whose top margin may stay behind.
        if (const TLines lines = linesOf(layout, block); !lead.isEmpty() && lines.FHeight > 0)
            pages[lead] = pageOf(lines.FTop, pageHeight) + 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const QString entry = part.charFormat().stringProperty(cLeadTag);
            if (!entry.isEmpty())
                entries.append({part.position() + part.length(), entry});
        }
    }
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        QTextCursor cursor(&laidOut);
        cursor.setPosition(it->first);
        cursor.insertText(QStringLiteral(", page %1").arg(pages.value(it->second)), textFormat(11));
    }
}

TKeyDocumentWriter::TKeyDocumentWriter(QTextDocument& document, const TDichotomousKey& key,
                                       const TAcceptedStates& states, const TKeyWords& words,
                                       const QString& title)
    : FKey(key), FStates(states), FWords(words),
      // Each couplet, each species of the index and the note; a key without couplets is whole
      // with its one leaf.
      FParts(key.FCouplets.empty() ? 0 : int(key.FCouplets.size()) + states.SpeciesCount() + 1)
{
    document.clear();
    FCursor = QTextCursor(&document);
    FCursor.beginEditBlock();
    FCursor.insertText(title, textFormat(16, true));
    Paragraph(TKeyTextWriter::Summary(FKey, FStates), textFormat(10));
    if (FKey.FCouplets.empty())
        Paragraph(FKey.FRoot.empty() ? QStringLiteral("No species.")
                                     : TKeyTextWriter::LeafWords(FStates, FKey.FRoot),
                  textFormat(11, true, true));
    FCursor.endEditBlock();
}

TKeyDocumentWriter::~TKeyDocumentWriter() = default;

bool TKeyDocumentWriter::WriteSome(int count)
{
    FCursor.beginEditBlock();
    for (const int last = std::min(FParts, FWritten + count); FWritten < last; ++FWritten)
        WritePart(FWritten);
    FCursor.endEditBlock();
    return FWritten < FParts;
}

void TKeyDocumentWriter::WritePart(int part)
{
    const int couplets = int(FKey.FCouplets.size());
    if (part < couplets)
        Couplet(size_t(part));
    else if (part < couplets + FStates.SpeciesCount())
        IndexEntry(part - couplets);
    else
        Paragraph(TKeyTextWriter::Note(), textFormat(9));
}

void TKeyDocumentWriter::Paragraph(const QString& text, const QTextCharFormat& format,
                                   const QTextBlockFormat& block)
{
    FCursor.insertBlock(block, format);
    FCursor.insertText(text, format);
}

void TKeyDocumentWriter::Couplet(size_t c)
{
    const TKeyCouplet& couplet = FKey.FCouplets[c];
    for (int lead = 0; lead < 2; ++lead) {
        const TKeyLead& l = couplet.FLeads[lead];
        QTextCharFormat tag = textFormat(11, true);
        QTextBlockFormat block = leadFormat();
        block.setProperty(cLeadTag, TKeyTextWriter::Tag(c, lead));
        if (lead == 0) {
            tag.setAnchor(true);
            // One name as a string, not a list: the document tells formats apart by a hash
            // that counts a list's names without reading them, and every couplet's anchor
            // would then be compared with every other's as the key is written.
            tag.setProperty(QTextFormat::AnchorName, QStringLiteral("c%1").arg(c + 1));
            block.setProperty(cCoupletStart, true);
        }
        FCursor.insertBlock(block, tag);
        FCursor.insertText(TKeyTextWriter::Tag(c, lead) + QLatin1Char('\t'), tag);
        FCursor.insertText(TKeyTextWriter::Question(FWords, FStates, couplet, lead) +
                               QStringLiteral(" \u2192 "),
                           textFormat(11));
        if (l.FCouplet != 0)
            FCursor.insertText(QStringLiteral("go to %1").arg(l.FCouplet),
                               linkFormat(QStringLiteral("#c%1").arg(l.FCouplet)));
        else
            FCursor.insertText(TKeyTextWriter::LeafWords(FStates, l), textFormat(11, true, true));
    }
}

void TKeyDocumentWriter::IndexEntry(int s)
{
    if (!FFirst) {
        QTextBlockFormat heading;
        heading.setTopMargin(12);
        Paragraph(QStringLiteral("Species"), textFormat(13, true), heading);
        FFirst = FKey.FirstLeaves();
    }
    FCursor.insertBlock(QTextBlockFormat(), textFormat(11));
    FCursor.insertText(TKeyWords::SpeciesName(FStates.Species(s)), textFormat(11, false, true));
    const auto at = FFirst->find(s);
    if (at == FFirst->end())
        return;
    const QString tag = TKeyTextWriter::Tag(at->second.first, at->second.second);
    QTextCharFormat link = linkFormat(QStringLiteral("#c%1").arg(at->second.first + 1));
    link.setProperty(cLeadTag, tag);
    FCursor.insertText(QStringLiteral("  "), textFormat(11));
    FCursor.insertText(tag, link);
}

// All parts in one step: the document lays the key out once at the end, not again at every
// paragraph.
void TKeyDocumentWriter::Write(QTextDocument& document, const TDichotomousKey& key,
                               const TAcceptedStates& states, const TKeyWords& words,
                               const QString& title)
{
    TKeyDocumentWriter writer(document, key, states, words, title);
    writer.WriteSome(writer.Parts());
}
