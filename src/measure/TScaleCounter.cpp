#include "TScaleCounter.h"

#include "ProfileMath.h"
#include "core/EVelloraError.h"

#include <algorithm>
#include <cmath>

namespace {
// Two dips closer than this many samples are one margin broken by noise.
constexpr int cMinGap = 3;
// A margin reaches this share of the way from the usual level to the deepest dip. Margins are
// narrow, so how deep each one reads depends on where it falls between pixels.
constexpr double cDepthShare = 0.3;
} // namespace

TScaleCount TScaleCount::FromMargins(QVector<double> margins, double umPerPixel)
{
    if (margins.size() < 2)
        throw EVelloraError(QStringLiteral("%1 scale margins were found; at least two "
                                           "are needed to measure the spacing")
                                .arg(margins.size()));
    std::sort(margins.begin(), margins.end());
    TScaleCount count;
    count.Margins = margins;
    count.SpanPx = margins.last() - margins.first();
    if (!(count.SpanPx > 0))
        throw EVelloraError(QStringLiteral("The scale margins are all in one place"));
    if (umPerPixel > 0)
        count.PerHundredUm = count.Scales() * 100.0 / (count.SpanPx * umPerPixel);
    return count;
}

QVector<double> TScaleCounter::FindMargins(const QVector<double>& profile, double step,
                                           double smoothing)
{
    if (profile.size() < 3)
        return {};
    QVector<double> values = Convolved(profile, GaussianKernel(std::max(0.5, smoothing)));
    const double usual = Median(values);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // Margins are on the side that strays further from the usual level; they become dips.
    const double sign = *high - usual > usual - *low ? -1.0 : 1.0;
    for (double& v : values)
        v *= sign;
    const double deepest = *std::min_element(values.begin(), values.end());
    const double threshold = sign * usual + cDepthShare * (deepest - sign * usual);

    // Each run below the threshold is one dip; its lowest sample marks the margin.
    QVector<double> margins;
    int previousEnd = -cMinGap;
    double previousDepth = 0;
    for (int i = 0; i < values.size();) {
        if (values[i] >= threshold) {
            ++i;
            continue;
        }
        const int start = i;
        int lowest = i;
        for (; i < values.size() && values[i] < threshold; ++i) {
            if (values[i] < values[lowest])
                lowest = i;
        }
        // A dip cut off by either end of the line is not a whole margin.
        if (lowest == 0 || lowest + 1 == values.size())
            continue;
        const double position = PeakVertex(values, lowest) * step;
        if (!margins.isEmpty() && start - previousEnd < cMinGap) {
            if (values[lowest] < previousDepth) {
                margins.last() = position;
                previousDepth = values[lowest];
            }
        } else {
            margins << position;
            previousDepth = values[lowest];
        }
        previousEnd = i;
    }
    return margins;
}
