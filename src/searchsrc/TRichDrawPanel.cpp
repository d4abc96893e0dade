/*
 * Lays out a multi-line summary text as positioned rows and paints them. AddString splits the text
 * at line feeds into FTextList. SetDocHigh then runs DrawText with a page height of 0, which only
 * measures, because drawRow keeps no rows. Rows and Paint run DrawText again with the full height,
 * collecting rows through drawStr, DrawWraps, EndIndex and drawRow. These calls share the layout
 * state in FFont, FColor, FPage and FRows, which UseStdFont resets for each line. initialise must
 * run first, since UseStdFont and TabWidth read FIniFiler's standard font.
 */
#include "TRichDrawPanel.h"

#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

namespace {
// The label column is as wide as this text in the standard font.
const QLatin1String cTabText("Origin of the hair sample xxx");
// Pixels left free at the right end of each wrapped row.
constexpr int cWrapMargin = 5;

int FirstNonSpace(const QString& s, int from)
{
    while (from < s.size() && s.at(from) == u' ')
        ++from;
    return from;
}

int FirstSpace(const QString& s, int from)
{
    while (from < s.size() && s.at(from) != u' ')
        ++from;
    return from;
}

// Only spaces are trimmed, so a tab between label and value is kept even at either end.
QString TrimSpaces(const QString& s)
{
    const int start = FirstNonSpace(s, 0);
    int end = int(s.size());
    while (end > start && s.at(end - 1) == u' ')
        --end;
    return s.mid(start, end - start);
}
} // namespace

TRichDrawPanel::TRichDrawPanel(QWidget* owner) : TDrawPanel(owner)
{
    // The summary is read, not operated: it is no stop on the way through the form.
    setFocusPolicy(Qt::NoFocus);
}

void TRichDrawPanel::initialise(TIniFiler* iniFiler)
{
    // FIniFiler must be set before InitSizes, which dereferences it through UseStdFont.
    FIniFiler = iniFiler;
    InitSizes();
}

void TRichDrawPanel::InitSizes()
{
    UseStdFont();
    const QFontMetrics metrics(FFont);
    // The column width is the font's widest character and the column gap a quarter of it. The row
    // height adds the leading, clamped at 0, to the font height; for example, height 16 and
    // leading 2 give rows 18 high.
    FColWide = metrics.maxWidth();
    FColSep = FColWide / 4;
    FRowSep = std::max(0, metrics.leading());
    FRowHigh = metrics.height() + FRowSep;
}

void TRichDrawPanel::UpdateDisplay(const TByteSet& codes)
{
    // Calls before initialise are ignored, as is any update that is not a standard-font change on
    // the desk.
    if (!FIniFiler || !codes.contains(cUpdateDesk) || !codes.contains(cOptStdFont))
        return;
    InitSizes();
    SetDocHigh(rect());
    update();
}

int TRichDrawPanel::TabWidth() const
{
    return QFontMetrics(FIniFiler->FStdFont).horizontalAdvance(cTabText);
}

void TRichDrawPanel::AddString(const QString& text)
{
    FDesignString = text;
    FTextList.clear();
    QString rest = text;
    // Every line except the last is trimmed. For example, "a\n b \n\n" gives "a", "b", "" and "",
    // and the loop below then drops the two empty lines.
    for (;;) {
        const int feed = int(rest.indexOf(u'\n'));
        if (feed < 0) {
            FTextList << rest;
            break;
        }
        FTextList << TrimSpaces(rest.left(feed));
        rest = rest.mid(feed + 1);
    }
    // Trailing empty lines are removed so they add no height.
    while (!FTextList.isEmpty() && FTextList.last().isEmpty())
        FTextList.removeLast();
    SetDocHigh(rect());
    update();
}

void TRichDrawPanel::SetDocHigh(const QRect& rect)
{
    FDocWide = rect.width();
    // A width of zero or less leaves the old height and layout unchanged.
    if (FDocWide <= 0)
        return;
    FDocHigh = DrawText(0);
    QWidget* owner = parentWidget();
    // When the owner's parent is a scroll area, no width is reserved here. Otherwise an owner
    // shorter than the text gives up a scroll bar's width, and the text is measured again at that
    // narrower width.
    const bool plainOwner = owner && !qobject_cast<QAbstractScrollArea*>(owner->parentWidget());
    if (plainOwner && owner->height() < FDocHigh) {
        // The owner will need a vertical scroll bar beside the text.
        FDocWide -= style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
        if (FDocWide <= 0)
            return;
        FDocHigh = DrawText(0);
    }
    // The panel becomes exactly as tall as the laid-out text.
    setFixedHeight(FDocHigh);
}

QList<TRichDrawPanel::TRow> TRichDrawPanel::Rows()
{
    // Passing the full document height puts every row inside drawRow's band, so none is dropped.
    DrawText(FDocHigh);
    return FRows;
}

void TRichDrawPanel::Paint(QPainter& painter)
{
    for (const TRow& row : Rows()) {
        QFont font = FIniFiler->FStdFont;
        font.setBold(row.bold);
        painter.setFont(font);
        painter.setPen(row.color);
        // drawText takes a baseline, so the ascent is added to the row's top.
        painter.drawText(row.x, row.y + QFontMetrics(font).ascent(), row.text);
    }
}

void TRichDrawPanel::resizeEvent(QResizeEvent* event)
{
    TDrawPanel::resizeEvent(event);
    // Only a width change can move the wraps. Skipping pure height changes also keeps
    // setFixedHeight in SetDocHigh from starting another layout.
    if (FIniFiler && event->size().width() != event->oldSize().width())
        SetDocHigh(rect());
}

int TRichDrawPanel::DrawText(int pageHigh)
{
    FRows.clear();
    // The left edge is two column gaps in and the right edge one gap past the document width. The
    // top is one row gap down, and the height is pageHigh, which drawRow uses as the visible band.
    FPage = QRect(QPoint(2 * FColSep, FRowSep), QPoint(FColSep + FDocWide, FRowSep + pageHigh));
    FPageWide = FPage.right() - FPage.left();
    const int tabWidth = TabWidth();
    int y = 0;
    for (const QString& line : std::as_const(FTextList))
        y = drawStr(line, tabWidth, 0, y);
    return y;
}

void TRichDrawPanel::UseStdFont()
{
    FFont = FIniFiler->FStdFont;
    FColor = FIniFiler->FStdFontColor;
}

int TRichDrawPanel::drawStr(const QString& line, int tabWidth, int printTop, int y)
{
    // An empty line still takes one blank row.
    if (line.isEmpty())
        return y + FRowHigh;
    QString s = line;
    const bool hasTab = s.contains(u'\t');
    bool title = false;
    UseStdFont();
    // A tag is exactly the first three characters "<x>". 'w' gives red and any other letter
    // gFontColor; 't' also makes the line bold and indents it to the value column.
    if (s.size() >= 3 && s.at(0) == u'<' && s.at(2) == u'>') {
        const QChar look = s.at(1);
        FColor = look == u'w' ? QColor(Qt::red) : gFontColor;
        title = look == u't';
        FFont.setBold(title);
        s = s.mid(3);
    } else if (hasTab) {
        // Untagged lines with a tab use gFontColor, not the standard colour.
        FColor = gFontColor;
    }

    if (hasTab) {
        const int tab = int(s.indexOf(u'\t'));
        const QString label = s.left(tab);
        const QString value = s.mid(tab + 1);
        drawRow(FPage.left(), y, printTop, label);
        // A label wider than the label column pushes a non-empty value onto the next row. An empty
        // value shares the label's row.
        if (QFontMetrics(FFont).horizontalAdvance(label) > tabWidth && !value.isEmpty())
            y += FRowHigh;
        // The value is drawn in the standard font and colour, not the label's bold or tag colour.
        UseStdFont();
        y = DrawWraps(value, FPage.left() + tabWidth, FPage.right(), printTop, y);
    } else {
        const int left = title ? FPage.left() + tabWidth : FPage.left();
        y = DrawWraps(s, left, FPage.right(), printTop, y);
    }
    UseStdFont();
    return y;
}

int TRichDrawPanel::DrawWraps(const QString& s, int left, int right, int printTop, int y)
{
    const int width = right - left;
    int start = FirstNonSpace(s, 0);
    // An all-space string, or a column with no room, still takes one row.
    if (start >= s.size() || width <= 0)
        return y + FRowHigh;
    // Each pass draws one row and skips the spaces after it, so no row starts with a space.
    while (start < s.size()) {
        const int end = EndIndex(s, start, width);
        drawRow(left, y, printTop, s.mid(start, end - start));
        start = FirstNonSpace(s, end);
        y += FRowHigh;
    }
    return y;
}

// The prefix grows a word at a time, with p at each word's end, until its width is no longer below
// the usable width. The break then comes before that word, at q. For example, "alpha beta gamma"
// with usable width 60, where "alpha beta" is 55 px and the whole is 85 px, breaks after "beta".
int TRichDrawPanel::EndIndex(const QString& s, int start, int width) const
{
    const int usable = width - cWrapMargin;
    const QString rest = s.mid(start);
    const QFontMetrics metrics(FFont);
    const int firstWordEnd = FirstSpace(rest, 0);
    int p = 1;
    while (p < rest.size()) {
        const int q = p;
        p = FirstSpace(rest, FirstNonSpace(rest, p));
        if (metrics.horizontalAdvance(rest.left(p)) < usable)
            continue;
        // A first word too long for the row is taken whole; any later word goes to the next row.
        return start + (p == firstWordEnd ? p : q);
    }
    // If the whole rest fits, the row runs to the end of the string.
    return start + p;
}

void TRichDrawPanel::drawRow(int x, int y, int printTop, const QString& text)
{
    const int pageHigh = FPage.bottom() - FPage.top();
    // Rows outside the band from printTop to printTop plus the page height are dropped. With a
    // page height of 0 none is kept, which is how DrawText measures.
    if (y < printTop || y >= printTop + pageHigh)
        return;
    // y is stored offset by the page top, so it is in panel coordinates.
    FRows.append({x, FPage.top() + y - printTop, text, FFont.bold(), FColor});
}
