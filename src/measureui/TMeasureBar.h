#pragma once

#include "TMeasureTarget.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TMeasureLayer;
class TPictureView;

// The measuring tools beside a picture of a recorded image: the tool chosen (also by its key:
// H moves the picture, L length, W hair width, M medulla, S scales), what the line drawn
// measures, the measurements kept with the image (Delete takes the one chosen away), and
// buttons that make a diameter or length a Search criterion and that calibrate.
class TMeasureBar : public QWidget
{
    Q_OBJECT
public:
    TMeasureBar(QWidget* parent, TPictureView* view);

    // Shows the bar for a recorded image, with the tool last chosen.
    void SetTarget(const TMeasureTarget& target);
    // Hides the bar for a picture that is not measured; the tool chosen is kept for the next.
    void Suspend();
    void SetTool(std::optional<TMeasureKind> tool);
    // A tool's key, wherever in the window it was pressed; false for any other.
    bool ApplyKey(const QKeyEvent& event);

    TMeasureLayer* Layer() const { return FLayer; }
    const TMeasureTarget& Target() const { return FTarget; }

    QToolButton* MoveToolBn = nullptr;
    QToolButton* LengthToolBn = nullptr;
    QToolButton* WidthToolBn = nullptr;
    QToolButton* MedullaToolBn = nullptr;
    QToolButton* ScalesToolBn = nullptr;
    QLabel* CalibrationLbl = nullptr;
    QLabel* ResultLbl = nullptr;
    // Shown only for an image whose kept measurements cannot be read.
    QLabel* UnreadableLbl = nullptr;
    QListWidget* MeasuresList = nullptr;
    QPushButton* DeleteBn = nullptr;
    QPushButton* DiameterBn = nullptr;
    QPushButton* LengthBn = nullptr;
    // What the last of the two buttons above made the criterion.
    QLabel* CriterionLbl = nullptr;
    QPushButton* CalibrateBn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* ToolButton(const QString& text, const QString& tip, const char* name, int id);
    void BuildLayout();
    std::optional<TMeasureKind> CheckedTool() const;
    void ShowResult();
    void ShowKept();
    void EnableButtons();
    void Keep(const TMeasurement& measurement);
    void DeleteBnClick();
    bool Save(const QList<TMeasurement>& measurements);
    // The measurement the criterion buttons use: the kept one chosen, else the line's.
    std::optional<TMeasurement> Chosen() const;
    void UseAs(TDiagFeature df);
    void CalibrateBnClick();

    TMeasureLayer* FLayer = nullptr;
    QButtonGroup* FTools = nullptr;
    TMeasureTarget FTarget;
};
