/*
 * Collects the hair and medulla edges that Read finds on each profile, and Measure turns them into
 * one TMeasurement. Profiles whose width, or whose medulla index, strays from the bulk are dropped
 * through WithTheBulk, and the rest are averaged. Widths in samples become pixels by multiplying
 * by step and square, then micrometres by umPerPixel. The medulla's value is the ratio of medulla
 * width to hair width, so no scale applies to it.
 */
#include "TAcrossReadings.h"

#include "ProfileMath.h"
#include "core/EVelloraError.h"

namespace {
// Readings this close to the middle one always count with the bulk: the widths in samples and
// the medullary index.
constexpr double cWidthTolerance = 1.0;
constexpr double cIndexTolerance = 0.02;

// The profiles whose reading lies with the bulk of them.
template <typename TProfiles, typename TValue>
TProfiles agreeing(const TProfiles& profiles, TValue value, double tolerance)
{
    // value is any callable that takes a profile and gives a number; kept holds one flag per
    // profile, in the same order.
    QVector<double> values;
    for (const auto& profile : profiles)
        values << value(profile);
    const QVector<bool> kept = WithTheBulk(values, tolerance);
    TProfiles result;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        if (kept[i])
            result << profiles[i];
    }
    return result;
}

template <typename TProfiles, typename TValue>
TReadings summarised(const TProfiles& profiles, TValue value)
{
    QVector<double> values;
    for (const auto& profile : profiles)
        values << value(profile);
    return Summarised(values);
}
} // namespace

void TAcrossReadings::Read(const TEdgeFinder& finder)
{
    const std::optional<TEdgePair> hair = finder.Outer();
    // Without both outer edges nothing is stored, so such a profile counts neither in Profiles nor
    // in the shares tested by WithMedulla.
    if (!hair)
        return;
    // The inner pair and both flags are all judged against this hair's edges; Medulla stays empty
    // when Inner gives no pair.
    FProfiles << TProfile{*hair, finder.Inner(*hair), finder.LoneInnerEdge(*hair),
                          finder.WidenedInward(*hair)};
}

void TAcrossReadings::Measure(TMeasurement& measurement, double step, double square,
                              double umPerPixel) const
{
    if (measurement.Kind == mkMedulla)
        MeasureMedulla(measurement, step, square);
    else
        MeasureWidth(measurement, step, square, umPerPixel);
}

void TAcrossReadings::MeasureWidth(TMeasurement& measurement, double step, double square,
                                   double umPerPixel) const
{
    // Outliers are judged on the width in samples, with a tolerance of one sample, before step and
    // square scale it.
    const QVector<TProfile> kept = agreeing(
        FProfiles, [](const TProfile& p) { return p.Hair.Width(); }, cWidthTolerance);
    const TReadings width =
        summarised(kept, [&](const TProfile& p) { return p.Hair.Width() * step * square; });
    // Each edge position is the mean over the kept profiles, turned from samples into pixels along
    // the line by step; square is not applied to positions.
    auto at = [&](auto edge) { return summarised(kept, edge).Mean * step; };
    measurement.Edges = {at([](const TProfile& p) { return p.Hair.First; }),
                         at([](const TProfile& p) { return p.Hair.Second; })};
    measurement.Pixels = width.Mean;
    measurement.PixelSpread = width.Deviation;
    // The mean and spread scale linearly, so umPerPixel multiplies both.
    measurement.Value = width.Mean * umPerPixel;
    measurement.ValueSpread = width.Deviation * umPerPixel;
    // This counts only the profiles kept, not all those read.
    measurement.Profiles = width.Count;
}

QVector<TAcrossReadings::TProfile> TAcrossReadings::WithMedulla() const
{
    QVector<TProfile> found;
    int merged = 0;
    for (const TProfile& profile : FProfiles) {
        if (profile.Medulla)
            found << profile;
        else
            merged += profile.LoneInnerEdge || profile.WidenedInward;
    }
    // Half the profiles at least must show it: a few may catch noise for an edge.
    if (2 * found.size() >= FProfiles.size())
        return found;
    // Example: with 10 profiles, 3 showing a medulla and 3 merged, the first test fails (6 < 10)
    // but 2 * 6 = 12 >= 10, so the error blames the sides. With only 1 merged, 8 < 10 and the
    // second message is raised.
    if (2 * (found.size() + merged) >= FProfiles.size())
        throw EVelloraError(QStringLiteral("The medulla lies too close "
                                           "to the hair's edge to be measured along this line; "
                                           "try where the cortex beside it is wider"));
    throw EVelloraError(QStringLiteral("No medulla was found inside the "
                                       "hair along the line"));
}

void TAcrossReadings::MeasureMedulla(TMeasurement& measurement, double step, double square) const
{
    // This is only applied to profiles from WithMedulla, so Medulla is always set here. Both
    // widths are in samples, so step and square cancel.
    auto index = [](const TProfile& p) { return p.Medulla->Width() / p.Hair.Width(); };
    // Outliers are those more than 0.02 of index from the bulk, once the median-based reach is
    // smaller than that.
    const QVector<TProfile> kept = agreeing(WithMedulla(), index, cIndexTolerance);
    const TReadings ratio = summarised(kept, index);
    const TReadings width =
        summarised(kept, [&](const TProfile& p) { return p.Medulla->Width() * step * square; });
    auto at = [&](auto edge) { return summarised(kept, edge).Mean * step; };
    // Four edges: the hair's two sides first, then the medulla's.
    measurement.Edges = {at([](const TProfile& p) { return p.Hair.First; }),
                         at([](const TProfile& p) { return p.Hair.Second; }),
                         at([](const TProfile& p) { return p.Medulla->First; }),
                         at([](const TProfile& p) { return p.Medulla->Second; })};
    measurement.Pixels = width.Mean;
    measurement.PixelSpread = width.Deviation;
    // Value is the index itself, a ratio, so umPerPixel is not used.
    measurement.Value = ratio.Mean;
    measurement.ValueSpread = ratio.Deviation;
    measurement.Profiles = ratio.Count;
}
