/*
 * Draws a horizontal bar chart of the results' species, one row each, with a right-aligned name, a
 * bar and a whole-number percentage. SetResults copies each row's label and sample share into
 * FBars. Paint and BarRect compute the same layout from any rectangle, so the widget, a picture or
 * a printer page get the same chart. The layout is measured with the widget's font.
 */
#include "TFrequencyChart.h"

#include "survey/TSurveyResults.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int cMargin = 8;
// The share of the chart's width that the species' names may take.
constexpr double cMostLabelShare = 0.45;
} // namespace

TFrequencyChart::TFrequencyChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrequencyChart"));
    setAccessibleName(tr("Frequency of occurrence"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void TFrequencyChart::SetResults(const TSurveyResults& results)
{
    // Bars are rebuilt from scratch. Geometry is refreshed because the size hint grows with the
    // number of rows.
    FBars.clear();
    for (const TSurveyResults::TRow& row : results.Rows())
        FBars.append({TSurveyResults::Label(row), results.SampleShare(row)});
    updateGeometry();
    update();
}

int TFrequencyChart::rowHeight() const
{
    return fontMetrics().height() + cMargin;
}

int TFrequencyChart::labelWidth(const QRect& rect) const
{
    int widest = 0;
    for (const TBar& bar : FBars)
        widest = std::max(widest, fontMetrics().horizontalAdvance(bar.label));
    // Names take their widest width plus a margin, but no more than 45% of the chart: in a
    // 400-pixel chart, at most 180 pixels.
    return std::min(widest + cMargin, int(rect.width() * cMostLabelShare));
}

QRect TFrequencyChart::BarRect(int row, const QRect& rect) const
{
    const int left = rect.left() + labelWidth(rect);
    // Room is kept on the right for a "100%" label. A negative room is treated as 0, and every bar
    // is at least one pixel long. With 200 pixels of room, a share of 0.25 gives a 50-pixel bar,
    // and a share of 0 gives 1 pixel.
    const int room =
        rect.right() - left - fontMetrics().horizontalAdvance(QStringLiteral("100%")) - 2 * cMargin;
    const int top = rect.top() + cMargin + row * rowHeight();
    return {left, top, std::max(1, int(std::max(0, room) * FBars.at(row).share)),
            rowHeight() - cMargin};
}

void TFrequencyChart::Paint(QPainter& painter, const QRect& rect) const
{
    // Painter state is saved and restored because the caller's painter may go on drawing after the
    // chart.
    painter.save();
    painter.setFont(font());
    painter.fillRect(rect, palette().base());
    const int labels = labelWidth(rect);
    for (int row = 0; row < FBars.size(); ++row) {
        const QRect bar = BarRect(row, rect);
        const QRect label(rect.left(), bar.top(), labels - cMargin, bar.height());
        painter.setPen(palette().color(QPalette::Text));
        // Long names are shortened in the middle to fit the label column.
        painter.drawText(
            label, Qt::AlignRight | Qt::AlignVCenter,
            fontMetrics().elidedText(FBars.at(row).label, Qt::ElideMiddle, label.width()));
        painter.fillRect(bar, palette().highlight());
        // Shares are rounded to whole percents: 0.333 shows as "33%".
        painter.drawText(
            QRect(bar.right() + cMargin, bar.top(), rect.right() - bar.right(), bar.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1%").arg(FBars.at(row).share * 100, 0, 'f', 0));
    }
    painter.restore();
}

QSize TFrequencyChart::sizeHint() const
{
    // Width is 400 and height is at least 120; with five rows of 24 pixels, the height is 5×24+16
    // = 136.
    return {400, std::max(120, int(FBars.size()) * rowHeight() + 2 * cMargin)};
}

void TFrequencyChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
}
