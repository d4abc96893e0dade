/*
 * Implements one thumbnail panel of the image strip: it holds a recorded image with its sample,
 * number, notes, dates, identification and calibration, shows the picture scaled inside a thin
 * frame, and leaves selection to its TImagePanelList. initialise must run before AddImage, which
 * draws on the child label created there. Clicks and the navigation keys go through the list,
 * which marks the chosen panel, and ToImageRec copies the panel's fields back into a record.
 */
#include "TImagePanel.h"

#include "TImagePanelList.h"
#include "searchsrc/TKeyImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace TwainImageLists {

namespace {
constexpr int cFrame = 2;
}

TImagePanel::TImagePanel(QWidget* owner) : TDrawPanel(owner)
{
    setBackgroundRole(QPalette::Window);
    hide();
    // Keys reach FKeyDown through the draw panel's FOnKeyDown hook, which passes the key by
    // reference so FKeyDown can use it up.
    FOnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FKeyDown(key, shift); };
}

void TImagePanel::initialise(TImagePanelList* list, int batch)
{
    FList = list;
    FBatch = batch;
    // Number 0 and no notes until a record sets them.
    FNumber = 0;
    FStrings.clear();
    FImage = new TKeyImage(this);
    FImage->setObjectName("FImage");
    FImage->setScaledContents(true);
    // Clicks and keys belong to the panel, which selects itself.
    FImage->setFocusPolicy(Qt::NoFocus);
    FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FImage->hide();
}

void TImagePanel::AddImage(int w, const TJpegImage& jpg, TDiagFeature df)
{
    FDiagFeature = df;
    setFixedSize(w, w);
    FJpeg = jpg;
    const int pw = jpg.Width();
    const int ph = jpg.Height();
    // An empty image keeps the label hidden, so only the frame is drawn and PictureRect stays
    // empty.
    if (pw == 0 || ph == 0)
        return;
    FImage->setPixmap(QPixmap::fromImage(jpg.Image()));
    const int inner = w - 2 * cFrame;
    // The longer side fills the inner square and the shorter one is centred: with w = 150 the
    // inner edge is 146, and a 400x300 image gets height qRound(146 * 300 / 400) = 110 at top (150
    // - 110) / 2 = 20.
    if (pw > ph) {
        const int height = qRound(inner * double(ph) / pw);
        FImage->setGeometry(cFrame, (w - height) / 2, inner, height);
    } else {
        const int width = qRound(inner * double(pw) / ph);
        FImage->setGeometry((w - width) / 2, cFrame, width, inner);
    }
    FImage->show();
}

QRect TImagePanel::PictureRect() const
{
    // An empty rectangle whenever no picture is shown.
    return FImage && FImage->isVisibleTo(this) ? FImage->geometry() : QRect();
}

void TImagePanel::SetSelected(bool b)
{
    FSelected = b;
    update();
}

TImageRec TImagePanel::ToImageRec() const
{
    TImageRec rec;
    rec.FImage = FJpeg;
    rec.FStrings = FStrings;
    rec.FCapDate = FCapDate;
    rec.FIdDate = FIdDate;
    rec.FLatin = FLatin;
    rec.FCommon = FCommon;
    rec.FCalibration = FCalibration;
    rec.FBatch = FBatch;
    rec.FNumber = FNumber;
    rec.FSelected = FSelected;
    return rec;
}

void TImagePanel::Paint(QPainter& canvas)
{
    // Only the four frame strips are painted, red for the selected panel; the picture label covers
    // the inside.
    const QColor colour = FSelected ? QColor(Qt::red) : palette().color(QPalette::Window);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(colour);
    const QRect r = rect();
    canvas.drawRect(0, 0, r.width(), cFrame);
    canvas.drawRect(0, r.height() - cFrame, r.width(), cFrame);
    canvas.drawRect(0, 0, cFrame, r.height());
    canvas.drawRect(r.width() - cFrame, 0, cFrame, r.height());
}

void TImagePanel::mousePressEvent(QMouseEvent* event)
{
    // The left button selects through the list, and the press still goes on to the draw panel.
    if (FList && event->button() == Qt::LeftButton)
        FList->SetSelected(this);
    TDrawPanel::mousePressEvent(event);
}

// Home and End jump to either end, Left and Right step. Those keys are used up here (the strip
// scrolls to the selection itself); every other key goes on, so Enter and Escape still reach the
// dialog.
void TImagePanel::FKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!FList)
        return;
    const int index = FList->IndexOf(this);
    const int last = FList->Count() - 1;
    int target = -1;
    switch (key) {
    case Qt::Key_End:
        target = last;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_Left:
        target = std::max(index - 1, 0);
        break;
    case Qt::Key_Right:
        target = std::min(index + 1, last);
        break;
    default:
        return;
    }
    // Left on the first panel or Right on the last gives the same index, so the selection stays,
    // yet the key is still used up.
    if (target != index && target >= 0)
        FList->SetSelected(FList->Panel(target));
    key = 0;
}

} // namespace TwainImageLists
