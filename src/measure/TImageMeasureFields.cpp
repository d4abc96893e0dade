/*
 * Keeps a recorded image's calibration name, scale and measurement list as text in three named
 * fields of its TDataSet record. Reading is lenient about the fields themselves: an absent field
 * reads as empty text, which gives an invalid calibration or an empty list. Writing needs every
 * field it touches and raises EVelloraError naming the first one missing. A stored scale is parsed
 * and range-checked through TCalibration::ScaleProblem, so a bad value is refused rather than read
 * as zero.
 */
#include "TImageMeasureFields.h"

#include "core/EVelloraError.h"
#include "platform/TDataSet.h"
#include "platform/TField.h"

#include <QLocale>

namespace {
const QString cNameField = QStringLiteral("CalName");
const QString cScaleField = QStringLiteral("UmPerPixel");
const QString cMeasuresField = QStringLiteral("Measures");

// Writing has no fallback: a missing field means the table never gained it, so the write is
// refused.
TField& writable(TDataSet& record, const QString& name)
{
    TField* field = record.FindField(name);
    if (!field)
        throw EVelloraError(QStringLiteral("TImageMeasureFields: the image table has no field "
                                           "\"%1\"; it was made by an earlier version and could "
                                           "not be upgraded")
                                .arg(name));
    return *field;
}

// An absent field and an empty one read alike, as empty text.
QString text(const TDataSet& record, const QString& name)
{
    const TField* field = record.FindField(name);
    return field ? field->AsString() : QString();
}
} // namespace

TCalibration TImageMeasureFields::ReadCalibration(const TDataSet& record)
{
    const QString stored = text(record, cScaleField).trimmed();
    // An empty or blank scale means no calibration, whatever name the record holds.
    if (stored.isEmpty())
        return TCalibration{};
    bool ok = false;
    const TCalibration calibration{text(record, cNameField), stored.toDouble(&ok)};
    // ScaleProblem gives an empty text for a scale within range; only a parsed number is passed to
    // it.
    const QString problem =
        ok ? TCalibration::ScaleProblem(calibration.UmPerPixel) : QStringLiteral("is not a number");
    if (!problem.isEmpty())
        throw EVelloraError(QStringLiteral("TImageMeasureFields: the image's scale \"%1\" cannot "
                                           "be read: it %2")
                                .arg(stored, problem));
    return calibration;
}

QList<TMeasurement> TImageMeasureFields::ReadMeasurements(const TDataSet& record)
{
    return TMeasurement::ListFromText(text(record, cMeasuresField));
}

void TImageMeasureFields::WriteCalibration(TDataSet& record, const TCalibration& calibration)
{
    // Both fields are found before either is changed, so a table lacking the scale field throws
    // with the name field still untouched.
    TField& name = writable(record, cNameField);
    TField& scale = writable(record, cScaleField);
    if (!calibration.IsValid()) {
        name.Clear();
        scale.Clear();
        return;
    }
    name.SetAsString(calibration.Name);
    // The shortest decimal that reads back as the same number.
    scale.SetAsString(QString::number(calibration.UmPerPixel, 'g', QLocale::FloatingPointShortest));
}

void TImageMeasureFields::WriteMeasurements(TDataSet& record,
                                            const QList<TMeasurement>& measurements)
{
    // An empty list is written as empty text, which ReadMeasurements reads back as an empty list.
    writable(record, cMeasuresField).SetAsString(TMeasurement::ListToText(measurements));
}
