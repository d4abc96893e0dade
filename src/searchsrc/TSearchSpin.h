#pragma once

#include "core/Vocabulary.h"

#include <QObject>

class QGroupBox;
class QWidget;
class TSearchDefnServer;
class TSpinEdit;

// One measured feature of the hair as a titled number entry whose value is the criterion.
class TSearchSpin : public QObject
{
    Q_OBJECT
public:
    TSearchSpin() = default;
    ~TSearchSpin() override;

    void initialise(TSearchDefnServer* searchDefnServer, QWidget* panel, TDiagFeature feature);
    void ResetSearch();
    // Shows the criterion as it stands, when it was set elsewhere; no change is reported.
    void ShowCriterion();

    int Width() const { return FWidth; }
    TSpinEdit* Spin() const { return FSpin; }
    QGroupBox* GBox() const { return FGBox; }
    TDiagFeature Feature() const { return FDiagFeature; }

private:
    void FChange();

    QGroupBox* FGBox = nullptr;
    TSpinEdit* FSpin = nullptr;
    QWidget* FPanel = nullptr;
    TSearchDefnServer* FSearchDefnServer = nullptr;
    TDiagFeature FDiagFeature = dfNone;
    int FWidth = 150;
    int FHeight = 0;
};
