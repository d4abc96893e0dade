#include "TImagePanel.h"

#include "TImagePanelList.h"
#include "globalsrc/THintMenu.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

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
    FImage->setGeometry((panelWidth - picture.width()) / 2, 1, picture.width(), picture.height());
    const int labelHeight = 3 * h;
    FLabel->setGeometry(1, FImage->y() + picture.height(), panelWidth - 2, labelHeight);
    resize(panelWidth, picture.height() + labelHeight + 2);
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

void TImagePanel::DrawFocus(QPainter& canvas)
{
    canvas.setPen(QPen(FSelected ? Qt::black : Qt::white, 1, Qt::DotLine));
    canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!hasFocus())
        return;
    // Where the keyboard stands, inside the selection frame so both can be seen.
    canvas.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::SolidLine));
    canvas.drawRect(rect().adjusted(2, 2, -3, -3));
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
