#pragma once

#include "measure/TImageMeasurer.h"
#include "measure/TMeasurement.h"

#include <QList>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

class TPictureView;

// The measuring tools drawn over a picture view. With a tool chosen, a drag draws the line it
// measures along; with the keys, choosing a tool puts a line in the middle of the view, the
// arrows move its active end (Shift for ten pixels at a time), Tab makes the other end active,
// Enter accepts the measurement and Escape takes the line away. The scale tool also takes
// marks: a click near the line, or Space at the active end, marks a scale margin there. The
// line is measured at every change; kept measurements are drawn beside it. Positions are in
// picture pixels, through the view's own mapping.
class TMeasureLayer : public QWidget
{
    Q_OBJECT
public:
    explicit TMeasureLayer(TPictureView* view);
    ~TMeasureLayer() override;

    // The picture measured, at umPerPixel (0 without a calibration); any line goes.
    void SetImage(const QImage& image, double umPerPixel);
    // A tool, or none: then the view's own dragging and keys work as ever.
    void SetTool(std::optional<TMeasureKind> tool);
    std::optional<TMeasureKind> Tool() const { return FTool; }
    void SetKept(const QList<TMeasurement>& kept);

    // The line by its two ends, as the keys or the mouse leave it; measured at once.
    void SetLine(QPointF from, QPointF to);
    void ClearLine();
    bool HasLine() const { return FHasLine; }
    QPointF From() const { return FEnds[0]; }
    QPointF To() const { return FEnds[1]; }
    int ActiveEnd() const { return FActive; }
    const QList<QPointF>& Marks() const { return FMarks; }
    // The measurement along the line, or why there is none.
    const std::optional<TMeasurement>& Result() const { return FResult; }
    const QString& Problem() const { return FProblem; }

signals:
    // The line or its measurement changed.
    void Changed();
    // Enter on a line that gave a measurement.
    void Accepted(const TMeasurement& measurement);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool KeyPressed(const QKeyEvent& event);
    void PlaceLineInView();
    void MoveActiveEnd(QPointF delta);
    void AddMark(QPointF at);
    void Measure();
    void Accept();
    QPointF ImagePoint(QPointF viewPoint) const;
    void DrawMeasurement(QPainter& painter, const TMeasurement& measurement, bool current) const;

    TPictureView* FView; // the parent
    std::unique_ptr<TImageMeasurer> FMeasurer;
    std::optional<TMeasureKind> FTool;
    QList<TMeasurement> FKept;
    QPointF FEnds[2];
    int FActive = 1;
    bool FHasLine = false;
    QList<QPointF> FMarks;
    std::optional<TMeasurement> FResult;
    QString FProblem;
    // A press in view coordinates; a drag starts a new line once it moves far enough.
    std::optional<QPointF> FPressed;
    bool FDrawing = false;
};
