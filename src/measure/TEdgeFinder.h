#pragma once

#include <QVector>
#include <optional>

// Two edges found along a profile, in samples from its start (fractions included), First < Second.
struct TEdgePair
{
    double First = 0;
    double Second = 0;

    double Width() const { return Second - First; }
};

// Finds the edges of a band (a hair seen across, or the medulla inside it) in a brightness
// profile: the points of steepest change of the profile smoothed by a Gaussian, refined to a
// fraction of a sample by a parabola through the slope's peak and its two neighbours.
class TEdgeFinder
{
public:
    explicit TEdgeFinder(const QVector<double>& profile, double smoothing = 1.0);

    // The outermost strong edges of opposite direction: the hair's two sides, whatever lies
    // inside it and whether it is darker or lighter than the background.
    std::optional<TEdgePair> Outer() const;
    // The strongest rise and the strongest fall well inside the outer pair: the medulla.
    std::optional<TEdgePair> Inner(const TEdgePair& outer) const;
    // An edge as strong as a side's well inside the outer pair, without a partner of the other
    // direction: a medulla whose other side runs into the hair's.
    bool LoneInnerEdge(const TEdgePair& outer) const;
    // Whether the slope of either outer edge reaches well further inward than outward at half
    // its height: a medulla's side that runs into the hair's, changing the same way, merges
    // with it into one lopsided edge.
    bool WidenedInward(const TEdgePair& outer) const;

    const QVector<double>& Slope() const { return FSlope; }

private:
    struct TPeak
    {
        int Index;
        double Position;
        double Strength; // signed slope
    };

    void FindPeaks();
    // Samples from the slope's peak at index to where it falls to half the peak, stepping by
    // direction (+1 or -1), a fraction included.
    double HalfWidth(int index, int direction) const;
    // The strongest rise and the strongest fall well inside the outer pair, either null.
    std::pair<const TPeak*, const TPeak*> InnerPeaks(const TEdgePair& outer) const;

    double FSmoothing;
    QVector<double> FSlope;
    QVector<TPeak> FPeaks; // slope peaks above the noise, in order along the profile
    double FStrongest = 0;
};
