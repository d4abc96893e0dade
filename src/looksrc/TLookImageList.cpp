/*
 * Holds the photographs of one diagnostic feature of the selected species inside a scrolling area.
 * SelectChanged discards the old photographs, opens the feature's image table and builds one
 * TLookImage per slot up to cMaxImages. Layout places the photographs that have a picture in
 * wrapping rows and scrolls to the selected one. Hide shows them, or, when none has a picture,
 * shows a centred message that eventFilter keeps at the area's size.
 */
#include "TLookImageList.h"

#include "TLookDefnServer.h"
#include "TLookHint.h"
#include "TLookImage.h"
#include "core/Vocabulary.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "searchsrc/THwScrollBox.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "viewer/TPictureViewer.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>

#include <memory>

TLookImageList::~TLookImageList()
{
    // Everything is reached through QPointer guards, so anything the scrolling area already
    // deleted is null here, and deleting it does nothing.
    ClearList();
    delete FEmptyLabel;
}

void TLookImageList::initialise(TLookFormLink* form, TLookDefnServer* lookDefnServer,
                                THwScrollBox* scroll, TIniFiler* iniFiler, TDiagFeature df)
{
    FForm = form;
    FLookDefnserver = lookDefnServer;
    FScroll = scroll;
    FIniFiler = iniFiler;
    FDiagFeature = df;
    const auto lookViewHint = [](const QPoint&) { TLookHint::SetLookViewHint(); };
    THintMenu::Offer(FScroll, lookViewHint);

    FEmptyLabel = new QLabel(FScroll->Box());
    FEmptyLabel->setObjectName(QStringLiteral("EmptyLabel"));
    FEmptyLabel->setText(QStringLiteral("There are no ") + FLookDefnserver->FeatureToLong(df) +
                         QStringLiteral(" images for this species."));
    QFont font = FEmptyLabel->font();
    font.setPointSize(10);
    font.setBold(true);
    FEmptyLabel->setFont(font);
    TLegibleColours::OwnText(FEmptyLabel, QPalette::WindowText, gFontColor);
    FEmptyLabel->setAlignment(Qt::AlignCenter);
    FEmptyLabel->setWordWrap(true);
    FEmptyLabel->hide();
    THintMenu::Offer(FEmptyLabel, lookViewHint);
    // The message fills the visible area, which the scrolling area's content follows.
    FScroll->Box()->installEventFilter(this);
}

bool TLookImageList::SelectChanged()
{
    // The old photographs go even when the new selection is not a species, so none of the last
    // species' photographs stays on the page.
    ClearList();
    if (!FLookDefnserver->OpenImageTable(FDiagFeature))
        return false;
    try {
        // The captions follow the scrolling area in the tab order, before whatever stands
        // beside it on the page, however late they are made.
        QWidget* previous = FScroll;
        for (int slot = 0; slot < cMaxImages; ++slot) {
            auto photograph = std::make_unique<TLookImage>(FScroll->Box());
            // Count() is read before the append, so it equals slot: the third photograph gets
            // index 2 and reads Image2 and Label2.
            photograph->initialise(FForm, FLookDefnserver, FIniFiler, Count(), this);
            QWidget::setTabOrder(previous, photograph->Memo());
            previous = photograph->Memo();
            // The list owns the photograph from here. If initialise throws, the unique pointer
            // deletes the half-made photograph, and the catch below removes the finished ones
            // before passing the error on.
            FItems.append(photograph.release());
        }
    } catch (...) {
        ClearList();
        throw;
    }
    return true;
}

void TLookImageList::Layout()
{
    FScroll->horizontalScrollBar()->setValue(0);
    FScroll->verticalScrollBar()->setValue(0);
    int height = 0;
    // The guard runs when Layout returns, after PlacePhotographs has set height through the
    // reference. One scroll step is then one photograph's height, and the selected photograph's
    // top is scrolled to the top of the view.
    const auto scrollToSelected = qScopeGuard([this, &height] {
        if (height > 0)
            FScroll->verticalScrollBar()->setSingleStep(height);
        if (FSelected >= 0 && FSelected < Count() && FItems.at(FSelected))
            FScroll->verticalScrollBar()->setValue(FItems.at(FSelected)->y());
        FScroll->horizontalScrollBar()->setValue(0);
    });
    height = PlacePhotographs();
}

// Rows wrap when the next photograph would run under the vertical scroll bar. A new row starts
// below the tallest photograph of the row before, so photographs of mixed heights never overlap.
int TLookImageList::PlacePhotographs()
{
    const int usable = FScroll->UsableWidth();
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int right = 0;
    int height = 0;
    for (TLookImage* photograph : std::as_const(FItems)) {
        if (!photograph || !photograph->HasImage())
            continue;
        photograph->Layout();
        height = photograph->height();
        // With 500 pixels usable and photographs 204 wide, the first goes at 0 and the second at
        // 204, ending at 408. The third would end at 612, so it starts a new row at y = rowHeight.
        // The x > 0 test keeps a photograph wider than the area at the start of the current row
        // instead of opening an empty row.
        if (x > 0 && usable < photograph->width() + x) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        photograph->move(x, y);
        x = photograph->x() + photograph->width();
        right = std::max(right, x);
        rowHeight = std::max(rowHeight, photograph->height());
    }
    // The box grows to the widest row and to the bottom of the last row, which gives the scroll
    // bars their range.
    FScroll->Box()->setMinimumSize(right, y + rowHeight);
    return height;
}

void TLookImageList::Hide(bool hide)
{
    FEmptyLabel->hide();
    bool shown = false;
    for (TLookImage* photograph : std::as_const(FItems)) {
        if (!photograph)
            continue;
        const bool visible = photograph->HasImage() && !hide;
        photograph->setVisible(visible);
        shown = shown || visible;
    }
    // Hiding the page, or showing any photograph, keeps the message down; only a shown page with
    // no picture at all gets it.
    if (hide || shown)
        return;
    FEmptyLabel->setGeometry(FScroll->Box()->rect());
    FEmptyLabel->show();
}

void TLookImageList::ClearList()
{
    for (const QPointer<TLookImage>& photograph : std::as_const(FItems))
        delete photograph.data();
    FItems.clear();
    // The selection goes back to the first slot for the next species.
    FSelected = 0;
}

// Every photograph of the page, so that the viewer steps through them from the one clicked.
void TLookImageList::OpenViewer(int slot)
{
    QList<TPictureViewer::TPicture> pictures;
    int shown = 0;
    for (const QPointer<TLookImage>& item : FItems) {
        if (!item || !item->HasImage())
            continue;
        // shown counts only photographs that have a picture: with slot 1 empty, clicking slot 3
        // opens the viewer at position 2.
        if (item->Index() == slot)
            shown = int(pictures.size());
        pictures.append({item->Picture(), item->Memo()->toPlainText()});
    }
    const QString title = FLookDefnserver->FeatureToLong(FDiagFeature) + QStringLiteral(" - ") +
                          CaptionSubject(FScroll->window()->windowTitle());
    TPictureViewer::Open(FScroll, title, pictures, shown);
}

TLookImage* TLookImageList::Item(int index) const
{
    return FItems.at(index);
}

QLabel* TLookImageList::EmptyLabel() const
{
    return FEmptyLabel;
}

bool TLookImageList::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the box that holds the message matter, and the event is never consumed.
    if (event->type() == QEvent::Resize && FEmptyLabel && watched == FEmptyLabel->parent())
        FEmptyLabel->setGeometry(FScroll->Box()->rect());
    return false;
}
