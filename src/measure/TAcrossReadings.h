#pragma once

#include "TEdgeFinder.h"
#include "TMeasurement.h"

#include <QVector>
#include <optional>

// The edges of a hair, and of a medulla inside them, read on several profiles across one
// stretch of it, made into one measurement: the mean of the profiles that agree, with their
// spread and their number. Positions along a profile are in samples.
class TAcrossReadings
{
public:
    // The edges found on one profile; a profile without the hair's two sides is passed over.
    void Read(const TEdgeFinder& finder);

    // Fills in the edges, size and value of the measurement, which names its kind and line, from
    // at least one profile read: samples are `step` pixels apart along the line, and `square` times
    // a width along it is the hair's own. A medulla found on too few profiles raises EVelloraError
    // saying whether it runs into the hair's sides or is not there.
    void Measure(TMeasurement& measurement, double step, double square, double umPerPixel) const;

private:
    struct TProfile
    {
        TEdgePair Hair;
        std::optional<TEdgePair> Medulla;
        bool LoneInnerEdge = false;
        bool WidenedInward = false;
    };

    void MeasureWidth(TMeasurement& measurement, double step, double square,
                      double umPerPixel) const;
    void MeasureMedulla(TMeasurement& measurement, double step, double square) const;
    // The profiles that showed a medulla, or why there are too few.
    QVector<TProfile> WithMedulla() const;

    QVector<TProfile> FProfiles;
};
