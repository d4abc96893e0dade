/*
 * Asks the examiner for a hair's conclusion. The species list has one row per taxon in FInPlay, in
 * the same order, so row numbers map straight to taxa in EditKept and typed. Checking "Not
 * identified" turns on the reason and turns off the list. On OK, accept builds the conclusion from
 * the fields with typed, checks it, and keeps it only when the check passes.
 */
#include "TRecordHairDialog.h"

#include "TDialogButtons.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

TRecordHairDialog::TRecordHairDialog(const QString& sample, const QList<TSurveyTaxon>& inPlay,
                                     const QString& examiner, QWidget* parent)
    : QDialog(parent), FInPlay(inPlay), SpeciesLb(new QListWidget),
      NotIdentifiedCb(new QCheckBox(tr("&Not identified"))), ReasonEd(new QLineEdit),
      QualifierCb(new QComboBox), ExaminerEd(new QLineEdit(examiner)), RemarkEd(new QPlainTextEdit)
{
    setWindowTitle(tr("Record identification - %1").arg(sample));
    setProperty("helpContext", cHelpSurvey);
    SpeciesLb->setObjectName(QStringLiteral("SpeciesLb"));
    NotIdentifiedCb->setObjectName(QStringLiteral("NotIdentifiedCb"));
    ReasonEd->setObjectName(QStringLiteral("ReasonEd"));
    QualifierCb->setObjectName(QStringLiteral("QualifierCb"));
    ExaminerEd->setObjectName(QStringLiteral("ExaminerEd"));
    RemarkEd->setObjectName(QStringLiteral("RemarkEd"));
    SpeciesLb->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const TSurveyTaxon& taxon : inPlay) {
        auto* item = new QListWidgetItem(
            taxon.FVernacular.isEmpty()
                ? taxon.FScientific
                : QStringLiteral("%1 (%2)").arg(taxon.FScientific, taxon.FVernacular),
            SpeciesLb);
        // All species are chosen at the start when five or fewer are in play; with six or more,
        // none is.
        item->setSelected(inPlay.size() <= cOfferedSet);
    }
    SpeciesLb->setAccessibleName(tr("Species concluded"));
    for (int q = THairConclusion::cqCertain; q <= THairConclusion::cqPossible; ++q)
        QualifierCb->addItem(THairConclusion::QualifierName(THairConclusion::TQualifier(q)));
    ReasonEd->setEnabled(false);
    // The reason and the species list are enabled in turn, so only one kind of answer can be
    // edited at a time.
    connect(NotIdentifiedCb, &QCheckBox::toggled, this, [this](bool notIdentified) {
        ReasonEd->setEnabled(notIdentified);
        SpeciesLb->setEnabled(!notIdentified);
    });
    RemarkEd->setTabChangesFocus(true);

    auto* form = new QFormLayout(this);
    form->addRow(tr("&Species (one, or the set the key cannot tell apart):"), SpeciesLb);
    form->addRow(NotIdentifiedCb);
    form->addRow(tr("&Why not:"), ReasonEd);
    form->addRow(tr("&How sure:"), QualifierCb);
    form->addRow(tr("&Examiner:"), ExaminerEd);
    form->addRow(tr("&Remark:"), RemarkEd);
    form->addRow(OkCancelButtons(this));
    SpeciesLb->setFocus();
}

void TRecordHairDialog::EditKept(const THairConclusion& kept)
{
    for (int row = 0; row < SpeciesLb->count(); ++row)
        SpeciesLb->item(row)->setSelected(kept.FSpecies.contains(FInPlay.at(row)));
    NotIdentifiedCb->setChecked(kept.FKind == THairConclusion::ckNotIdentified);
    ReasonEd->setText(kept.FReason);
    // The qualifier value is used as the combo's index here, and typed turns the index back into a
    // qualifier the same way.
    QualifierCb->setCurrentIndex(kept.FQualifier);
    RemarkEd->setPlainText(kept.FRemark);
}

THairConclusion TRecordHairDialog::typed() const
{
    THairConclusion conclusion;
    // A not-identified conclusion has no species and keeps the reason. Otherwise the reason is
    // dropped, and the selected rows decide the kind: two or more give ckOneOf, and zero or one
    // give ckOne.
    if (NotIdentifiedCb->isChecked()) {
        conclusion.FKind = THairConclusion::ckNotIdentified;
        conclusion.FReason = ReasonEd->text();
    } else {
        for (int row = 0; row < SpeciesLb->count(); ++row)
            if (SpeciesLb->item(row)->isSelected())
                conclusion.FSpecies << FInPlay.at(row);
        conclusion.FKind =
            conclusion.FSpecies.size() > 1 ? THairConclusion::ckOneOf : THairConclusion::ckOne;
    }
    conclusion.FQualifier = THairConclusion::TQualifier(QualifierCb->currentIndex());
    conclusion.FExaminer = ExaminerEd->text().trimmed();
    // The time is taken when OK is pressed, in UTC; the report shows it in local time.
    conclusion.FWhen = QDateTime::currentDateTimeUtc();
    conclusion.FRemark = RemarkEd->toPlainText();
    return conclusion;
}

void TRecordHairDialog::accept()
{
    // FConclusion is replaced only after Check passes, so a refused entry leaves the previous one
    // intact. The error is shown and the dialog stays open for correction.
    try {
        THairConclusion conclusion = typed();
        conclusion.Check();
        FConclusion = conclusion;
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
        return;
    }
    QDialog::accept();
}
