#pragma once

#include <QVector>

// Small numeric helpers shared by the tools that read brightness profiles.

// The middle value (the upper of the two middle ones for an even count); 0 for no values.
double Median(QVector<double> values);
// Where a parabola through the sample at index and its two neighbours peaks, kept within half
// a sample of index; index itself at either end or when the three lie on a line.
double PeakVertex(const QVector<double>& values, int index);
// A Gaussian of width sigma sampled out to three widths, summing to 1.
QVector<double> GaussianKernel(double sigma);
// The values convolved with an odd-sized kernel centred on each sample; past either end the
// end value is repeated.
QVector<double> Convolved(const QVector<double>& values, const QVector<double>& kernel);

// The mean of readings, how far they stray from it (their standard deviation) and how many
// there are.
struct TReadings
{
    double Mean = 0;
    double Deviation = 0;
    int Count = 0;
};
TReadings Summarised(const QVector<double>& values);
// Whether each value lies with the bulk: within a few deviations of the median, the deviation
// judged from the median distance to it, so that a few wild values do not widen it.
QVector<bool> WithTheBulk(const QVector<double>& values, double tolerance);
