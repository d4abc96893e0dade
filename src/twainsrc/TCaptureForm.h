#pragma once

#include "measure/TCalibration.h"

#include <QDialog>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class TCapture;
class TFeatureRadioGroup;
class TIniFiler;
class TTwainDefnServer;
struct TCaptureSource;

namespace TwainImageLists {
class TImagePanel;
class TImagePanelList;
} // namespace TwainImageLists

// The record dialog: new images of hair samples, from picture files, a scanner or a camera,
// collect in a strip of thumbnails; the user gives each its feature, sample number and notes and
// keeps one or all of them in the user's image table, or drops them. A scan or a camera still
// runs while the dialog stays usable, shows its progress and can be stopped.
class TCaptureForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCaptureForm(QWidget* parent);
    ~TCaptureForm() override;

    void initialise(TIniFiler* iniFiler, TTwainDefnServer* store);

    // The strip's message: 1 before the selection leaves a panel, 0 after it moved.
    Q_INVOKABLE void WMUpdateTwain(int action) { SelectChanged(action); }
    void SelectChanged(int action);

    // Adds picture files to the strip in order; stops at the first that is not a readable
    // picture and says which.
    void AddFiles(const QStringList& files);
    // Starts acquiring from a device; the image joins the strip when it arrives.
    void Acquire(const TCaptureSource& source);
    bool Acquiring() const;
    // Whether the dialog may close: asks before unkept images are dropped.
    bool CanClose();

    TwainImageLists::TImagePanelList* ImageList() const { return FImageList.get(); }

    QToolBar* TwainTBar = nullptr;
    QToolButton* CapBn = nullptr;
    QToolButton* NewBatchBn = nullptr;
    QToolButton* KeepBn = nullptr;
    QToolButton* KeepAllBn = nullptr;
    QToolButton* DeleteBn = nullptr;
    QToolButton* ClearBn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* FileMu = nullptr;
    QAction* CameraMu = nullptr;
    QAction* ScannerMu = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QProgressBar* CapProgress = nullptr;
    QPushButton* StopCapBn = nullptr;
    TFeatureRadioGroup* FeatureRg = nullptr;
    QSpinBox* BatchSpin = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* CalibrationLabel = nullptr;
    QPushButton* CalibrateBn = nullptr;
    QPlainTextEdit* LabelMemo = nullptr;
    QPushButton* OkBn = nullptr;
    QPushButton* HelpBn = nullptr;

public slots:
    void done(int result) override;

private:
    void buildToolBar();
    void buildLayout();
    QToolButton* toolButton(const QString& text, const QString& hint, const char* name,
                            const QString& picture);
    void CapBnClick();
    void ChooseSource(int source);
    void CaptureFile();
    void CaptureTwain();
    void AcquireEnded();
    void Acquired(const QImage& image);
    void KeepBnClick();
    void KeepAllBnClick();
    void DeleteBnClick();
    void ClearBnClick();
    void NewBatchBnClick();
    void OkBnClick();
    // Calibrates on the selected image (or a picture file): images kept from now on are kept
    // with the calibration current afterwards.
    void CalibrateBnClick();
    void ShowCalibration();
    void EnableButtons();
    void SetCapPicture();
    void report(const char* operation, const QString& message);
    void tell(const QStringList& notices);
    // Gives new panels the date they joined the strip, and lays the strip out.
    void showAdded();
    // Copies the dialog's feature, notes and sample onto a panel about to be kept.
    void prepare(TwainImageLists::TImagePanel* panel, int df);

    TIniFiler* FIniFiler = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr;
    std::unique_ptr<TwainImageLists::TImagePanelList> FImageList;
    std::unique_ptr<TCapture> FCapture;
    QActionGroup* FSourceGroup = nullptr;
    bool FCanClose = false;
    TCalibration FCalibration; // the current one, which images kept are recorded with
};
