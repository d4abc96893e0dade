/*
 * Shows one reference photograph, with its caption beneath, for a slot of the look server's open
 * image table. initialise builds the read-only caption and the picture label, loads both through
 * SelectChanged and LoadImage, and installs itself as the event filter on them. Layout sizes the
 * picture and the caption from the small-image setting and the list's feature. Clicks and keys on
 * the photograph go through Click to the owning list, which selects the slot and opens the viewer.
 */
#include "TLookImage.h"

#include "TLookDefnServer.h"
#include "TLookFormLink.h"
#include "TLookHint.h"
#include "TLookImageList.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "platform/TField.h"
#include "platform/TProgramPictures.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {
// Lines of caption below a photograph: profiles carry longer descriptions.
constexpr int cProfileCaptionLines = 10;
constexpr int cCaptionLines = 5;
constexpr int cPictureMargin = 2;
} // namespace

TLookImage::TLookImage(QWidget* parent) : QWidget(parent)
{
    // The photograph stays hidden until the list's Hide decides whether the slot has a picture to
    // show.
    hide();
    // A white card with black text of its own, whatever the page around it uses.
    setAutoFillBackground(true);
    TLegibleColours::LightSurface(this);
    QPalette own = palette();
    own.setColor(QPalette::Window, own.color(QPalette::Base));
    own.setColor(QPalette::WindowText, Qt::black);
    setPalette(own);
}

void TLookImage::initialise(TLookFormLink* form, TLookDefnServer* lookDefnServer,
                            TIniFiler* iniFiler, int index, TLookImageList* list)
{
    FForm = form;
    FLookDefnserver = lookDefnServer;
    FIniFiler = iniFiler;
    FIndex = index;
    FList = list;
    // Each slot has its own field names: slot 3 reads its caption from Label3 and its picture from
    // Image3.
    FImageName = QStringLiteral("Image%1").arg(index);
    FLabelName = QStringLiteral("Label%1").arg(index);
    setObjectName(QStringLiteral("LookImage%1").arg(index));

    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setReadOnly(true);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The caption's height counts its lines and one pixel above and below them.
    FMemo->document()->setDocumentMargin(1);
    TLegibleColours::OwnText(FMemo, QPalette::Text, gFontColor);
    FImage = new QLabel(this);
    FImage->setObjectName(QStringLiteral("Image"));

    // With no picture FHasImage stays false, and eventFilter then lets every event through.
    SelectChanged();
    FImage->installEventFilter(this);
    FMemo->installEventFilter(this);
    FMemo->viewport()->installEventFilter(this);
    const auto lookViewHint = [](const QPoint&) { TLookHint::SetLookViewHint(); };
    THintMenu::Offer(FImage, lookViewHint);
    THintMenu::Offer(FMemo, lookViewHint);
}

void TLookImage::SelectChanged()
{
    // The flag is cleared first, so a missing label field or a failed load leaves the slot marked
    // empty; without a label field the caption keeps its previous text.
    FHasImage = false;
    TTable* table = FLookDefnserver->ImageTable();
    const TField* label = table->FindField(FLabelName);
    if (!label)
        return;
    FMemo->setPlainText(label->AsString());
    FHasImage = LoadImage(*table);
}

bool TLookImage::LoadImage(TTable& table)
{
    const TField* image = table.FindField(FImageName);
    if (!image || image->IsNull())
        return false;
    // A picture that cannot be decoded leaves the slot empty rather than stopping the page.
    QPixmap picture;
    if (!picture.loadFromData(image->AsBytes(), "JPEG"))
        return false;
    FPicture = picture;
    FImage->setPixmap(picture);
    return true;
}

void TLookImage::Layout()
{
    QSize picture = FPicture.size();
    const bool small = FIniFiler->FSmallImage != 0 && FList->DiagFeature() != dfProfile;
    // Halved once, smoothly; on a screen of more device pixels the picture is then doubled
    // pixel for pixel, as at full size, rather than blurred.
    if (small) {
        picture = QSize(picture.width() / 2, picture.height() / 2);
        FImage->setPixmap(
            FPicture.scaled(picture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        FImage->setPixmap(FPicture);
    }
    FImage->setGeometry(cPictureMargin, cPictureMargin, picture.width(), picture.height());
    if (FHasImage)
        FImage->setCursor(TProgramPictures::Cursor(QStringLiteral("ZOOMIN")));
    else
        FImage->unsetCursor();

    const int lines = FList->DiagFeature() == dfProfile ? cProfileCaptionLines : cCaptionLines;
    // Worked through: half of a 400 by 300 picture is 200 by 150. With a 15-pixel font and 5 lines
    // the caption is 77 pixels inside and 79 with a 1-pixel frame. The card is then 204 wide and
    // 150 + 4 + 79 = 233 tall, with the caption starting at y 154.
    const int clientHeight = lines * QFontMetrics(font()).height() + 2;
    const int captionHeight = clientHeight + 2 * FMemo->frameWidth();
    FMemo->setGeometry(cPictureMargin, FImage->y() + picture.height() + cPictureMargin,
                       picture.width(), captionHeight);
    resize(picture.width() + 2 * cPictureMargin,
           picture.height() + 2 * cPictureMargin + captionHeight);
}

bool TLookImage::eventFilter(QObject* watched, QEvent* event)
{
    // An empty slot consumes nothing, so clicks and keys reach its children as usual.
    if (!FHasImage)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The right button is always passed on, and so are presses reported for the caption widget
        // itself. Presses on the picture, or on the caption's viewport, open the viewer and are
        // consumed.
        if (watched == FMemo || static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return false;
        Click();
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys count only on the caption, which is the part the list chains into the tab order.
        if (watched != FMemo ||
            (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        Click();
        return true;
    }
    default:
        return false;
    }
}

void TLookImage::Click()
{
    // Selecting the slot first lets the list's next Layout scroll to this photograph.
    FList->SetSelected(FIndex);
    FList->OpenViewer(FIndex);
}
