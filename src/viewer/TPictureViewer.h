#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class TMeasureBar;
class TPictureView;
struct TMeasureTarget;

// A window that shows one of a few pictures large, with its caption below: zoom, move,
// fit and pixel-for-pixel from the buttons, the wheel and the keys of the view; Next and
// Previous (also Page Down and Page Up, N and P) step through the pictures; Escape closes it.
// One viewer serves each window: opening pictures from a window again reuses its viewer.
class TPictureViewer : public QDialog
{
    Q_OBJECT
public:
    struct TPicture
    {
        QPixmap Picture;
        QString Caption;
    };

    explicit TPictureViewer(QWidget* parent);

    // Shows pictures at index in the viewer of caller's window, made when there is none, and
    // brings it forward. Nothing happens when there are no pictures.
    static TPictureViewer* Open(QWidget* caller, const QString& title,
                                const QList<TPicture>& pictures, int index);
    // The viewer of the window, null when none is open.
    static TPictureViewer* Find(const QWidget* window);

    void SetPictures(const QString& title, const QList<TPicture>& pictures, int index);
    // Pictures kept elsewhere, shown one at a time: Next and Previous ask step for the one
    // after (+1) or before (-1), which it shows in this viewer. Whether there is one before and
    // one after is told with it. Showing other pictures ends the stepping.
    void SetStepper(const std::function<void(int)>& step, bool hasBefore, bool hasAfter);
    void ShowPicture(int index);
    // The measuring tools beside the picture shown, a recorded image; showing other pictures
    // puts them away.
    void SetMeasuring(const TMeasureTarget& target);
    void Next();
    void Previous();

    int Current() const { return FCurrent; }
    int Count() const { return int(FPictures.size()); }

    TPictureView* View = nullptr;
    QLabel* CaptionLbl = nullptr;
    QLabel* PositionLbl = nullptr;
    QPushButton* PrevBn = nullptr;
    QPushButton* NextBn = nullptr;
    QPushButton* ZoomOutBn = nullptr;
    QPushButton* ZoomInBn = nullptr;
    QPushButton* FitBn = nullptr;
    QPushButton* ActualBn = nullptr;
    QPushButton* HelpBn = nullptr;
    QPushButton* CloseBn = nullptr;
    TMeasureBar* MeasureBar = nullptr; // made for the first recorded image measured

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateControls();
    void Step(int direction);
    void HelpBnClick();
    void SizeToScreen();

    QString FTitle;
    QList<TPicture> FPictures;
    int FCurrent = -1;
    QHBoxLayout* FPictureRow = nullptr;
    std::function<void(int)> FStep;
    bool FHasBefore = false;
    bool FHasAfter = false;
};
