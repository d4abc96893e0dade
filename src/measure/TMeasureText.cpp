#include "TMeasureText.h"

#include <algorithm>
#include <cmath>

namespace {
// The finest places a size (µm or pixels) and the medullary index are given to.
constexpr int cSizeDecimals = 1;
constexpr int cIndexDecimals = 2;

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A mean and its spread to the place of the spread's first digit, no finer than `finest`; a
// spread that rounds to nothing there is given as one unit of that place. A single reading is
// given to `finest` places alone.
QString reading(double mean, double spread, int profiles, int finest)
{
    if (profiles < 2)
        return number(mean, finest);
    int decimals = finest;
    if (spread > 0) {
        int place = int(std::floor(std::log10(spread)));
        // 0.96 rounds to 1, whose first digit is a place further up.
        if (std::round(spread / std::pow(10, place)) >= 10)
            ++place;
        decimals = std::clamp(-place, 0, finest);
    }
    const double unit = std::pow(10, -decimals);
    const double shown = std::max(unit, std::round(spread / unit) * unit);
    return number(mean, decimals) + QStringLiteral(" \u00b1 ") + number(shown, decimals);
}

QString pixels(double value, double spread = 0, int profiles = 1)
{
    return reading(value, spread, profiles, cSizeDecimals) + QStringLiteral(" px");
}

QString micrometres(double value, double spread = 0, int profiles = 1)
{
    return reading(value, spread, profiles, cSizeDecimals) + QStringLiteral(" \u00b5m");
}

// A size in µm with its pixels beside it, or the pixels alone without a calibration; the mean
// of several profiles with their spread.
QString size(double px, double umPerPixel, double spread = 0, int profiles = 1)
{
    if (umPerPixel <= 0)
        return pixels(px, spread, profiles);
    return micrometres(px * umPerPixel, spread * umPerPixel, profiles) + QStringLiteral(" (") +
           pixels(px, spread, profiles) + QLatin1Char(')');
}

QString measuredSize(const TMeasurement& measurement, double umPerPixel)
{
    return size(measurement.Pixels, umPerPixel, measurement.PixelSpread, measurement.Profiles);
}

QString profileCount(const TMeasurement& measurement)
{
    return measurement.Profiles < 2 ? QString()
                                    : QStringLiteral(", %1 profiles").arg(measurement.Profiles);
}

QString scales(const TMeasurement& measurement, double umPerPixel)
{
    const int counted = measurement.Edges.size() < 2 ? 0 : int(measurement.Edges.size()) - 1;
    QString text =
        QStringLiteral("%1 over %2").arg(counted).arg(size(measurement.Pixels, umPerPixel));
    if (umPerPixel > 0)
        text +=
            QStringLiteral(": %1 per 100 \u00b5m").arg(number(measurement.Value, cSizeDecimals));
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
        value = size(measurement.Pixels, umPerPixel);
        break;
    case mkHairWidth:
        value = measuredSize(measurement, umPerPixel) + profileCount(measurement);
        break;
    case mkMedulla:
        value = measuredSize(measurement, umPerPixel) + QStringLiteral(" wide, medullary index ") +
                reading(measurement.Value, measurement.ValueSpread, measurement.Profiles,
                        cIndexDecimals) +
                profileCount(measurement);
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

QString TMeasureText::CalibrationValue(const TCalibration& calibration)
{
    return calibration.IsValid() ? NameAndScale(calibration) : QStringLiteral("None");
}

QString TMeasureText::NameAndScale(const TCalibration& calibration)
{
    // The program always names a calibration; an image record written by hand may not.
    const QString scale =
        QStringLiteral("%1 \u00b5m per pixel").arg(QString::number(calibration.UmPerPixel, 'g', 4));
    return calibration.Name.isEmpty() ? scale : calibration.Name + QStringLiteral(": ") + scale;
}
