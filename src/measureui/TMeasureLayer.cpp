/*
 * Draws a measuring line over a picture view and measures it again after every change. The layer
 * is a child widget that covers the whole view. It watches the view's resizes and key presses
 * through an event filter, and lets mouse events pass to the view while no tool is chosen. Mouse
 * drags, keys and SetLine all end in Measure, which asks the TImageMeasurer set by SetImage for
 * the tool's result, keeps that result or the error text, repaints and emits Changed. Ends and
 * marks are stored in picture pixels and mapped to view pixels only when painting, so a zoom
 * change needs nothing more than a repaint.
 */
#include "TMeasureLayer.h"

#include "core/EVelloraError.h"
#include "viewer/TPictureView.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

namespace {
// A press must move this far (view pixels) before it draws a line; less is a click.
constexpr int cDragStart = 4;
// Picture pixels an arrow moves an end by, without and with Shift.
constexpr double cSmallStep = 1.0;
constexpr double cLargeStep = 10.0;
// Half the length of the ticks that show found edges and marks, in view pixels.
constexpr double cTick = 7.0;

// Colours, in order: the line being measured, kept measurements, the first two edges found, any
// further edges, and scale margins and marks.
const QColor cLineColour(255, 214, 0);
const QColor cKeptColour(80, 220, 120);
const QColor cHairEdgeColour(255, 64, 64);
const QColor cInnerEdgeColour(0, 210, 255);
const QColor cMarkColour(255, 90, 255);

// A line drawn light on dark, so that it shows on any picture.
void outlined(QPainter& painter, const QLineF& line, const QColor& colour, double width)
{
    // A dark, half-transparent pen two pixels wider is drawn first, so the coloured line gets a
    // one-pixel dark border on each side.
    painter.setPen(QPen(QColor(0, 0, 0, 170), width + 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
}
} // namespace

// Covering the view's rect and repainting on ZoomChanged keep the overlay aligned with the picture
// under it.
TMeasureLayer::TMeasureLayer(TPictureView* view) : QWidget(view), FView(view)
{
    setObjectName(QStringLiteral("MeasureLayer"));
    setFocusPolicy(Qt::NoFocus);
    // The layer starts transparent to the mouse, so the view's own dragging works until SetTool
    // chooses a tool.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->rect());
    // The filter is how the layer follows the view's size and receives keys, since the layer
    // itself never takes focus.
    view->installEventFilter(this);
    connect(view, &TPictureView::ZoomChanged, this, qOverload<>(&QWidget::update));
    show();
}

TMeasureLayer::~TMeasureLayer() = default;

void TMeasureLayer::SetImage(const QImage& image, double umPerPixel)
{
    // A new picture drops the kept measurements and the line. ClearLine also runs Measure, so
    // listeners get Changed with an empty result.
    FMeasurer = std::make_unique<TImageMeasurer>(image, umPerPixel);
    FKept.clear();
    ClearLine();
}

void TMeasureLayer::SetTool(std::optional<TMeasureKind> tool)
{
    FTool = tool;
    // Only with a tool does the layer take the mouse; without one, presses reach the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !tool);
    setCursor(tool ? Qt::CrossCursor : Qt::OpenHandCursor);
    if (!tool) {
        ClearLine();
        return;
    }
    // Choosing a tool with no line places one, so the keys have something to move. Switching tools
    // keeps the line and measures it with the new tool.
    if (!FHasLine)
        PlaceLineInView();
    else
        Measure();
}

void TMeasureLayer::SetKept(const QList<TMeasurement>& kept)
{
    FKept = kept;
    update();
}

void TMeasureLayer::SetLine(QPointF from, QPointF to)
{
    FEnds[0] = from;
    FEnds[1] = to;
    FHasLine = true;
    Measure();
}

void TMeasureLayer::ClearLine()
{
    FHasLine = false;
    FMarks.clear();
    // The active end goes back to To, the end the arrows move by default.
    FActive = 1;
    Measure();
}

// Across the middle of what the view shows, a third of its width long.
void TMeasureLayer::PlaceLineInView()
{
    const TZoomMapping& mapping = FView->Mapping();
    // Scale() converts view pixels to picture pixels. Example: a view 600 pixels wide at a scale
    // of 2 gives half = 600 / 6 / 2 = 50. The line is then 100 picture pixels long, which is 200
    // view pixels, a third of the width.
    const QPointF centre = mapping.ViewToImage(QPointF(FView->width(), FView->height()) / 2);
    const double half = FView->width() / 6.0 / mapping.Scale();
    FActive = 1;
    FMarks.clear();
    SetLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
}

void TMeasureLayer::MoveActiveEnd(QPointF delta)
{
    // Only the active end moves. Steps are in picture pixels, so at high zoom one step covers
    // several view pixels.
    FEnds[FActive] += delta;
    Measure();
}

// A mark counts where it falls onto the line; marks off the picture or far off the line are
// the measurer's to judge.
void TMeasureLayer::AddMark(QPointF at)
{
    FMarks << at;
    Measure();
}

// Result and Problem are cleared first, so without a line, tool or picture both stay empty. Only
// EVelloraError is caught, and its message becomes Problem. Changed is emitted on every call.
void TMeasureLayer::Measure()
{
    FResult.reset();
    FProblem.clear();
    if (FHasLine && FTool && FMeasurer) {
        try {
            switch (*FTool) {
            case mkLength:
                FResult = FMeasurer->Length(From(), To());
                break;
            case mkHairWidth:
                FResult = FMeasurer->HairWidth(From(), To());
                break;
            case mkMedulla:
                FResult = FMeasurer->Medulla(From(), To());
                break;
            case mkScales:
                // With two or more marks, the marks go to MarkedScales; with fewer, Scales gets
                // only the line.
                FResult = FMarks.size() >= 2 ? FMeasurer->MarkedScales(From(), To(), FMarks)
                                             : FMeasurer->Scales(From(), To());
                break;
            }
        } catch (const EVelloraError& error) {
            FProblem = error.message();
        }
    }
    update();
    emit Changed();
}

void TMeasureLayer::Accept()
{
    // Enter on a line without a result does nothing, so Accepted always carries a measurement.
    if (FResult)
        emit Accepted(*FResult);
}

QPointF TMeasureLayer::ImagePoint(QPointF viewPoint) const
{
    return FView->Mapping().ViewToImage(viewPoint);
}

bool TMeasureLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Resize keeps the layer over the view. Returning true for a key the layer handled stops that
    // key from reaching the view.
    if (watched == FView && event->type() == QEvent::Resize)
        setGeometry(FView->rect());
    else if (watched == FView && event->type() == QEvent::KeyPress &&
             KeyPressed(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TMeasureLayer::KeyPressed(const QKeyEvent& event)
{
    // Ctrl and Alt combinations are left to the view and the window, as is every key when no tool
    // is chosen.
    if (!FTool || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const double step = event.modifiers() & Qt::ShiftModifier ? cLargeStep : cSmallStep;
    // The entries follow the Qt key codes Key_Left, Key_Up, Key_Right, Key_Down, so the key minus
    // Key_Left indexes this array. y grows downwards, as in the picture.
    const QPointF arrows[] = {{-step, 0}, {0, -step}, {step, 0}, {0, step}};
    if (event.key() >= Qt::Key_Left && event.key() <= Qt::Key_Down) {
        // The first arrow with no line only places one; later arrows move it.
        if (!FHasLine)
            PlaceLineInView();
        else
            MoveActiveEnd(arrows[event.key() - Qt::Key_Left]);
        return true;
    }
    // Tab, Enter, Escape and Space act only on an existing line; without one they go on to the
    // view.
    if (!FHasLine)
        return false;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // FActive is 0 or 1, so 1 - FActive swaps the ends. Changed is emitted because the active
        // end is visible state.
        FActive = 1 - FActive;
        update();
        emit Changed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return true;
    case Qt::Key_Escape:
        ClearLine();
        return true;
    case Qt::Key_Space:
        // Space marks only with the scales tool; with any other tool it passes on.
        if (FTool != mkScales)
            return false;
        AddMark(FEnds[FActive]);
        return true;
    default:
        return false;
    }
}

void TMeasureLayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press is kept in view coordinates, so the drag threshold is measured on screen whatever
    // the zoom.
    FPressed = event->position();
    FDrawing = false;
    // Focus on the view lets the keys that follow reach the filter.
    FView->setFocus(Qt::MouseFocusReason);
}

void TMeasureLayer::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed)
        return;
    // A small Manhattan distance keeps a shaky click a click. Example: a move of (2, 1) sums to 3,
    // which is below 4, so no line is drawn.
    if (!FDrawing && (event->position() - *FPressed).manhattanLength() < cDragStart)
        return;
    // A new drag starts fresh: the old marks belong to the old line, and the end under the
    // pointer, To, becomes active.
    if (!FDrawing) {
        FDrawing = true;
        FMarks.clear();
        FActive = 1;
    }
    // Each move sets the whole line again from the press point, so the line is measured
    // continuously while dragging.
    SetLine(ImagePoint(*FPressed), ImagePoint(event->position()));
}

void TMeasureLayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    // A release without a drag is a click. It adds a mark only with the scales tool and an
    // existing line.
    if (!FDrawing && FHasLine && FTool == mkScales)
        AddMark(ImagePoint(event->position()));
    FPressed.reset();
    FDrawing = false;
}

void TMeasureLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Kept measurements are drawn first, so the current line lies on top of them.
    for (const TMeasurement& kept : FKept)
        DrawMeasurement(painter, kept, false);
    if (!FHasLine)
        return;
    const TZoomMapping& mapping = FView->Mapping();
    // Without a result the line is still drawn plain, so the user sees where it lies.
    if (FResult)
        DrawMeasurement(painter, *FResult, true);
    else
        outlined(painter, QLineF(mapping.ImageToViewPoint(From()), mapping.ImageToViewPoint(To())),
                 cLineColour, 2);
    for (int end = 0; end < 2; ++end) {
        // The active end is larger (radius 6 against 3.5) and filled with the line colour.
        const double radius = end == FActive ? 6 : 3.5;
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(end == FActive ? cLineColour : QColor(Qt::white));
        painter.drawEllipse(mapping.ImageToViewPoint(FEnds[end]), radius, radius);
    }
    painter.setPen(QPen(cMarkColour, 2));
    for (const QPointF& mark : FMarks) {
        const QPointF at = mapping.ImageToViewPoint(mark);
        // Each mark is an X of two diagonals, reaching cTick / 2 from the centre along each axis.
        painter.drawLine(at - QPointF(cTick / 2, cTick / 2), at + QPointF(cTick / 2, cTick / 2));
        painter.drawLine(at - QPointF(cTick / 2, -cTick / 2), at + QPointF(cTick / 2, -cTick / 2));
    }
}

// The line, and square across it a tick at each edge or margin found along it.
void TMeasureLayer::DrawMeasurement(QPainter& painter, const TMeasurement& measurement,
                                    bool current) const
{
    const TZoomMapping& mapping = FView->Mapping();
    const QPointF from = mapping.ImageToViewPoint(measurement.From);
    const QPointF to = mapping.ImageToViewPoint(measurement.To);
    outlined(painter, QLineF(from, to), current ? cLineColour : cKeptColour, current ? 2 : 1.5);
    const double length = QLineF(measurement.From, measurement.To).length();
    const double viewLength = QLineF(from, to).length();
    // A zero-length line gives no direction for the ticks; this check also guards the divisions
    // below.
    if (length <= 0 || viewLength <= 0)
        return;
    // The unit direction turned a quarter turn and scaled by cTick, so each tick is 2 × cTick = 14
    // view pixels long.
    const QPointF unit = (to - from) / viewLength;
    const QPointF across(-unit.y() * cTick, unit.x() * cTick);
    for (qsizetype i = 0; i < measurement.Edges.size(); ++i) {
        // Edges are distances along the line in the units of the picture-pixel length. Dividing by
        // that length gives a fraction of the view segment. Example: an edge at 25 on a 100-pixel
        // line sits a quarter of the way from From.
        const QPointF at = from + (to - from) * (measurement.Edges.at(i) / length);
        QColor colour = cHairEdgeColour;
        // Scale ticks use the mark colour. For other kinds, the first two edges use the hair-edge
        // colour and any further edges the inner-edge colour.
        if (measurement.Kind == mkScales)
            colour = cMarkColour;
        else if (i >= 2)
            colour = cInnerEdgeColour;
        outlined(painter, QLineF(at - across, at + across), colour, 2);
    }
}
