#pragma once

#include <QImage>
#include <QWidget>

class TIniFiler;
class TLookDefnServer;

// The distribution map of the selected species, as large as its panel allows with the map's
// proportions kept, centred and clear of the panel's top-left edge. The map is scaled without
// smoothing, so its flat colours stay flat at any size and pixel ratio. A click, or Enter, opens
// it enlarged in the picture viewer.
class TLookMapImage : public QWidget
{
    Q_OBJECT
public:
    explicit TLookMapImage(QWidget* parent);

    // Becomes a child of panel, the panel the map is fitted into.
    void initialise(TLookDefnServer* lookDefnServer, TIniFiler* iniFiler, QWidget* panel);
    bool SelectChanged();
    // Reads the map of the selection; false when there is none or it cannot be decoded.
    bool LoadImage();
    void Layout();

    bool HasImage() const { return FHasImage; }
    double Prop() const { return FProp; }
    const QImage& Picture() const { return FPicture; }
    void OpenViewer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The picture scaled to the widget's device pixels, made again when the size changes.
    const QImage& Scaled();

    TIniFiler* FIniFiler = nullptr;             // not owned
    QWidget* FPanel = nullptr;                  // not owned
    TLookDefnServer* FLookDefnServer = nullptr; // not owned
    double FProp = 0;
    bool FHasImage = false;
    QImage FPicture;
    QImage FScaled;
};
