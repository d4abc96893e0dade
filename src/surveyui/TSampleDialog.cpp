/*
 * Edits one sample's details in a form. The constructor fills each field from the given sample. On
 * OK, accept uses typed to copy the fields over a copy of FSample, so the id and any data not on
 * the form carry through. That sample is checked before it replaces FSample and closes the dialog;
 * a failure is shown and the dialog stays open.
 */
#include "TSampleDialog.h"

#include "TDialogButtons.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
// Returns the widget it names, so a widget can be created and named inside the member initialiser
// list.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QString coordinateText(const std::optional<double>& value)
{
    // Ten significant digits keep a typed coordinate such as -37.8136 as it was entered; an
    // unknown one shows as empty.
    return value ? QString::number(*value, 'g', 10) : QString();
}

std::optional<double> coordinate(const QLineEdit* edit, const QString& what)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const double value = text.toDouble(&number);
    if (!number)
        throw EVelloraError(QObject::tr("The %1 \"%2\" is not a number of decimal degrees, such "
                                        "as -37.81.")
                                .arg(what, text));
    return value;
}
} // namespace

TSampleDialog::TSampleDialog(const TSurveySample& sample, QWidget* parent)
    : QDialog(parent), FSample(sample), LabelEd(named(new QLineEdit(sample.FLabel), "LabelEd")),
      KindCb(named(new QComboBox, "KindCb")), CollectedEd(named(new QDateEdit, "CollectedEd")),
      PlaceEd(named(new QLineEdit(sample.FPlaceName), "PlaceEd")),
      LatitudeEd(named(new QLineEdit(coordinateText(sample.FLatitude)), "LatitudeEd")),
      LongitudeEd(named(new QLineEdit(coordinateText(sample.FLongitude)), "LongitudeEd")),
      CollectorEd(named(new QLineEdit(sample.FCollector), "CollectorEd")),
      PlannedSp(named(new QSpinBox, "PlannedSp")),
      NotesEd(named(new QPlainTextEdit(sample.FNotes), "NotesEd"))
{
    // A sample with a nonzero id is being edited; id 0 means a new one.
    setWindowTitle(sample.FId ? tr("Edit sample") : tr("Add sample"));
    KindCb->setEditable(true);
    KindCb->addItems({tr("scat"), tr("hair tube"), tr("pellet"), tr("case item")});
    // The kind list can be edited, so any kind may be typed. A new sample starts as "scat".
    KindCb->setCurrentText(sample.FKind.isEmpty() ? tr("scat") : sample.FKind);
    CollectedEd->setCalendarPopup(true);
    CollectedEd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // A sample without a valid date starts at today, and typed always takes the editor's date, so
    // a sample saved here always has one.
    CollectedEd->setDate(sample.FCollected.isValid() ? sample.FCollected : QDate::currentDate());
    LatitudeEd->setPlaceholderText(tr("e.g. -37.81; empty when not known"));
    LongitudeEd->setPlaceholderText(tr("e.g. 144.96"));
    // A planned count of 0 shows "as recorded" rather than a number.
    PlannedSp->setRange(0, 1000);
    PlannedSp->setValue(sample.FPlannedHairs);
    PlannedSp->setSpecialValueText(tr("as recorded"));
    NotesEd->setTabChangesFocus(true);

    auto* form = new QFormLayout(this);
    form->addRow(tr("&Label:"), LabelEd);
    form->addRow(tr("&Kind:"), KindCb);
    form->addRow(tr("&Collected on:"), CollectedEd);
    form->addRow(tr("&Place:"), PlaceEd);
    form->addRow(tr("La&titude:"), LatitudeEd);
    form->addRow(tr("Lon&gitude:"), LongitudeEd);
    form->addRow(tr("Collecte&d by:"), CollectorEd);
    form->addRow(tr("&Hairs to examine:"), PlannedSp);
    form->addRow(tr("&Notes:"), NotesEd);
    form->addRow(OkCancelButtons(this));
}

TSurveySample TSampleDialog::typed() const
{
    // Starting from FSample keeps the id and any data the form does not show.
    TSurveySample sample = FSample;
    sample.FLabel = LabelEd->text();
    sample.FKind = KindCb->currentText();
    sample.FCollected = CollectedEd->date();
    sample.FPlaceName = PlaceEd->text();
    sample.FLatitude = coordinate(LatitudeEd, tr("latitude"));
    sample.FLongitude = coordinate(LongitudeEd, tr("longitude"));
    sample.FCollector = CollectorEd->text();
    sample.FPlannedHairs = PlannedSp->value();
    sample.FNotes = NotesEd->toPlainText();
    return sample;
}

void TSampleDialog::accept()
{
    // The typed sample replaces FSample only after Check passes; a bad coordinate or failed check
    // shows its message and the dialog stays open.
    try {
        const TSurveySample sample = typed();
        sample.Check();
        FSample = sample;
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
        return;
    }
    QDialog::accept();
}
