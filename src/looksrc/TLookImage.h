#pragma once

#include "core/Vocabulary.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class TIniFiler;
class TLookDefnServer;
class TLookFormLink;
class TLookImageList;
class TTable;

// One reference photograph of a species with its caption beneath, read from slot FIndex of the
// image table the look server has open. Shown at full size, or at half size while the settings
// ask for small images (profile photographs always at full size). A click on the picture or
// the caption (or Space or Enter on the caption) opens it enlarged in the picture viewer.
class TLookImage : public QWidget
{
    Q_OBJECT
public:
    explicit TLookImage(QWidget* parent);

    // Slot index of list; loads caption and picture from the server's open image table.
    void initialise(TLookFormLink* form, TLookDefnServer* lookDefnServer, TIniFiler* iniFiler,
                    int index, TLookImageList* list);
    void SelectChanged();
    // Takes the picture from the blob field FImageName of table; false when it is null or
    // holds no picture that can be decoded.
    bool LoadImage(TTable& table);
    void Layout();

    bool HasImage() const { return FHasImage; }
    int Index() const { return FIndex; }
    QLabel* Image() const { return FImage; }
    QPlainTextEdit* Memo() const { return FMemo; }
    const QPixmap& Picture() const { return FPicture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Click();

    TIniFiler* FIniFiler = nullptr;             // not owned
    TLookDefnServer* FLookDefnserver = nullptr; // not owned
    QLabel* FImage = nullptr;
    // The photograph as read, shown at full size or halved.
    QPixmap FPicture;
    QPlainTextEdit* FMemo = nullptr;
    bool FHasImage = false;
    QString FImageName;
    QString FLabelName;
    int FIndex = 0;
    TLookImageList* FList = nullptr; // not owned
    TLookFormLink* FForm = nullptr;  // not owned
};
