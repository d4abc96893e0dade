#pragma once

#include <QVector>

// The scale margins along a line drawn along a hair, and how many scales that makes per 100 µm.
// Positions are in pixels from the line's start.
struct TScaleCount
{
    QVector<double> Margins; // in order along the line
    double SpanPx = 0;       // from the first margin to the last
    double PerHundredUm = 0; // 0 without a calibration

    int Scales() const { return Margins.size() < 2 ? 0 : int(Margins.size()) - 1; }

    // Raises EVelloraError when fewer than two distinct margins are given.
    static TScaleCount FromMargins(QVector<double> margins, double umPerPixel);
};

// Finds the scale margins in the brightness profile along a hair: the narrow dips (or peaks,
// when the margins show lighter than the scales) that reach three tenths of the way from the
// profile's usual level to its extreme.
class TScaleCounter
{
public:
    // step: pixels between two samples of the profile.
    static QVector<double> FindMargins(const QVector<double>& profile, double step,
                                       double smoothing = 1.0);
};
