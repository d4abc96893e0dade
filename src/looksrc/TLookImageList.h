#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class THwScrollBox;
class TIniFiler;
class TLookDefnServer;
class TLookFormLink;
class TLookImage;

// The reference photographs of one feature of the selected species, placed left to right in a
// scrolling area and wrapped into rows at its width. A species whose record holds no picture
// of the feature shows a message in place of the photographs.
//
class TLookImageList : public QObject
{
    Q_OBJECT
public:
    TLookImageList() = default;
    ~TLookImageList() override;

    void initialise(TLookFormLink* form, TLookDefnServer* lookDefnServer, THwScrollBox* scroll,
                    TIniFiler* iniFiler, TDiagFeature df);
    // Rebuilds the photographs for the selected species; false (and none) when the selection
    // is not a species. A species without a record of the feature is the look server's error.
    bool SelectChanged();
    void Layout();
    void Hide(bool hide);
    void ClearList();

    // A click on the photograph in slot: after the next layout the view scrolls to it.
    void SetSelected(int slot) { FSelected = slot; }
    // Shows the photographs of the page in the picture viewer, starting at the one in slot.
    void OpenViewer(int slot);

    int Count() const { return int(FItems.size()); }
    TLookImage* Item(int index) const;
    int Selected() const { return FSelected; }
    TDiagFeature DiagFeature() const { return FDiagFeature; }
    QLabel* EmptyLabel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the photographs; the height of the last one placed, 0 when none has a picture.
    int PlacePhotographs();

    THwScrollBox* FScroll = nullptr;            // not owned
    TLookDefnServer* FLookDefnserver = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;             // not owned
    TDiagFeature FDiagFeature = dfNone;
    int FSelected = 0;
    TLookFormLink* FForm = nullptr; // not owned
    // Owned; the guards see the scrolling area take them down first.
    QPointer<QLabel> FEmptyLabel;
    QList<QPointer<TLookImage>> FItems;
};
