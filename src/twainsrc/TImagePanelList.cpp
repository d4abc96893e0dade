/*
 * Keeps the thumbnail strip as an ordered list of panels laid out left to right in a row inside a
 * scroll area, with at most one panel selected. Panels enter through newPanel, which sizes each to
 * the strip's height, places it before the row's trailing stretch and chains it into the tab
 * order. Every move of the selection goes through SetSelected, which tells the dialog through
 * WMUpdateTwain and makes a stored image the store's current one. Layout runs after a batch of
 * additions, shows the panels and turns the store's flag into the real selection. initialise must
 * run before any panel is added, because newPanel needs the strip and the scroll area.
 */
#include "TImagePanelList.h"

#include "TImagePanel.h"
#include "TTwainDefnServer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace TwainImageLists {

TImagePanelList::TImagePanelList() = default;

TImagePanelList::~TImagePanelList()
{
    clearList();
}

void TImagePanelList::initialise(QWidget* form, QScrollArea* scroll, TTwainDefnServer* store)
{
    FForm = form;
    FScroll = scroll;
    FTwainDefnServer = store;
    // The scroll area takes the strip as its content; FStrip is a QPointer, so it reads as null if
    // the scroll area deletes the strip.
    FStrip = new QWidget;
    FStrip->setObjectName("Strip");
    auto* row = new QHBoxLayout(FStrip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch stays last in the row and keeps the panels packed to the left; newPanel inserts
    // in front of it.
    row->addStretch(1);
    FScroll->setWidget(FStrip);
    FScroll->setWidgetResizable(true);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int TImagePanelList::PanelSize() const
{
    // Each panel is square with the strip's inner height as its side. For example, a height of 120
    // with a 1-pixel frame and a 16-pixel scroll bar gives 120 - 2 - 16 = 102. The side never
    // falls below 8 pixels.
    const int bar = FScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScroll);
    return std::max(FScroll->height() - 2 * FScroll->frameWidth() - bar, 8);
}

int TImagePanelList::IndexOf(const TImagePanel* p) const
{
    return int(FPanels.indexOf(const_cast<TImagePanel*>(p)));
}

int TImagePanelList::GetSelIndex() const
{
    return FSelected ? IndexOf(FSelected) : -1;
}

TImagePanel* TImagePanelList::newPanel(int batch, const TJpegImage& jpg, TDiagFeature df)
{
    auto* panel = new TImagePanel(FStrip);
    panel->setObjectName(QStringLiteral("ImagePanel%1").arg(FPanels.size()));
    panel->initialise(this, batch);
    panel->AddImage(PanelSize(), jpg, df);
    auto* row = static_cast<QHBoxLayout*>(FStrip->layout());
    // count() - 1 is the place just before the trailing stretch, so the new panel goes after the
    // ones already in the row.
    row->insertWidget(row->count() - 1, panel);
    // The first panel follows the tab anchor and each later panel follows the previous one. With
    // no anchor set, the first panel is left out of the chain.
    if (QWidget* before = FPanels.isEmpty() ? FTabAnchor : FPanels.last())
        QWidget::setTabOrder(before, panel);
    FPanels << panel;
    return panel;
}

int TImagePanelList::AddImage(const QString& fileName, int batch, TDiagFeature df, QString* notice)
{
    // A missing file adds nothing and raises no error; an unreadable file makes LoadFromFile
    // throw.
    if (!QFileInfo(fileName).isFile())
        return Count();
    const TJpegImage jpg = TJpegImage::LoadFromFile(fileName);
    if (notice)
        *notice = jpg.Notice();
    return AddImage(jpg, batch, df);
}

int TImagePanelList::AddImage(const TJpegImage& jpg, int batch, TDiagFeature df)
{
    // An empty stream adds no panel and leaves the count as it was.
    if (jpg.IsEmpty())
        return Count();
    newPanel(batch, jpg, df);
    return Count();
}

int TImagePanelList::AddImage(const TImageRec& rec, TDiagFeature df)
{
    // Unlike the picture overloads, a record gets a panel even when its image is empty.
    TImagePanel* panel = newPanel(rec.FBatch, rec.FImage, df);
    panel->FStrings = rec.FStrings;
    panel->FNumber = rec.FNumber;
    panel->FCapDate = rec.FCapDate;
    panel->FIdDate = rec.FIdDate;
    panel->FLatin = rec.FLatin;
    panel->FCommon = rec.FCommon;
    // This copies only the store's flag; Layout later turns the first flagged panel into the
    // selection.
    panel->FSelected = rec.FSelected;
    return Count();
}

void TImagePanelList::send(int action) const
{
    // With a direct connection the dialog's slot has run before invokeMethod returns, so the
    // fields are copied or shown before the list goes on.
    if (FForm)
        QMetaObject::invokeMethod(FForm, "WMUpdateTwain", Qt::DirectConnection, Q_ARG(int, action));
}

void TImagePanelList::SetSelected(TImagePanel* p)
{
    // Message 1 goes out while FSelected still points to the old panel, so the dialog copies its
    // edit fields into that panel.
    if (FSelected) {
        send(1);
        FSelected->SetSelected(false);
    }
    FSelected = p;
    // A null argument clears the selection and sends no 0.
    if (!p)
        return;
    // Only an image that was kept has a number, and so a place in the store.
    if (p->FNumber > 0)
        FTwainDefnServer->UpdateTwainId(p->FBatch, p->FNumber, p->FDiagFeature);
    p->SetSelected(true);
    if (p->isVisible())
        p->setFocus();
    FScroll->ensureWidgetVisible(p, 0, 0);
    send(0);
}

void TImagePanelList::removePanel(int index)
{
    // The pointer is cleared before the delete, so no later message or SetSelected call reaches
    // the freed panel.
    TImagePanel* panel = FPanels.takeAt(index);
    if (panel == FSelected)
        FSelected = nullptr;
    delete panel;
}

bool TImagePanelList::DeleteSelImage()
{
    if (!FSelected)
        return false;
    const int index = GetSelIndex();
    // removePanel has already cleared FSelected, so the SetSelected below sends no 1 for the
    // removed panel.
    removePanel(index);
    // With the last panel gone, only message 0 is sent, and the dialog finds no selection.
    if (FPanels.isEmpty()) {
        send(0);
        return true;
    }
    // The panel that slid into the deleted place is selected, or the new last panel. For example,
    // deleting index 1 of 4 selects the new index 1, while deleting index 3 of 4 selects index 2.
    SetSelected(FPanels.at(std::min(index, Count() - 1)));
    return true;
}

void TImagePanelList::clearList()
{
    while (!FPanels.isEmpty())
        removePanel(Count() - 1);
}

void TImagePanelList::clearList(int batch)
{
    if (batch == 0) {
        clearList();
        return;
    }
    // The strip is in sample order, so the loop stops at the first panel of a later sample. i does
    // not move on after a removal, because the next panel slides into place i.
    for (int i = 0; i < Count();) {
        if (FPanels.at(i)->FBatch > batch)
            break;
        if (FPanels.at(i)->FBatch == batch)
            removePanel(i);
        else
            ++i;
    }
    // The first panel left is selected even when no panel was removed.
    SetSelected(FPanels.isEmpty() ? nullptr : FPanels.first());
}

void TImagePanelList::Layout()
{
    int selected = -1;
    for (int i = 0; i < Count(); ++i) {
        FPanels.at(i)->show();
        if (selected < 0 && FPanels.at(i)->FSelected)
            selected = i;
    }
    // The strip is scrolled back to its start, and then SetSelected scrolls the chosen panel into
    // view.
    FScroll->horizontalScrollBar()->setValue(0);
    if (FPanels.isEmpty()) {
        FVisCount = 0;
        return;
    }
    FScroll->horizontalScrollBar()->setSingleStep(FPanels.first()->width());
    // Panels are square, so this is how many whole panels fit across. For example, a viewport 500
    // wide with panels 102 wide gives 4.
    FVisCount = FScroll->viewport()->width() / FPanels.first()->width();
    // The first flagged panel becomes the selection, or the first panel when none is flagged.
    SetSelected(FPanels.at(std::max(selected, 0)));
    // A flag the store set on another panel is not a selection.
    for (TImagePanel* panel : FPanels)
        panel->SetSelected(panel == FSelected);
}

} // namespace TwainImageLists
