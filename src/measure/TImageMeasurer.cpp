#include "TImageMeasurer.h"

#include "TAcrossReadings.h"
#include "TEdgeFinder.h"
#include "TScaleCounter.h"
#include "core/EVelloraError.h"

#include <QLineF>
#include <cmath>

namespace {
// The tools read the image over a strip this many pixels to either side of the line: a hair is
// straight over so short a stretch, and the mean of seven parallel profiles has far less noise.
constexpr int cStripHalfWidth = 3;
// How far to either side of the line the edges are found again to tell the hair's slant.
constexpr double cSlantOffset = 15.0;
// A width is read on this many profiles parallel to the line, this many pixels apart along the
// hair: on a noisy picture one profile alone strays by a pixel or more.
constexpr int cProfiles = 25;
constexpr double cProfileSpacing = 2.0;

// Pixels between two samples of the profile along the line.
double sampleStep(QPointF from, QPointF to)
{
    return QLineF(from, to).length() / (TIntensityProfile::SampleCount(from, to) - 1);
}
} // namespace

TImageMeasurer::TImageMeasurer(const QImage& image, double umPerPixel)
    : FProfile(image), FUmPerPixel(umPerPixel > 0 ? umPerPixel : 0)
{
}

TMeasurement TImageMeasurer::Started(TMeasureKind kind, QPointF from, QPointF to) const
{
    TMeasurement measurement;
    measurement.Kind = kind;
    measurement.From = from;
    measurement.To = to;
    return measurement;
}

TMeasurement TImageMeasurer::Length(QPointF from, QPointF to) const
{
    TMeasurement measurement = Started(mkLength, from, to);
    measurement.Pixels = QLineF(from, to).length();
    measurement.Value = measurement.Pixels * FUmPerPixel;
    return measurement;
}

TMeasurement TImageMeasurer::HairWidth(QPointF from, QPointF to) const
{
    return Across(mkHairWidth, from, to);
}

TMeasurement TImageMeasurer::Medulla(QPointF from, QPointF to) const
{
    return Across(mkMedulla, from, to);
}

TMeasurement TImageMeasurer::Across(TMeasureKind kind, QPointF from, QPointF to) const
{
    const std::optional<TEdgePair> hair =
        TEdgeFinder(FProfile.Along(from, to, cStripHalfWidth)).Outer();
    if (!hair)
        throw EVelloraError(QStringLiteral("No hair edges were found "
                                           "along the line; draw it across the hair, from "
                                           "background on one side to background on the other"));
    const double slant = Slant(from, to, *hair);
    const QLineF line(from, to);
    const QPointF unit = line.length() > 0 ? (to - from) / line.length() : QPointF();
    const QPointF side(-unit.y(), unit.x());
    TAcrossReadings readings;
    for (int k = 0; k < cProfiles; ++k) {
        // Each profile is moved along itself as far as the hair's edges move, so that they lie
        // where they lie on the line drawn.
        const double offset = (k - (cProfiles - 1) / 2.0) * cProfileSpacing;
        const QPointF shift = side * offset + unit * (offset * slant);
        readings.Read(TEdgeFinder(FProfile.Along(from + shift, to + shift, cStripHalfWidth)));
    }
    TMeasurement measurement = Started(kind, from, to);
    readings.Measure(measurement, sampleStep(from, to), 1 / std::sqrt(1 + slant * slant),
                     FUmPerPixel);
    return measurement;
}

double TImageMeasurer::Slant(QPointF from, QPointF to, const TEdgePair& hair) const
{
    const QLineF line(from, to);
    if (line.length() <= 0)
        return 0;
    // Moved sideways, a line that crosses the hair aslant meets its edges further along or
    // further back, by the tangent of the slant for each pixel moved. The lines beside are made
    // longer at both ends, so that the edges do not slip off them.
    const QPointF unit = (to - from) / line.length();
    const QPointF side(-unit.y() * cSlantOffset, unit.x() * cSlantOffset);
    const QPointF start = from - unit * cSlantOffset;
    const QPointF end = to + unit * cSlantOffset;
    const double step = sampleStep(start, end);
    auto beside = [&](QPointF offset) {
        return TEdgeFinder(FProfile.Along(start + offset, end + offset, cStripHalfWidth)).Outer();
    };
    const std::optional<TEdgePair> left = beside(side);
    const std::optional<TEdgePair> right = beside(-side);
    const double width = hair.Width() * sampleStep(from, to);
    // Where the hair ends or bends beside the line, the width is taken along the line.
    if (!left || !right || std::abs(left->Width() * step - width) > cSlantOffset ||
        std::abs(right->Width() * step - width) > cSlantOffset)
        return 0;
    const double shift = (left->First - right->First + left->Second - right->Second) / 2 * step;
    return shift / (2 * cSlantOffset);
}

TMeasurement TImageMeasurer::Scales(QPointF from, QPointF to) const
{
    const QVector<double> margins =
        TScaleCounter::FindMargins(FProfile.Along(from, to, cStripHalfWidth), sampleStep(from, to));
    return Counted(Started(mkScales, from, to), margins);
}

TMeasurement TImageMeasurer::MarkedScales(QPointF from, QPointF to,
                                          const QList<QPointF>& marks) const
{
    const QLineF line(from, to);
    if (line.length() <= 0)
        throw EVelloraError(QStringLiteral("The line has no length"));
    const QPointF unit = (to - from) / line.length();
    QVector<double> margins;
    for (const QPointF& mark : marks)
        margins << QPointF::dotProduct(mark - from, unit);
    return Counted(Started(mkScales, from, to), margins);
}

TMeasurement TImageMeasurer::Counted(TMeasurement measurement, const QVector<double>& margins) const
{
    const TScaleCount count = TScaleCount::FromMargins(margins, FUmPerPixel);
    measurement.Edges = count.Margins;
    measurement.Pixels = count.SpanPx;
    measurement.Value = count.PerHundredUm;
    return measurement;
}
