#pragma once

#include "survey/THairConclusion.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// What the examiner concludes about the hair just examined: the species chosen among those in
// play (one, or a set the key cannot tell apart, which is offered chosen whole when it is
// small), or not identified and why; how sure, by whom, and a remark.
class TRecordHairDialog : public QDialog
{
public:
    // The largest set of species in play that is offered chosen whole.
    static constexpr int cOfferedSet = 5;

    TRecordHairDialog(const QString& sample, const QList<TSurveyTaxon>& inPlay,
                      const QString& examiner, QWidget* parent);

    // Offers the kept conclusion of a hair to be changed, the examiner making the change kept.
    void EditKept(const THairConclusion& kept);

    // The conclusion as given; valid once the dialog was accepted.
    const THairConclusion& Conclusion() const { return FConclusion; }

    void accept() override;

private:
    THairConclusion typed() const;

    QList<TSurveyTaxon> FInPlay;
    THairConclusion FConclusion;
    QListWidget* SpeciesLb;
    QCheckBox* NotIdentifiedCb;
    QLineEdit* ReasonEd;
    QComboBox* QualifierCb;
    QLineEdit* ExaminerEd;
    QPlainTextEdit* RemarkEd;
};
