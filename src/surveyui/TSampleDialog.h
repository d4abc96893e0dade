#pragma once

#include "survey/TSurveySample.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// A sample's details, added or changed: what a sample that cannot be kept lacks is said before
// the dialog closes.
class TSampleDialog : public QDialog
{
public:
    TSampleDialog(const TSurveySample& sample, QWidget* parent);

    // The sample as typed; valid once the dialog was accepted.
    const TSurveySample& Sample() const { return FSample; }

    void accept() override;

private:
    // The sample the fields hold; raises EVelloraError for a coordinate that is no number.
    TSurveySample typed() const;

    TSurveySample FSample;
    QLineEdit* LabelEd;
    QComboBox* KindCb;
    QDateEdit* CollectedEd;
    QLineEdit* PlaceEd;
    QLineEdit* LatitudeEd;
    QLineEdit* LongitudeEd;
    QLineEdit* CollectorEd;
    QSpinBox* PlannedSp;
    QPlainTextEdit* NotesEd;
};
