#pragma once

#include "core/Vocabulary.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

struct TMeasurement;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QToolBar;
class TIniFiler;
class TTwainDefnServer;
struct TCalibration;
struct TMeasureTarget;

// The compare panel: one of the user's recorded images of the page's feature, shown beside the
// reference pictures, with its description and notes and the choosers of sample and image
// number. The main window's recorded-images toolbar drives the panel of the active page. A
// picture larger than its place is shown fitted; + shows it at its own size and - fits it
// again. A click on the picture, or Enter, opens it enlarged in the picture viewer, with the
// measuring tools beside it; Measure opens it there with the width tool chosen, Calibrate gives
// the image a calibration.
class TTwainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TTwainForm(QWidget* parent);

    void initialise(QWidget* form, TIniFiler* iniFiler, QToolBar* twainTBar,
                    TTwainDefnServer* store, TDiagFeature df);
    void SetUpButtons(QToolBar* twainTBar);
    void EnableButtons();
    void FillSampleCombos();
    void GetCurrentRecord();
    void UpdateImage();
    void SelectChanged();
    void EnterMode();
    void Layout();
    void Hide(bool hideit);

    void CapBnClick();
    void EdTwainBnClick();
    void IdTwainBnClick();
    void PrevBnClick();
    void NextBnClick();
    void DelTwainBnClick();
    void MeasureBnClick();
    void CalibrateBnClick();

    // The page a feature's pictures are on: cross-section, medulla or cuticle; apNone otherwise.
    static TActivePage PageOf(TDiagFeature df);
    // The size a picture is shown at in room: its own when it fits, else scaled down to the
    // width and then, if still too high, to the height, keeping its proportions.
    static QSize FitPicture(const QSize& natural, const QSize& room);

    bool HasImage() const { return FHasImage; }
    bool HasId() const { return FHasId; }
    int Count() const { return FCount; }
    bool Zoomed() const { return FZoomed; }
    // Shows the picture at its own size (true) or fitted (false), when it is larger than its
    // place.
    void SetZoomed(bool zoomed);

    QScrollArea* ImagePanel = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* EmptyLabel = nullptr;
    QSplitter* TwainSplit = nullptr;
    QWidget* BottomPanel = nullptr;
    QWidget* MidPanel = nullptr;
    QLabel* SampleLabel = nullptr;
    QComboBox* SampleCombo = nullptr;
    QLabel* ImgNoLabel = nullptr;
    QComboBox* ImgNoCombo = nullptr;
    QCheckBox* AllSamplesCb = nullptr;
    QPushButton* MeasureBn = nullptr;
    QPushButton* CalibrateBn = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AllSamplesCbClick();
    void SampleComboChange(int index);
    void ImgNoComboChange(int index);
    // Stores the notes when they were changed; false, with the user told, when that failed.
    bool Memo1Exit();
    void TwainSplitMoved();
    void ImagePanelResize();
    void FMouseDown();
    void PlaceEmptyLabel();
    void FitDescription();
    void SetCursorOverPicture();
    void OpenViewer();
    // The image shown, for the viewer's measuring tools; they keep what they measure only
    // while it is still the image shown.
    TMeasureTarget MeasureTarget();
    QString ImageName() const;
    bool SaveMeasurements(int twainId, const QList<TMeasurement>& measurements);
    // False, with the user told, when the criterion could not be set.
    bool UseAsCriterion(const QString& imageName, TDiagFeature df, int value);
    // Lets the user calibrate on the image shown: its calibration afterwards.
    TCalibration Calibrate();
    bool Scaled() const;
    bool ComparePanelInUse() const;
    bool SpeciesSelected() const;
    void Step(bool forward);
    // Runs a command of the store; a failure is reported under the operation's name.
    bool Guarded(const char* operation, const std::function<void()>& command);
    template <class Dialog> void OpenDialog(const char* operation);

    QWidget* FForm = nullptr;                     // not owned
    TIniFiler* FIniFiler = nullptr;               // not owned
    TTwainDefnServer* FTwainDefnServer = nullptr; // not owned
    TDiagFeature FDiagFeature = dfNone;
    QAction* FIdTwainBn = nullptr; // the shared toolbar's buttons
    QAction* FCaptureBn = nullptr;
    QAction* FEdTwainBn = nullptr;
    QAction* FNextBn = nullptr;
    QAction* FPrevBn = nullptr;
    QAction* FDelTwainBn = nullptr;
    bool FHasImage = false;
    bool FHasId = false;
    int FCount = 0;
    bool FZoomed = false;
    int FShownId = 0;
    QSize FNatural;
    QImage FImage;
};
