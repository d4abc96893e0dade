#pragma once

#include "TStateChoice.h"
#include "core/Vocabulary.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPainter;
class TBaseDefnServer;
class TDefn;
class TDrawPanel;
class TIniFiler;

// The map of Australia on which the user picks where a sample was found: the states or the
// habitat regions, as the settings say. Places are told apart by the flat colour of the map
// under the pointer; the status bar names the place, and a click makes it the location
// criterion. Clicking beside the map picks the whole country, clicking the status bar
// "Unknown". With the map focused, the arrow keys (or the first letter of a name, Home and End)
// step through the places, which the map marks with stripes, and Space or Enter picks the one
// named.
class TImageMapForm : public QWidget
{
    Q_OBJECT
public:
    explicit TImageMapForm(QWidget* owner);

    void Initialise(QWidget* form, TIniFiler* iniFiler, TBaseDefnServer* baseDefnServer);
    // A map whose pick goes to choice rather than to the search criterion; iniFiler (which says
    // which map is shown) and defn are then the caller's own, with the mode set to Search.
    void Initialise(QWidget* form, TIniFiler* iniFiler, TDefn* defn, TStateChoice choice);
    void SelectChanged();
    void Layout();
    QString GetDefnStrings() const;
    bool PostEdits();

    // Sizes the map to the picture's proportions and centres it above the status bar.
    void ResizeMap();

    TLocation Loc() const { return FLoc; }
    const TLocationSet& CurSet() const { return FCurSet; }

    TDrawPanel* DrawPanel1 = nullptr;
    QFrame* StatusPanel = nullptr;
    QLabel* UnknownLabel = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Statuslabel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateStatusPanel();
    bool SearchMode() const;
    bool StateMapShown() const;
    const QImage& ShownMap() const;
    QColor CanvasColor(const QPoint& pos) const;

    void DrawPanel1Paint(QPainter& canvas);
    void DrawPanel1MouseMove(const QPoint& pos);
    void DrawPanel1MouseDown(Qt::MouseButton button);
    void DrawPanel1KeyDown(int& key);
    void DrawPanel1FocusIn(Qt::FocusReason reason);
    bool KeysComeHere() const;
    // The place a key moves to from the one named; none for a key that does not move.
    std::optional<TLocation> KeyPlace(int key) const;
    // Stripes over the named place (over the whole country for lsAust); null for none.
    const QImage& ShownMark() const;
    void FormMouseMove();
    void FormMouseDown(const QMouseEvent* event);
    void FormRightPress();
    void Image1MouseMove();
    void Image1Click();
    bool StatusPanelEvent(const QEvent* event);
    void Point(TLocation loc);
    void Choose(bool tellFuzzy);

    TIniFiler* FIniFiler = nullptr;             // not owned
    TBaseDefnServer* FBaseDefnServer = nullptr; // not owned
    TDefn* FDefn = nullptr;                     // not owned
    QWidget* FForm = nullptr;                   // not owned
    TStateChoice FChoice;
    double FProp = 0;
    // The pictures as loaded, the sea made transparent; null when they could not be loaded.
    QImage FStateBitMap;
    QImage FRegionBitMap;
    QRect FRect;
    TLocationSet FCurSet;
    TLocationSet FSelSet;
    TLocation FLoc = lsNone;

    // The map in use scaled to the panel's device pixels without smoothing, so every pixel
    // keeps a colour of the picture; rebuilt when the map, the size or the pixel ratio change,
    // and with it the place of every pixel and the stripes over one place, made when needed.
    struct TScaledMap
    {
        QImage image;
        bool stateMap = false;
        QSize size;
        qreal ratio = 0;
        std::vector<uint8_t> places;
        TLocation markLoc = lsNone;
        QImage mark;
    };
    mutable TScaledMap FScaled;
};
