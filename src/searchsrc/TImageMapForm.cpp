#include "TImageMapForm.h"

#include "TDrawPanel.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/ShowMessage.h"
#include "core/TDefn.h"
#include "data/TBaseDefnServer.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
const char* const cFuzzyMessage =
    "You are currently searching using Fuzzy match which means that species location is "
    "ignored. To search by species location switch to Exact match by clicking the 'Exact' "
    "button.";

const char* const cHintCaption = "Species location";
const char* const cHintText =
    "This view page enables the location field of the Search key to be defined.  Defining the "
    "location field searches the Vellora databases to find species whose known distribution "
    "falls within the specified region. \r\n\r\nNote, however, that the location field of the "
    "Search key is only used when searching in Exact mode.  In Fuzzy mode it is ignored.\r\n\r\n"
    "The search location can be defined either by Australian state or by habitat region.  Click "
    "on the 'State' button to toggle the choice.\r\n\r\nTo define a location in the Search key "
    "click with the mouse on the Australian map.  If searching in Exact mode then the Species "
    "Explorer and Key summary will update. \r\n";

constexpr int cStatusHigh = 22;
const QColor cUnknownColor(0, 128, 0);
const QRgb cTransparentColor = qRgb(0, 255, 255);

// A map picture with its transparent colour made transparent; null when it cannot be read.
QImage LoadMap(const QString& name)
{
    QImage image(TProgramPictures::BitmapPath(name));
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == cTransparentColor)
                line[x] = 0;
        }
    }
    return image;
}

// The places of one map in the order the arrow keys step through them.
QList<TLocation> MapPlaces(bool stateMap)
{
    QList<TLocation> places = {lsNone, lsAust};
    const int first = stateMap ? lsNSW : lsNECoast;
    const int last = stateMap ? lsTAS : lsXTas;
    for (int loc = first; loc <= last; ++loc)
        places << TLocation(loc);
    return places;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}
} // namespace

TImageMapForm::TImageMapForm(QWidget* owner) : QWidget(owner)
{
    setObjectName("ImageMapForm");
    setAutoFillBackground(true);
    TLegibleColours::OwnBackground(this, QPalette::Window, gMapColor);
    setMouseTracking(true);

    DrawPanel1 = new TDrawPanel(this);
    DrawPanel1->setObjectName("DrawPanel1");
    DrawPanel1->setAccessibleName(tr("Map of Australia"));
    SetColor(DrawPanel1, QPalette::Base, gMapColor);
    DrawPanel1->setMouseTracking(true);
    DrawPanel1->installEventFilter(this);
    DrawPanel1->FOnPaint = [this](QPainter& canvas) { DrawPanel1Paint(canvas); };
    DrawPanel1->FOnKeyDown = [this](int& key, Qt::KeyboardModifiers) { DrawPanel1KeyDown(key); };

    CreateStatusPanel();
}

void TImageMapForm::CreateStatusPanel()
{
    StatusPanel = new QFrame(this);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel->setAutoFillBackground(true);
    SetColor(StatusPanel, QPalette::Window, gBgColor);
    StatusPanel->setFixedHeight(std::max(cStatusHigh, fontMetrics().height() + 8));
    StatusPanel->installEventFilter(this);

    Statuslabel = new QLabel(StatusPanel);
    Statuslabel->setObjectName("Statuslabel");
    UnknownLabel = new QLabel("<< Click to select 'Unknown' >> ", StatusPanel);
    UnknownLabel->setObjectName("UnknownLabel");
    UnknownLabel->setTextFormat(Qt::PlainText);
    SetColor(UnknownLabel, QPalette::WindowText, cUnknownColor);
    Image1 = new QLabel(StatusPanel);
    Image1->setObjectName("Image1");
    if (TProgramPictures::Exists("MAP"))
        Image1->setPixmap(TProgramPictures::Bitmap("MAP", 16));

    auto* layout = new QHBoxLayout(StatusPanel);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->addWidget(Statuslabel, 1);
    layout->addWidget(UnknownLabel);
    layout->addWidget(Image1);
    // The labels pass the pointer on to the status bar, which handles it for all of them.
    for (QWidget* part : QList<QWidget*>{StatusPanel, Statuslabel, UnknownLabel, Image1})
        part->setMouseTracking(true);
}

void TImageMapForm::Initialise(QWidget* form, TIniFiler* iniFiler, TBaseDefnServer* baseDefnServer)
{
    FForm = form;
    FIniFiler = iniFiler;
    FBaseDefnServer = baseDefnServer;
    FDefn = baseDefnServer->Defn();
    try {
        FStateBitMap = LoadMap("STATES");
        FRegionBitMap = LoadMap("REGIONS");
    } catch (const EVelloraError&) {
        FStateBitMap = QImage();
    }
    if (FStateBitMap.isNull() || FRegionBitMap.isNull()) {
        // Without both pictures the form shows no map; pointing reads the background.
        FStateBitMap = QImage();
        FRegionBitMap = QImage();
    } else {
        FProp = double(FStateBitMap.width()) / FStateBitMap.height();
    }
    ResizeMap();
    THintMenu::Offer(this, [this](const QPoint&) { FormRightPress(); });
}

bool TImageMapForm::SearchMode() const
{
    return FIniFiler && FIniFiler->FMode == mdSearch;
}

bool TImageMapForm::StateMapShown() const
{
    return FIniFiler->FLocStateMap;
}

void TImageMapForm::SelectChanged()
{
    if (SearchMode()) {
        FSelSet = FBaseDefnServer->GetFeatureSet(dfLocation);
        FCurSet = FSelSet;
        StatusPanel->show();
    } else if (FIniFiler->FMode == mdLook) {
        StatusPanel->hide();
    }
    ResizeMap();
}

void TImageMapForm::Layout()
{
    DrawPanel1->update();
}

QString TImageMapForm::GetDefnStrings() const
{
    const bool selected = FIniFiler->GetSelectLevel() == ltSpecies;
    return FDefn->FeatureToLong(dfLocation) + '\t' +
           FDefn->LocationSetToString(selected ? FCurSet : TLocationSet()) + '\n';
}

bool TImageMapForm::PostEdits()
{
    return false;
}

void TImageMapForm::ResizeMap()
{
    const int statusHigh = StatusPanel->isHidden() ? 0 : StatusPanel->height();
    const int W = width();
    const int H = std::max(0, height() - statusHigh);
    // Without a picture there are no proportions to keep: the empty panel takes the room.
    int w = FProp > 0 ? int(std::trunc(H * FProp)) : W;
    int h = H;
    if (W < w) {
        w = W;
        h = int(std::trunc(W / FProp));
    }
    DrawPanel1->setGeometry((W - w) / 2, (H - h) / 2, w, h);
    FRect = QRect(0, 0, w, h);
    StatusPanel->setGeometry(0, H, W, statusHigh);
}

void TImageMapForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeMap();
}

const QImage& TImageMapForm::ShownMap() const
{
    const bool stateMap = StateMapShown();
    const qreal ratio = DrawPanel1->devicePixelRatioF();
    if (FScaled.stateMap == stateMap && FScaled.size == FRect.size() && FScaled.ratio == ratio)
        return FScaled.image;
    FScaled = {QImage(), stateMap, FRect.size(), ratio};
    const QImage& picture = stateMap ? FStateBitMap : FRegionBitMap;
    if (!picture.isNull() && !FRect.isEmpty()) {
        FScaled.image = picture.scaled((QSizeF(FRect.size()) * ratio).toSize(),
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
        FScaled.image.setDevicePixelRatio(ratio);
    }
    return FScaled.image;
}

QColor TImageMapForm::CanvasColor(const QPoint& pos) const
{
    const QImage& map = ShownMap();
    const qreal ratio = map.devicePixelRatio();
    const QPoint pixel(int(pos.x() * ratio), int(pos.y() * ratio));
    if (map.isNull() || !map.rect().contains(pixel))
        return gMapColor;
    const QRgb rgb = map.pixel(pixel);
    // Where the picture is transparent the panel's own colour shows.
    return qAlpha(rgb) == 0 ? gMapColor : QColor(rgb);
}

void TImageMapForm::DrawPanel1Paint(QPainter& canvas)
{
    if (!SearchMode())
        return;
    const QImage& map = ShownMap();
    if (!map.isNull())
        canvas.drawImage(QPoint(0, 0), map);
    if (DrawPanel1->hasFocus()) {
        canvas.setPen(QPen(gFontColor, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(FRect.adjusted(0, 0, -1, -1));
    }
}

void TImageMapForm::Point(TLocation loc)
{
    FLoc = loc;
    Statuslabel->setText(FDefn->LocationToName(loc));
}

void TImageMapForm::DrawPanel1MouseMove(const QPoint& pos)
{
    if (SearchMode())
        Point(FDefn->ColorToLocation(CanvasColor(pos)));
}

void TImageMapForm::FormMouseMove()
{
    if (SearchMode())
        Point(lsAust);
}

void TImageMapForm::Image1MouseMove()
{
    if (SearchMode())
        Point(lsNone);
}

void TImageMapForm::Choose(bool tellFuzzy)
{
    try {
        FBaseDefnServer->SetMatchAsInt(dfLocation, FLoc);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
        return;
    }
    if (tellFuzzy && FIniFiler->FExactMatch == 0)
        ShowMessage(cFuzzyMessage);
}

void TImageMapForm::DrawPanel1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton || !SearchMode())
        return;
    Choose(true);
}

void TImageMapForm::Image1Click()
{
    if (!SearchMode())
        return;
    Point(lsNone);
    Choose(false);
}

void TImageMapForm::FormRightPress()
{
    gHintCaption = cHintCaption;
    gHintString = cHintText;
}

void TImageMapForm::DrawPanel1KeyDown(int& key)
{
    if (!SearchMode())
        return;
    const QList<TLocation> places = MapPlaces(StateMapShown());
    const qsizetype at = std::max<qsizetype>(places.indexOf(FLoc), 0);
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        Point(places[(at + 1) % places.size()]);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        Point(places[(at + places.size() - 1) % places.size()]);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Point(places[at]);
        Choose(true);
        break;
    default:
        return;
    }
    key = 0;
}

void TImageMapForm::mouseMoveEvent(QMouseEvent*)
{
    FormMouseMove();
}

void TImageMapForm::mousePressEvent(QMouseEvent* event)
{
    // A press names the place under it even when no move came first (a touch, a click
    // right after the map was switched).
    FormMouseMove();
    DrawPanel1MouseDown(event->button());
}

bool TImageMapForm::StatusPanelEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        Image1MouseMove();
        return true;
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QPoint at = StatusPanel->mapFromGlobal(mouse->globalPosition()).toPoint();
        if (mouse->button() == Qt::LeftButton && StatusPanel->rect().contains(at))
            Image1Click();
        return true;
    }
    default:
        return false;
    }
}

bool TImageMapForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StatusPanel)
        return StatusPanelEvent(event);
    if (watched != DrawPanel1)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        DrawPanel1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        DrawPanel1MouseMove(mouse->position().toPoint());
        DrawPanel1MouseDown(mouse->button());
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        DrawPanel1->update();
        return false;
    default:
        return false;
    }
}
