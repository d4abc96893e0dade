#pragma once

#include "TDrawPanel.h"

class QLabel;
class TImagePanelList;
class TIniFiler;
class TTable;

// One state of a feature: its picture (photograph or drawing, as the settings say) with its
// name beneath, framed when it is the feature's criterion. A click selects it; a panel without
// a picture of the current kind is never shown.
class TImagePanel : public TDrawPanel
{
    Q_OBJECT
public:
    explicit TImagePanel(QWidget* owner);

    // Reads the current row of table: the picture and the "label" field.
    void initialise(TIniFiler* iniFiler, TImagePanelList* list, int index, TTable& table);
    void ResetImage(TTable& table);
    void Layout();
    void SetSelected(bool flag);

    int Index() const { return FIndex; }
    bool HasImage() const { return FHasImage; }
    bool Selected() const { return FSelected; }
    QLabel* Image() const { return FImage; }
    QLabel* Label() const { return FLabel; }

protected:
    void Paint(QPainter& canvas) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawFocus(QPainter& canvas);
    void FKeyDown(int& key);

    TIniFiler* FIniFiler = nullptr;
    QLabel* FImage = nullptr;
    QLabel* FLabel = nullptr;
    int FIndex = -1;
    TImagePanelList* FList = nullptr;
    bool FSelected = false;
    bool FHasImage = false;
};
