#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class TFeatureRadioGroup;
class TIniFiler;
class TTwainDefnServer;

namespace TwainImageLists {
class TImagePanelList;
} // namespace TwainImageLists

// The edit dialog: the stored images of one feature, of one sample or of all samples, as a strip
// of thumbnails. For the selected image it shows where and when it was recorded and how it was
// identified, and keeps the user's notes; images can be deleted, a sample (or all images of the
// feature) cleared, and an image moved to another feature or sample. Every change is written
// at once; deleting asks first.
class TEditCapForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditCapForm(QWidget* parent);
    ~TEditCapForm() override;

    void initialise(TIniFiler* iniFiler, TTwainDefnServer* store);

    // The strip's message: 1 before the selection leaves a panel, 0 after it moved.
    Q_INVOKABLE void WMUpdateTwain(int action);

    TwainImageLists::TImagePanelList* ImageList() const { return FImageList.get(); }

    QToolBar* TwainTBar = nullptr;
    QToolButton* DeleteBn = nullptr;
    QToolButton* ClearBn = nullptr;
    QToolButton* MoveBn = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TFeatureRadioGroup* FeatureRg = nullptr;
    QCheckBox* ShowAllCb = nullptr;
    QLabel* BatchSpinLabel = nullptr;
    QSpinBox* BatchSpin = nullptr;
    QLabel* BatchLabel = nullptr;
    QLabel* NumberLabel = nullptr;
    QLabel* CapDateLabel = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* CalibrationLabel = nullptr;
    QPushButton* CalibrateBn = nullptr;
    QLabel* MeasuresLabel = nullptr;
    QPlainTextEdit* LabelMemo = nullptr;
    QPushButton* OkBn = nullptr;
    QPushButton* HelpBn = nullptr;

public slots:
    void done(int result) override;

private:
    void buildToolBar();
    void buildLayout();
    void SetSelId();
    void SelectChanged(int action);
    void SetDefaults();
    void EnableButtons();
    // Stores the notes of the selected image when they were changed; false, with the user
    // told, when that failed (the notes then stay in the dialog).
    bool SaveNotes();
    void FeatureRgClick();
    void BatchSpinChange();
    void ShowAllCbClick();
    void DeleteBnClick();
    void ClearBnClick();
    void MoveBnClick();
    // Calibrates on the selected image and gives it the calibration when the user says so.
    void CalibrateBnClick();
    void ShowMeasuring();
    // Runs read; when it fails, the label says so and holds the reason. False then.
    bool readInto(QLabel& label, const std::function<void()>& read);
    void SetSpinMaximum(int maximum);
    bool Guarded(const char* operation, const std::function<void()>& command);

    TIniFiler* FIniFiler = nullptr;               // not owned
    TTwainDefnServer* FTwainDefnServer = nullptr; // not owned
    std::unique_ptr<TwainImageLists::TImagePanelList> FImageList;
};
