#pragma once

#include "TImageRec.h"
#include "TJpegImage.h"
#include "core/Vocabulary.h"
#include "searchsrc/TDrawPanel.h"

#include <QStringList>

class TKeyImage;

namespace TwainImageLists {

class TImagePanelList;

// A thumbnail of one recorded image in the strip of the record and edit dialogs: a square,
// focusable panel with the picture fitted inside and a frame that is red while it is selected.
// It carries what will be (or was) stored with the image.
class TImagePanel : public TDrawPanel
{
    Q_OBJECT
public:
    explicit TImagePanel(QWidget* owner);

    void initialise(TImagePanelList* list, int batch);
    // Makes the panel w x w and fits the picture inside with a 2-pixel margin.
    void AddImage(int w, const TJpegImage& jpg, TDiagFeature df);
    void SetSelected(bool b);
    const TJpegImage& GetGraphic() const { return FJpeg; }
    // Where the picture is drawn within the panel; empty when there is none.
    QRect PictureRect() const;
    // What the store keeps of this image.
    TImageRec ToImageRec() const;

    TDiagFeature FDiagFeature = dfNone;
    QStringList FStrings;
    QString FCapDate;
    QString FIdDate;
    QString FLatin;
    QString FCommon;
    TCalibration FCalibration;
    int FBatch = 0;
    int FNumber = 0;
    bool FSelected = false;

protected:
    void Paint(QPainter& canvas) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FKeyDown(int& key, Qt::KeyboardModifiers shift);

    TImagePanelList* FList = nullptr;
    TKeyImage* FImage = nullptr;
    TJpegImage FJpeg;
};

} // namespace TwainImageLists
