#include "TEdgeFinder.h"

#include "ProfileMath.h"

#include <algorithm>
#include <cmath>

namespace {
// An outer edge is at least this share of the steepest slope, so the hair's sides are told from
// weaker structure outside it (dust, an uneven background).
constexpr double cOuterShare = 0.25;
// A peak of the slope counts at all from this share of the steepest one...
constexpr double cPeakShare = 0.08;
// ... and only when it stands this many times above the slope's noise.
constexpr double cNoiseFactor = 4.0;
// A quarter of the magnitudes of normal noise lie below this share of its deviation.
constexpr double cQuarterOfNormal = 0.3186;
// How far, in smoothing widths, an inner edge must lie from the outer ones.
constexpr double cInnerMargin = 3.0;
// An outer edge this many times wider inward than outward has merged with an inner one; a lone
// blurred edge is as wide on both sides.
constexpr double cWidenedRatio = 1.3;

// Weights that give the slope of the profile smoothed by a Gaussian of width sigma: a straight
// ramp of slope 1 gives 1.
QVector<double> slopeKernel(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    QVector<double> weights(2 * radius + 1);
    double norm = 0;
    for (int j = -radius; j <= radius; ++j) {
        const double w = j * std::exp(-j * j / (2 * sigma * sigma));
        weights[j + radius] = w;
        norm += j * w;
    }
    for (double& w : weights)
        w /= norm;
    return weights;
}
} // namespace

TEdgeFinder::TEdgeFinder(const QVector<double>& profile, double smoothing)
    : FSmoothing(std::max(0.5, smoothing))
{
    FSlope = Convolved(profile, slopeKernel(FSmoothing));
    FindPeaks();
}

void TEdgeFinder::FindPeaks()
{
    QVector<double> magnitudes(FSlope.size());
    std::transform(FSlope.begin(), FSlope.end(), magnitudes.begin(),
                   [](double s) { return std::abs(s); });
    FStrongest = magnitudes.isEmpty() ? 0 : *std::max_element(magnitudes.begin(), magnitudes.end());
    // The noise is judged from the flattest quarter of the slope: a short line across a wide
    // hair is steep over much of its length, which would lift even the median.
    QVector<double> ranked = magnitudes;
    const auto quarter = ranked.begin() + ranked.size() / 4;
    if (!ranked.isEmpty())
        std::nth_element(ranked.begin(), quarter, ranked.end());
    const double noise = ranked.isEmpty() ? 0 : *quarter / cQuarterOfNormal;
    const double floor = std::max(cPeakShare * FStrongest, cNoiseFactor * noise);
    for (int i = 1; i + 1 < FSlope.size(); ++i) {
        const double s = FSlope[i];
        const bool peak = s > 0 ? s > FSlope[i - 1] && s >= FSlope[i + 1]
                                : s < FSlope[i - 1] && s <= FSlope[i + 1];
        if (peak && std::abs(s) >= floor && std::abs(s) > 0)
            FPeaks << TPeak{i, PeakVertex(FSlope, i), s};
    }
}

std::optional<TEdgePair> TEdgeFinder::Outer() const
{
    QVector<TPeak> strong;
    for (const TPeak& peak : FPeaks) {
        if (std::abs(peak.Strength) >= cOuterShare * FStrongest)
            strong << peak;
    }
    if (strong.size() < 2)
        return std::nullopt;
    const TPeak& first = strong.front();
    for (auto it = strong.rbegin(); it != strong.rend(); ++it) {
        if ((it->Strength > 0) != (first.Strength > 0))
            return it->Index > first.Index ? std::optional(TEdgePair{first.Position, it->Position})
                                           : std::nullopt;
    }
    return std::nullopt;
}

std::pair<const TEdgeFinder::TPeak*, const TEdgeFinder::TPeak*>
TEdgeFinder::InnerPeaks(const TEdgePair& outer) const
{
    const double margin = cInnerMargin * FSmoothing;
    const TPeak* rise = nullptr;
    const TPeak* fall = nullptr;
    for (const TPeak& peak : FPeaks) {
        if (peak.Position <= outer.First + margin || peak.Position >= outer.Second - margin)
            continue;
        const TPeak*& best = peak.Strength > 0 ? rise : fall;
        if (!best || std::abs(peak.Strength) > std::abs(best->Strength))
            best = &peak;
    }
    return {rise, fall};
}

std::optional<TEdgePair> TEdgeFinder::Inner(const TEdgePair& outer) const
{
    const auto [rise, fall] = InnerPeaks(outer);
    if (!rise || !fall)
        return std::nullopt;
    return TEdgePair{std::min(rise->Position, fall->Position),
                     std::max(rise->Position, fall->Position)};
}

bool TEdgeFinder::LoneInnerEdge(const TEdgePair& outer) const
{
    const auto [rise, fall] = InnerPeaks(outer);
    const TPeak* lone = rise ? rise : fall;
    return bool(rise) != bool(fall) && std::abs(lone->Strength) >= cOuterShare * FStrongest;
}

double TEdgeFinder::HalfWidth(int index, int direction) const
{
    const double half = FSlope[index] / 2;
    for (int i = index + direction; i >= 0 && i < FSlope.size(); i += direction) {
        if (std::abs(FSlope[i]) <= std::abs(half) || (FSlope[i] > 0) != (half > 0)) {
            const double before = FSlope[i - direction];
            return std::abs(i - index) - (half - FSlope[i]) / (before - FSlope[i]);
        }
    }
    return FSlope.size();
}

bool TEdgeFinder::WidenedInward(const TEdgePair& outer) const
{
    auto widened = [this](double position, int inward) {
        const int index = int(std::lround(position));
        if (index <= 0 || index + 1 >= FSlope.size())
            return false;
        return HalfWidth(index, inward) >= cWidenedRatio * HalfWidth(index, -inward);
    };
    return widened(outer.First, 1) || widened(outer.Second, -1);
}
