/*
 * Builds a calibration from a drawn line and a known length, checking the name, the line, the
 * length and the resulting scale in that order, and puts into words why a scale lies outside the
 * allowed range.
 */
#include "TCalibration.h"

#include "core/EVelloraError.h"

#include <QLineF>
#include <cmath>

namespace {
// Below this the two clicks of a calibration line are taken for one.
constexpr double cMinLinePixels = 2.0;
} // namespace

TCalibration TCalibration::FromLine(const QString& name, QPointF from, QPointF to, double lengthUm)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw EVelloraError(QStringLiteral("The calibration has no name"));
    const double pixels = QLineF(from, to).length();
    // The negated comparison also fails a NaN length, as from NaN click coordinates.
    if (!(pixels >= cMinLinePixels))
        throw EVelloraError(
            QStringLiteral("The line is too short to measure (%1 pixels)")
                .arg(pixels, 0, 'f', 1));
    // Written this way, NaN and infinite lengths fail as well as zero and negative ones.
    if (!(lengthUm > 0) || !std::isfinite(lengthUm))
        throw EVelloraError(
            QStringLiteral("The known length must be more than 0 µm"));
    const TCalibration calibration{trimmed, lengthUm / pixels};
    // A long known length over a short line can still fail here: 100000 µm over 2 pixels is 50000
    // µm per pixel, above cMaxUmPerPixel.
    if (!calibration.IsValid())
        throw EVelloraError(QStringLiteral("A scale of %1 µm per pixel %2")
                                .arg(calibration.UmPerPixel)
                                .arg(ScaleProblem(calibration.UmPerPixel)));
    return calibration;
}

QString TCalibration::ScaleProblem(double umPerPixel)
{
    if (!std::isfinite(umPerPixel))
        return QStringLiteral("is not a finite number");
    // Both ends of the range are inclusive.
    if (umPerPixel >= cMinUmPerPixel && umPerPixel <= cMaxUmPerPixel)
        return QString();
    return QStringLiteral("is outside %1 to %2 µm per pixel")
        .arg(cMinUmPerPixel)
        .arg(cMaxUmPerPixel);
}
