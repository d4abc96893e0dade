/*
 * Shows a species' distribution map fitted inside a panel at its own proportions, and opens it
 * enlarged in the picture viewer on a left click, Return, Enter or Space. SelectChanged loads the
 * JPEG from the location image table and keeps its width-to-height ratio. Layout centres the
 * widget in the panel at that ratio. paintEvent draws a cached copy scaled to the widget's device
 * pixels.
 */
#include "TLookMapImage.h"

#include "TLookDefnServer.h"
#include "TLookHint.h"
#include "core/Vocabulary.h"
#include "globalsrc/THintMenu.h"
#include "platform/TField.h"
#include "platform/TProgramPictures.h"
#include "platform/TTable.h"
#include "viewer/TPictureViewer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cmath>

TLookMapImage::TLookMapImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LookMapImage"));
    // Strong focus lets Tab and clicks reach the map, so keyPressEvent can open it and paintEvent
    // draws a focus frame.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Click, or press Enter, to enlarge the map"));
    setCursor(TProgramPictures::Cursor(QStringLiteral("ZOOMIN")));
    hide();
}

void TLookMapImage::initialise(TLookDefnServer* lookDefnServer, TIniFiler* iniFiler, QWidget* panel)
{
    FLookDefnServer = lookDefnServer;
    FIniFiler = iniFiler;
    FPanel = panel;
    if (parentWidget() != panel)
        setParent(panel);
    THintMenu::Offer(this, [](const QPoint&) { TLookHint::SetLookViewHint(); });
}

bool TLookMapImage::SelectChanged()
{
    // Until the new map is in, the last species' map must not be shown for this one.
    FHasImage = false;
    FHasImage = LoadImage();
    return FHasImage;
}

bool TLookMapImage::LoadImage()
{
    if (!FLookDefnServer->OpenImageTable(dfLocation))
        return false;
    const TField* image = FLookDefnServer->ImageTable()->FindField(QStringLiteral("Image"));
    if (!image || image->IsNull())
        return false;
    QImage picture;
    // A zero height is refused here because FProp divides by it.
    if (!picture.loadFromData(image->AsBytes(), "JPEG") || picture.height() == 0)
        return false;
    FPicture = picture;
    // Dropping the cached copy makes Scaled rebuild it from the new map.
    FScaled = QImage();
    FProp = double(picture.width()) / picture.height();
    return true;
}

void TLookMapImage::Layout()
{
    setVisible(FHasImage);
    if (!FHasImage)
        return;
    const int panelWidth = FPanel->width();
    const int panelHeight = FPanel->height();
    int h = panelHeight;
    int w = int(std::trunc(h * FProp));
    if (w > panelWidth) {
        w = panelWidth;
        h = int(std::trunc(panelWidth / FProp));
    }
    // Worked through: a 600 by 400 panel and an 800 by 400 map give FProp 2. At 400 tall the map
    // would need 800 wide, so it becomes 600 by 300 at x 1 and y 50; the max keeps it at least one
    // pixel in from the edges.
    setGeometry(std::max(1, (panelWidth - w) / 2), std::max(1, (panelHeight - h) / 2), w, h);
}

const QImage& TLookMapImage::Scaled()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The cached copy is reused until the widget's size or the screen's pixel ratio changes.
    if (FScaled.size() == pixels && FScaled.devicePixelRatio() == ratio)
        return FScaled;
    // Nearest neighbour: every pixel keeps a colour the map was drawn with.
    FScaled = FPicture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    FScaled.setDevicePixelRatio(ratio);
    return FScaled;
}

void TLookMapImage::paintEvent(QPaintEvent*)
{
    if (!FHasImage)
        return;
    QStylePainter canvas(this);
    canvas.drawImage(QPoint(0, 0), Scaled());
    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    canvas.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

void TLookMapImage::OpenViewer()
{
    if (!FHasImage)
        return;
    const QString name = FLookDefnServer->FeatureToLong(dfLocation);
    TPictureViewer::Open(this,
                         name + QStringLiteral(" - ") + CaptionSubject(window()->windowTitle()),
                         {{QPixmap::fromImage(FPicture), name}}, 0);
}

void TLookMapImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OpenViewer();
    else
        QWidget::mousePressEvent(event);
}

void TLookMapImage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        OpenViewer();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
