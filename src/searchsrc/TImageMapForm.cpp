/*
 * Shows the state or region map of the location page and turns pointing, clicking and keys into a
 * location choice. A place is found from the colour of the pixel under the pointer through
 * FDefn->ColorToLocation; the form's margin names lsAust and the status bar names lsNone, shown as
 * 'Unknown'. Point records the place in FLoc and the status text, and Choose hands FLoc to
 * FChoice. The picture scaled to the panel, a per-pixel place table and the striped mark of FLoc
 * are cached in FScaled until the map, size or pixel ratio changes. Initialise must run before any
 * event, and most actions happen only in search mode.
 */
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

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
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

// Least height of the status bar; a larger font raises it to the font height plus 8.
constexpr int cStatusHigh = 22;
// The place of a pixel of the sea or the background.
constexpr uint8_t cNoPlace = 255;
// Colour of the 'Unknown' prompt in the status bar.
const QColor cUnknownColor(0, 128, 0);
// Pixels of exactly this colour in a map picture are made transparent on loading.
const QRgb cTransparentColor = qRgb(0, 255, 255);

// A map picture with its transparent colour made transparent; null when it cannot be read.
QImage LoadMap(const QString& name)
{
    QImage image(TProgramPictures::BitmapPath(name));
    if (image.isNull())
        return image;
    // Converted to 32-bit ARGB so each pixel compares with a QRgb, whose alpha is full. A matching
    // pixel becomes 0, which is fully transparent.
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
    // lsNone and lsAust lead every list, followed by the map's own places from first to last, e.g.
    // lsNone, lsAust, lsNSW, ..., lsTAS on the state map.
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
    // The filter sends the panel's mouse and focus events to this form; keys come through
    // FOnKeyDown.
    DrawPanel1->installEventFilter(this);
    DrawPanel1->FOnPaint = [this](QPainter& canvas) { DrawPanel1Paint(canvas); };
    // Modifiers are ignored: only the key code picks a place.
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
    // Filtered so that pointing at or clicking anywhere on the status bar names and chooses
    // 'Unknown'.
    StatusPanel->installEventFilter(this);

    Statuslabel = new QLabel(StatusPanel);
    Statuslabel->setObjectName("Statuslabel");
    UnknownLabel = new QLabel("<< Click to select 'Unknown' >> ", StatusPanel);
    UnknownLabel->setObjectName("UnknownLabel");
    UnknownLabel->setTextFormat(Qt::PlainText);
    SetColor(UnknownLabel, QPalette::WindowText, cUnknownColor);
    Image1 = new QLabel(StatusPanel);
    Image1->setObjectName("Image1");
    // The map icon is shown only when the program has that picture.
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
    FBaseDefnServer = baseDefnServer;
    // The choice reads and writes the definition server's location match as an int.
    Initialise(form, iniFiler, baseDefnServer->Defn(),
               {[baseDefnServer] { return baseDefnServer->GetMatchAsInt(dfLocation); },
                [baseDefnServer](int loc) { baseDefnServer->SetMatchAsInt(dfLocation, loc); }});
}

void TImageMapForm::Initialise(QWidget* form, TIniFiler* iniFiler, TDefn* defn, TStateChoice choice)
{
    FForm = form;
    FIniFiler = iniFiler;
    FDefn = defn;
    FChoice = std::move(choice);
    // A load error leaves the state picture null, and the check below then drops both pictures.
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
        // Width over height of the state picture, e.g. 800 by 600 gives 1.333. The region picture
        // is drawn into the same box.
        FProp = double(FStateBitMap.width()) / FStateBitMap.height();
    }
    ResizeMap();
    // A right press on the form sets the hint caption and text through FormRightPress.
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
    // In search mode the chosen locations are copied from the server. Look mode hides the status
    // bar, and other modes leave it as it is.
    if (SearchMode() && FBaseDefnServer) {
        FSelSet = FBaseDefnServer->GetFeatureSet(dfLocation);
        FCurSet = FSelSet;
        StatusPanel->show();
    } else if (FIniFiler->FMode == mdLook) {
        StatusPanel->hide();
    }
    // Whether the status bar shows changes the room left for the map.
    ResizeMap();
}

void TImageMapForm::Layout()
{
    DrawPanel1->update();
}

QString TImageMapForm::GetDefnStrings() const
{
    // The locations are listed only when the select level is species; otherwise an empty set is
    // written.
    const bool selected = FIniFiler->GetSelectLevel() == ltSpecies;
    // Gives one line: the feature's long name, a tab, the location set, then a newline.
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
    // Room for the map above the status bar, never negative.
    const int H = std::max(0, height() - statusHigh);
    // Without a picture there are no proportions to keep: the empty panel takes the room.
    int w = FProp > 0 ? int(std::trunc(H * FProp)) : W;
    int h = H;
    // When the map is too wide for the room, the width is cut and the height follows. Example: W
    // 400, H 300 and FProp 1.5 give w 450, so w becomes 400, h becomes 266, and the panel sits at
    // (0, 17).
    if (W < w) {
        w = W;
        h = int(std::trunc(W / FProp));
    }
    DrawPanel1->setGeometry((W - w) / 2, (H - h) / 2, w, h);
    // FRect is in the panel's own coordinates and is used for scaling and for the focus frame.
    FRect = QRect(0, 0, w, h);
    // The status bar spans the full width below the map room; when hidden it gets zero height.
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
    // The scaled picture is reused while the map, size and pixel ratio are unchanged.
    if (FScaled.stateMap == stateMap && FScaled.size == FRect.size() && FScaled.ratio == ratio)
        return FScaled.image;
    // A new size or map also empties the place table and the mark, which follow the picture's
    // pixels.
    FScaled = {QImage(), stateMap, FRect.size(), ratio, {}, lsNone, QImage()};
    const QImage& picture = stateMap ? FStateBitMap : FRegionBitMap;
    if (!picture.isNull() && !FRect.isEmpty()) {
        // Scaled to device pixels, since the panel already has the picture's proportions. Fast
        // scaling does not blend, so every pixel keeps one of the picture's own colours for
        // ColorToLocation.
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
    // Converts the logical position to a device pixel, e.g. (10, 5) at ratio 2 reads pixel (20,
    // 10).
    const QPoint pixel(int(pos.x() * ratio), int(pos.y() * ratio));
    if (map.isNull() || !map.rect().contains(pixel))
        return gMapColor;
    const QRgb rgb = map.pixel(pixel);
    // Where the picture is transparent the panel's own colour shows.
    return qAlpha(rgb) == 0 ? gMapColor : QColor(rgb);
}

const QImage& TImageMapForm::ShownMark() const
{
    const QImage& map = ShownMap();
    // Nothing is marked without a picture, nor for 'Unknown'.
    if (map.isNull() || FLoc == lsNone)
        return FScaled.mark = QImage();
    // The mark is rebuilt only when FLoc differs from the place it was drawn for.
    if (FScaled.markLoc == FLoc && !FScaled.mark.isNull())
        return FScaled.mark;
    // Built once per scaled picture: each pixel's place, or cNoPlace where the pixel is
    // transparent.
    if (FScaled.places.empty()) {
        // A map has a handful of colours: each is named once.
        QHash<QRgb, uint8_t> named;
        FScaled.places.resize(size_t(map.width()) * map.height(), cNoPlace);
        for (int y = 0; y < map.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(map.constScanLine(y));
            for (int x = 0; x < map.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                auto at = named.find(line[x]);
                if (at == named.end())
                    at = named.insert(line[x], uint8_t(FDefn->ColorToLocation(QColor(line[x]))));
                FScaled.places[size_t(y) * map.width() + x] = *at;
            }
        }
    }
    QImage mark(map.size(), QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    // Black and white stripes show on every colour of the map, which shows between them.
    const int stripe = std::max(1, int(2 * FScaled.ratio));
    for (int y = 0; y < mark.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mark.scanLine(y));
        for (int x = 0; x < mark.width(); ++x) {
            const uint8_t place = FScaled.places[size_t(y) * map.width() + x];
            // lsAust marks every place on the map; any other place marks only its own pixels.
            if (place == cNoPlace || (FLoc != lsAust && place != FLoc))
                continue;
            // Diagonal bands: at ratio 1 the stripe is 2, so x+y of 0-1 is black, 2-3 shows the
            // map, 4-5 is white, 6-7 shows the map, and so on.
            const int band = ((x + y) / stripe) % 4;
            if (band == 0 || band == 2)
                line[x] = band == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    // Drawn for FLoc and kept in FScaled until FLoc or the picture changes.
    mark.setDevicePixelRatio(FScaled.ratio);
    FScaled.markLoc = FLoc;
    return FScaled.mark = mark;
}

// The window's focus, whether or not the window system calls the window active: where a window
// manager is missing, keys still come to the map while the program thinks no window active.
bool TImageMapForm::KeysComeHere() const
{
    return DrawPanel1->window()->focusWidget() == DrawPanel1;
}

void TImageMapForm::DrawPanel1Paint(QPainter& canvas)
{
    // Outside search mode the panel shows only its own colour.
    if (!SearchMode())
        return;
    const QImage& map = ShownMap();
    if (!map.isNull())
        canvas.drawImage(QPoint(0, 0), map);
    // The mark and the frame show only while keys come to the map.
    if (!KeysComeHere())
        return;
    const QImage& mark = ShownMark();
    if (!mark.isNull())
        canvas.drawImage(QPoint(0, 0), mark);
    canvas.setPen(QPen(gFontColor, 2));
    canvas.setBrush(Qt::NoBrush);
    // A 2-pixel pen on a rectangle inset by 1 keeps the whole frame inside the panel.
    canvas.drawRect(QRectF(FRect).adjusted(1, 1, -1, -1));
}

void TImageMapForm::Point(TLocation loc)
{
    FLoc = loc;
    // The status text follows the pointer even without the focus.
    Statuslabel->setText(FDefn->LocationToName(loc));
    if (!KeysComeHere())
        return;
    // "Unknown" is chosen in the status bar, so the keyboard marks it there.
    UnknownLabel->setFrameShape(loc == lsNone ? QFrame::Box : QFrame::NoFrame);
    // Repaints the mark for the new place.
    DrawPanel1->update();
}

void TImageMapForm::DrawPanel1MouseMove(const QPoint& pos)
{
    if (SearchMode())
        Point(FDefn->ColorToLocation(CanvasColor(pos)));
}

void TImageMapForm::FormMouseMove()
{
    // The pointer on the form but off the map panel names the whole of Australia.
    if (SearchMode())
        Point(lsAust);
}

void TImageMapForm::Image1MouseMove()
{
    // The status bar stands for 'Unknown'.
    if (SearchMode())
        Point(lsNone);
}

void TImageMapForm::Choose(bool tellFuzzy)
{
    try {
        // FChoice may reject the place with an EVelloraError. The error is shown, and no fuzzy
        // note follows.
        FChoice.Choose(FLoc);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
        return;
    }
    // The user is told that location is ignored only when there is a definition server and exact
    // matching is off.
    if (tellFuzzy && FBaseDefnServer && FIniFiler->FExactMatch == 0)
        ShowMessage(cFuzzyMessage);
}

void TImageMapForm::DrawPanel1MouseDown(Qt::MouseButton button)
{
    // The right button belongs to the hint menu.
    if (button == Qt::RightButton || !SearchMode())
        return;
    Choose(true);
}

void TImageMapForm::Image1Click()
{
    if (!SearchMode())
        return;
    Point(lsNone);
    // Choosing 'Unknown' brings no fuzzy note.
    Choose(false);
}

void TImageMapForm::FormRightPress()
{
    // Read by the hint menu offered in Initialise.
    gHintCaption = cHintCaption;
    gHintString = cHintText;
}

std::optional<TLocation> TImageMapForm::KeyPlace(int key) const
{
    const QList<TLocation> places = MapPlaces(StateMapShown());
    // A place not in this map's list counts as the list's first entry.
    const qsizetype at = std::max<qsizetype>(places.indexOf(FLoc), 0);
    const qsizetype count = places.size();
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Arrows wrap round, e.g. Left from the first entry gives the last.
        return places[(at + 1) % count];
    case Qt::Key_Left:
    case Qt::Key_Up:
        return places[(at + count - 1) % count];
    case Qt::Key_Home:
        return places.first();
    case Qt::Key_End:
        return places.last();
    default:
        break;
    }
    // Qt's letter key codes equal the upper-case ASCII letters, so the code converts straight to a
    // QChar.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return std::nullopt;
    // A letter names the next place whose name begins with it, round the list.
    const QChar letter(key);
    // The search starts after the current place and reaches that place last. With no match FLoc is
    // kept, though the key is still used.
    for (qsizetype step = 1; step <= count; ++step) {
        const TLocation place = places[(at + step) % count];
        if (FDefn->LocationToName(place).startsWith(letter, Qt::CaseInsensitive))
            return place;
    }
    return FLoc;
}

void TImageMapForm::DrawPanel1KeyDown(int& key)
{
    if (!SearchMode())
        return;
    switch (key) {
    case Qt::Key_Space:
    // Enter or Space chooses the place already named, refreshing the status first.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Point(FLoc);
        Choose(true);
        break;
    default: {
        const std::optional<TLocation> place = KeyPlace(key);
        // A key that names no place is left uncleared.
        if (!place)
            return;
        Point(*place);
        break;
    }
    }
    // Every key acted on is cleared; ignored keys keep their code.
    key = 0;
}

// Arriving by keyboard names the place chosen now, so the keys start from it.
void TImageMapForm::DrawPanel1FocusIn(Qt::FocusReason reason)
{
    // Mouse focus is skipped, because the pointer names the place itself.
    if (!SearchMode() || reason == Qt::MouseFocusReason)
        return;
    const TLocation chosen = TLocation(FChoice.Current());
    // A choice that is not on this map, such as a region while the state map shows, starts from
    // 'Unknown'.
    Point(MapPlaces(StateMapShown()).contains(chosen) ? chosen : lsNone);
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
        // Presses are swallowed; the choice waits for the release.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QPoint at = StatusPanel->mapFromGlobal(mouse->globalPosition()).toPoint();
        // Only a left release inside the bar chooses 'Unknown', so dragging off the bar cancels.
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
        // Panel mouse events are consumed, so they never reach the form's own handlers, which
        // would name lsAust.
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The place under a press is named before choosing, in case no move came first.
        DrawPanel1MouseMove(mouse->position().toPoint());
        DrawPanel1MouseDown(mouse->button());
        return true;
    }
    case QEvent::FocusIn:
        DrawPanel1FocusIn(static_cast<QFocusEvent*>(event)->reason());
        // Focus changes repaint to show or remove the mark and frame. Returning false lets the
        // panel handle the focus event too.
        DrawPanel1->update();
        return false;
    case QEvent::FocusOut:
        // Leaving the map drops the keyboard frame round 'Unknown'.
        UnknownLabel->setFrameShape(QFrame::NoFrame);
        DrawPanel1->update();
        return false;
    default:
        return false;
    }
}
