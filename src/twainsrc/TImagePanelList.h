#pragma once

#include "TImageRecList.h"
#include "TJpegImage.h"

#include <QList>
#include <QPointer>

class QScrollArea;
class QWidget;
class TTwainDefnServer;

namespace TwainImageLists {

class TImagePanel;

// The strip of thumbnail panels in a scroll box, in order, with at most one selected. Moving the
// selection tells the dialog twice through its WMUpdateTwain(int) slot (the program's
// WM_UPDATETWAIN): 1 before the selection leaves a panel (the dialog copies its edit fields into
// it) and 0 once a panel is selected (the dialog shows its fields). Selecting a stored image
// makes it the store's current image.
class TImagePanelList : public TImageRecList
{
public:
    TImagePanelList();
    ~TImagePanelList() override;
    TImagePanelList(const TImagePanelList&) = delete;
    TImagePanelList& operator=(const TImagePanelList&) = delete;

    void initialise(QWidget* form, QScrollArea* scroll, TTwainDefnServer* store);
    // The control after which Tab reaches the panels, in strip order.
    void SetTabAnchor(QWidget* anchor) { FTabAnchor = anchor; }

    void clearList() override;
    // Removes the panels of one sample (all of them for 0); the strip is in sample order.
    void clearList(int batch);
    // A picture file (JPEG, PNG, TIFF); a file that is not a readable picture is an error naming
    // it, and adds nothing. A missing file is skipped. What the user should be told about how
    // the file was read goes to notice (TJpegImage::Notice). Each gives the new number of panels.
    int AddImage(const QString& fileName, int batch, TDiagFeature df, QString* notice = nullptr);
    int AddImage(const TJpegImage& jpg, int batch, TDiagFeature df);
    int AddImage(const TImageRec& rec, TDiagFeature df) override;
    // Removes the selected panel and selects its neighbour; false when none is selected.
    bool DeleteSelImage();
    void SetSelected(TImagePanel* p);
    void Layout() override;

    int GetSelIndex() const;
    TImagePanel* Selected() const { return FSelected; }
    int VisCount() const { return FVisCount; }
    int Count() const { return int(FPanels.size()); }
    TImagePanel* Panel(int index) const { return FPanels.at(index); }
    int IndexOf(const TImagePanel* p) const;
    // The side of a panel: the height of the strip inside its frame and scroll bar.
    int PanelSize() const;

private:
    TImagePanel* newPanel(int batch, const TJpegImage& jpg, TDiagFeature df);
    void removePanel(int index);
    void send(int action) const;

    QWidget* FForm = nullptr;                     // not owned
    QScrollArea* FScroll = nullptr;               // not owned
    TTwainDefnServer* FTwainDefnServer = nullptr; // not owned
    // Owned by the strip's widget, as its children; the list deletes them as they leave it.
    QList<TImagePanel*> FPanels;
    TImagePanel* FSelected = nullptr;
    int FVisCount = 4;
    QPointer<QWidget> FStrip;
    QWidget* FTabAnchor = nullptr; // not owned
};

} // namespace TwainImageLists
