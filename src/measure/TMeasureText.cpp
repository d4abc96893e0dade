#include "TMeasureText.h"

namespace {
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString pixels(double value)
{
    return number(value, 1) + QStringLiteral(" px");
}

QString micrometres(double value)
{
    return number(value, 1) + QStringLiteral(" \u00b5m");
}

// A size in µm with its pixels beside it, or the pixels alone without a calibration.
QString size(double px, double umPerPixel)
{
    if (umPerPixel <= 0)
        return pixels(px);
    return micrometres(px * umPerPixel) + QStringLiteral(" (") + pixels(px) + QLatin1Char(')');
}

QString scales(const TMeasurement& measurement, double umPerPixel)
{
    const int counted = measurement.Edges.size() < 2 ? 0 : int(measurement.Edges.size()) - 1;
    QString text =
        QStringLiteral("%1 over %2").arg(counted).arg(size(measurement.Pixels, umPerPixel));
    if (umPerPixel > 0)
        text += QStringLiteral(": %1 per 100 \u00b5m").arg(number(measurement.Value, 1));
    return text;
}
} // namespace

QString TMeasureText::KindName(TMeasureKind kind)
{
    switch (kind) {
    case mkLength:
        return QStringLiteral("Length");
    case mkHairWidth:
        return QStringLiteral("Hair width");
    case mkMedulla:
        return QStringLiteral("Medulla");
    case mkScales:
        return QStringLiteral("Scales");
    }
    return QString();
}

QString TMeasureText::Line(const TMeasurement& measurement, double umPerPixel)
{
    QString value;
    switch (measurement.Kind) {
    case mkLength:
    case mkHairWidth:
        value = size(measurement.Pixels, umPerPixel);
        break;
    case mkMedulla:
        value = size(measurement.Pixels, umPerPixel) + QStringLiteral(" wide, medullary index ") +
                number(measurement.Value, 2);
        break;
    case mkScales:
        value = scales(measurement, umPerPixel);
        break;
    }
    return KindName(measurement.Kind) + QLatin1Char(' ') + value;
}

QStringList TMeasureText::Lines(const QList<TMeasurement>& measurements, double umPerPixel)
{
    QStringList lines;
    for (const TMeasurement& measurement : measurements)
        lines << Line(measurement, umPerPixel);
    return lines;
}

QString TMeasureText::Calibration(const TCalibration& calibration)
{
    if (!calibration.IsValid())
        return QStringLiteral("No calibration");
    return QStringLiteral("Calibration ") + NameAndScale(calibration);
}

QString TMeasureText::NameAndScale(const TCalibration& calibration)
{
    // The program always names a calibration; an image record written by hand may not.
    const QString scale =
        QStringLiteral("%1 \u00b5m per pixel").arg(QString::number(calibration.UmPerPixel, 'g', 4));
    return calibration.Name.isEmpty() ? scale : calibration.Name + QStringLiteral(": ") + scale;
}
