#pragma once

#include "measure/TCalibration.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCalibrationList;
class TMeasureLayer;
class TPictureView;

// The Calibrate dialog: on a picture of a stage micrometer or anything else of known size the
// user draws a line along a known distance, types that distance in micrometres and names the
// optical set-up; OK keeps the calibration and makes it current. The user's calibrations are
// listed beside the picture: one can be made current (Use, or OK with no length typed),
// renamed or deleted there. Opened on a recorded image, the dialog can also give that image
// the calibration chosen.
class TCalibrateForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCalibrateForm(QWidget* parent);
    ~TCalibrateForm() override;

    // The calibrations kept in calibrationFile; the picture to draw on (a null one: the user
    // opens a file first). imageName names the recorded image that picture is ("image 3 of
    // sample 2"), empty for none; an image without a calibration is offered one at once.
    // Raises EVelloraError when the list of calibrations cannot be read.
    void initialise(const QString& calibrationFile, const QImage& image,
                    const QString& imageName = QString(), bool imageCalibrated = true);
    // Shows a picture file to draw on; false, with the user told, when it cannot be read.
    bool OpenFile(const QString& fileName);

    // After OK: the current calibration, and whether the recorded image is to be given it.
    TCalibration Chosen() const { return FChosen; }
    bool GiveToImage() const;

    TPictureView* View = nullptr;
    TMeasureLayer* Layer = nullptr;
    QPushButton* OpenBn = nullptr;
    QLabel* LengthLabel = nullptr;
    QDoubleSpinBox* LengthSpin = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* ScaleLbl = nullptr;
    QLabel* ListLabel = nullptr;
    QListWidget* CalibrationsList = nullptr;
    QPushButton* UseBn = nullptr;
    QPushButton* RenameBn = nullptr;
    QPushButton* DeleteBn = nullptr;
    QCheckBox* GiveCb = nullptr;
    QPushButton* OkBn = nullptr;
    QPushButton* CancelBn = nullptr;
    QPushButton* HelpBn = nullptr;

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void ShowPicture(const QImage& image);
    void FillList();
    void ShowScale();
    void EnableButtons();
    QString SelectedName() const;
    void OpenBnClick();
    void UseBnClick();
    void RenameBnClick();
    void DeleteBnClick();
    void HelpBnClick();
    // Runs a change of the list; false, with the user told, when it failed.
    bool Changed(const std::function<void()>& change);

    std::unique_ptr<TCalibrationList> FList;
    TCalibration FChosen;
};
