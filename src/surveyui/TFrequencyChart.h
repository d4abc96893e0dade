#pragma once

#include <QList>
#include <QWidget>

class QPainter;
class TSurveyResults;

// A bar chart of each species' frequency of occurrence: one labelled bar per row of the
// results, its length the share of samples holding it, drawn alike on the screen, in a picture
// and on paper.
class TFrequencyChart : public QWidget
{
public:
    explicit TFrequencyChart(QWidget* parent = nullptr);

    void SetResults(const TSurveyResults& results);
    // Draws the chart into rect of any device.
    void Paint(QPainter& painter, const QRect& rect) const;
    // Where the bar of the row lies within a chart drawn into rect.
    QRect BarRect(int row, const QRect& rect) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TBar
    {
        QString label;
        double share = 0;
    };
    int labelWidth(const QRect& rect) const;
    int rowHeight() const;

    QList<TBar> FBars;
};
