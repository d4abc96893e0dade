/*
 * Tests how the rich draw panel turns tab-separated text into rows: labels in a left column,
 * values in a right one, tags that choose bold and colour, values wrapped at words, and a height
 * that follows the rows. The fixture gives the standard font colour and the global font colour
 * different values, so each row's colour shows which one the panel used. Layout reads the laid-out
 * rows back as short strings that the cases compare in one step.
 */
#include "searchsrc/TRichDrawPanel.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
// The panel alone, 400 pixels wide, in the standard font.
class RichDrawPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cases expect values, and untagged lines with no tab, in this colour.
        FIniFiler.FStdFontColor = Qt::darkGreen;
        // The cases expect labels and tagged text in this colour, apart from the "<w>" tag, which
        // gives red.
        gFontColor = Qt::darkBlue;
        // The 400-pixel width decides which labels overflow and where values wrap. The height of
        // 10 is arbitrary, because the height test expects the panel to resize itself to its
        // document height.
        FPanel.resize(400, 10);
        FPanel.initialise(&FIniFiler);
    }
    // Each row as "<row> <L|V> <look> <text>": its row number, the column it starts in (the
    // label column or the value column) and "b" for bold plus its colour's name.
    QStringList Layout(const QString& text)
    {
        FPanel.AddString(text);
        QStringList lines;
        const QList<TRichDrawPanel::TRow> rows = FPanel.Rows();
        for (const auto& row : rows) {
            // Rows are numbered from the first row's y in steps of RowHigh. For example, "two"
            // after one empty line sits two row heights down and reads as row 2.
            const int number = (row.y - rows.first().y) / FPanel.RowHigh();
            // Any x left of the tab width counts as the label column. A value pushed below an
            // over-long label still starts in the value column, shown as "1 V".
            const QString column = row.x < FPanel.TabWidth() ? "L" : "V";
            // A bold row in the global font colour reads "b" followed by that colour's #rrggbb
            // name, and a plain row reads the name alone.
            const QString look = (row.bold ? "b" : "") + row.color.name();
            lines << QString("%1 %2 %3 %4").arg(number).arg(column, look, row.text);
        }
        return lines;
    }

    TIniFiler FIniFiler;
    TRichDrawPanel FPanel{nullptr};
};

const QString cStd = QColor(Qt::darkGreen).name();
const QString cFont = QColor(Qt::darkBlue).name();
const QString cRed = QColor(Qt::red).name();
} // namespace

TEST_F(RichDrawPanelTest, LaysOutLabelsValuesTagsAndEmptyLines)
{
    // This label is wider than the label column, so its value is expected on the next row.
    const QString longLabel = "The origin of this particular hair sample";
    const struct
    {
        QString text;
        QStringList rows;
    } cases[] = {
        {"Cross-section\tround", {"0 L " + cFont + " Cross-section", "0 V " + cStd + " round"}},
        {longLabel + "\tround", {"0 L " + cFont + " " + longLabel, "1 V " + cStd + " round"}},
        {longLabel + "\t", {"0 L " + cFont + " " + longLabel}},
        {"<t>Matching species", {"0 V b" + cFont + " Matching species"}},
        {"<w>Warning\tno match", {"0 L " + cRed + " Warning", "0 V " + cStd + " no match"}},
        {"<t>Title\tvalue", {"0 L b" + cFont + " Title", "0 V " + cStd + " value"}},
        {"<x>Plain tagged", {"0 L " + cFont + " Plain tagged"}},
        {"<a", {"0 L " + cStd + " <a"}},
        {"<>", {"0 L " + cStd + " <>"}},
        {"  one  \n\ntwo\n \n\n", {"0 L " + cStd + " one", "2 L " + cStd + " two"}},
        {"", {}},
    };
    // Each AddString replaces the text before it, as the height cases show, so the cases do not
    // affect each other.
    for (const auto& c : cases)
        EXPECT_EQ(Layout(c.text), c.rows) << c.text.toStdString();
}

TEST_F(RichDrawPanelTest, HeightCountsEveryRowAndDropsTrailingEmptyLines)
{
    // "one\n\n\ntwo" counts four rows because inner empty lines keep their rows. An over-long
    // label with a value needs two rows, and with an empty or blank value it needs one.
    const struct
    {
        QString text;
        int rows;
    } cases[] = {
        {"", 0},
        {"\n\n", 0},
        {"one", 1},
        {"one\n\n\n", 1},
        {"one\n\n\ntwo", 4},
        {"Long label of a hair sample here\tvalue", 2},
        {"Long label of a hair sample here\t", 1},
        {"label\t   ", 1},
    };
    for (const auto& c : cases) {
        FPanel.AddString(c.text);
        EXPECT_EQ(FPanel.DocHigh(), c.rows * FPanel.RowHigh()) << c.text.toStdString();
        // The panel is expected to set its own height to the document height.
        EXPECT_EQ(FPanel.height(), FPanel.DocHigh()) << c.text.toStdString();
    }
}

TEST_F(RichDrawPanelTest, WrapsValuesAtWordsAndKeepsOverLongWordsWhole)
{
    // Rows are measured in the standard font, the font the fixture's settings give the panel.
    const QFontMetrics metrics(FIniFiler.FStdFont);
    const QString words = "hairs of this species show a wavy pattern of scales along the "
                          "shaft with a broad medulla and a narrow tip";
    // At 200 characters this word is far wider than 400 pixels, so it can only sit alone on an
    // over-wide row.
    const QString giant(200, 'w');
    const struct
    {
        QString value;
        QStringList pieces; // the words of each row must join to these, row by row
    } cases[] = {
        {words, words.split(' ')},
        {"a " + giant + " b", {"a", giant, "b"}},
        {giant, {giant}},
    };
    for (const auto& c : cases) {
        FPanel.AddString("Scales\t" + c.value);
        // mid(1) drops the "Scales" label row and keeps only the value rows.
        const QList<TRichDrawPanel::TRow> rows = FPanel.Rows().mid(1);
        QStringList joined;
        for (const auto& row : rows) {
            joined += row.text.split(' ', Qt::SkipEmptyParts);
            const bool oneWord = !row.text.trimmed().contains(' ');
            // A single word may overflow the panel, but a row of several words must end before the
            // right edge.
            if (!oneWord) {
                EXPECT_LT(row.x + metrics.horizontalAdvance(row.text), FPanel.width())
                    << row.text.toStdString();
            }
        }
        EXPECT_EQ(joined, c.pieces);
        // The label shares the first value row, so the height counts value rows only.
        EXPECT_EQ(FPanel.DocHigh(), int(rows.size()) * FPanel.RowHigh());
    }
    // The long text needs several rows, none of them starting or ending in a space.
    FPanel.AddString("Scales\t" + words);
    const QList<TRichDrawPanel::TRow> rows = FPanel.Rows();
    EXPECT_GT(rows.size(), 3);
    for (const auto& row : rows)
        EXPECT_EQ(row.text, row.text.trimmed());
    // A continued value row starts at the same x as the first one, in the value column.
    EXPECT_EQ(FPanel.Rows().at(2).x, FPanel.Rows().at(1).x);
}

TEST_F(RichDrawPanelTest, AResizeRelaysTheText)
{
    FPanel.show(); // a hidden widget defers its resize events
    FPanel.AddString("Scales\thairs of this species show a wavy pattern of scales along the "
                     "shaft with a broad medulla and a narrow tip");
    const int narrow = FPanel.DocHigh();
    // At 1600 pixels the whole value fits on one row, so the text must be laid out again on
    // resize.
    FPanel.resize(1600, FPanel.height());
    EXPECT_LT(FPanel.DocHigh(), narrow);
    EXPECT_EQ(FPanel.DocHigh(), FPanel.RowHigh());
}
