#include "TImagePanel.h"

#include "TImagePanelList.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// Width of the chosen state's frame, and how far its ground leans to the highlight colour.
constexpr int cFrame = 3;
constexpr double cTint = 0.2;
} // namespace

TImagePanel::TImagePanel(QWidget* owner) : TDrawPanel(owner)
{
    hide();
}

void TImagePanel::initialise(TIniFiler* iniFiler, TImagePanelList* list, int index, TTable& table)
{
    FIniFiler = iniFiler;
    FList = list;
    FIndex = index;
    setObjectName(QStringLiteral("State%1").arg(index));
    FOnKeyDown = [this](int& key, Qt::KeyboardModifiers) { FKeyDown(key); };
    THintMenu::Offer(this, [](const QPoint&) { TImagePanelList::SetSearchKeyHint(); });

    // The children leave presses and context menus to the panel, which treats them as its own.
    FImage = new QLabel(this);
    FImage->setObjectName(QStringLiteral("Image"));
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("Label"));
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::Text, gFontColor);
    FLabel->setPalette(palette);
    FLabel->setText(table.FieldByName(QStringLiteral("label")).AsString());
    ResetImage(table);
}

void TImagePanel::ResetImage(TTable& table)
{
    const QString field =
        FIniFiler->FUsePhotos == 1 ? QStringLiteral("photo") : QStringLiteral("drawing");
    const QByteArray jpeg = table.FieldByName(field).AsBytes();
    if (jpeg.isEmpty())
        return;
    // A picture that cannot be decoded counts as no picture of this kind.
    QPixmap picture;
    if (!picture.loadFromData(jpeg, "JPEG"))
        return;
    FHasImage = true;
    FImage->setPixmap(picture);
}

void TImagePanel::Layout()
{
    if (!FHasImage)
        return;
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(QLatin1Char('w'));
    const int h = metrics.height();
    const QSize picture = FImage->pixmap().deviceIndependentSize().toSize();
    const int panelWidth = picture.width() + 3 * w;
    FImage->setGeometry((panelWidth - picture.width()) / 2, cFrame, picture.width(),
                        picture.height());
    const int labelHeight = 3 * h;
    FLabel->setGeometry(cFrame, FImage->y() + picture.height(), panelWidth - 2 * cFrame,
                        labelHeight);
    resize(panelWidth, picture.height() + labelHeight + 2 * cFrame);
}

void TImagePanel::SetSelected(bool flag)
{
    FSelected = flag;
    update();
}

void TImagePanel::Paint(QPainter& canvas)
{
    if (FHasImage)
        DrawFocus(canvas);
}

// The chosen state stands on a tinted ground inside a solid frame that keeps a contrast of 3:1
// with the ground and the page around it; the others keep the page's ground.
void TImagePanel::DrawFocus(QPainter& canvas)
{
    const QColor page = palette().color(QPalette::Base);
    if (FSelected) {
        const QColor highlight = palette().color(QPalette::Highlight);
        const QColor ground =
            QColor::fromRgbF(float(page.redF() + (highlight.redF() - page.redF()) * cTint),
                             float(page.greenF() + (highlight.greenF() - page.greenF()) * cTint),
                             float(page.blueF() + (highlight.blueF() - page.blueF()) * cTint));
        canvas.fillRect(rect(), ground);
        const QColor frame = TLegibleColours::LegibleOn(
            TLegibleColours::LegibleOn(highlight, ground, palette().color(QPalette::Text),
                                       TLegibleColours::cLegible),
            page, palette().color(QPalette::Text), TLegibleColours::cLegible);
        canvas.setPen(QPen(frame, cFrame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        canvas.drawRect(
            QRectF(rect()).adjusted(cFrame / 2.0, cFrame / 2.0, -cFrame / 2.0, -cFrame / 2.0));
    }
    if (!hasFocus())
        return;
    // Where the keyboard stands, inside the frame so both can be seen.
    canvas.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    canvas.drawRect(rect().adjusted(cFrame + 1, cFrame + 1, -cFrame - 2, -cFrame - 2));
}

void TImagePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    FList->SetActiveIndex(FIndex, true);
}

void TImagePanel::FKeyDown(int& key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FList->SetActiveIndex(FIndex, true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        FList->FocusNeighbour(FIndex, -1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        FList->FocusNeighbour(FIndex, +1);
        break;
    default:
        return;
    }
    key = 0;
}
