/*
 * Implements the profile helpers: a selection-based median, three-point parabolic peak refinement,
 * a normalised Gaussian kernel with edge-clamped convolution, the mean with the sample standard
 * deviation, and an outlier test built on the median distance from the median. WithTheBulk calls
 * Median twice, once on the values and once on their distances from that median.
 */
#include "ProfileMath.h"

#include <algorithm>
#include <cmath>

// The values are taken by value because nth_element reorders them.
double Median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    // For 4 values, middle is index 2, the upper middle once partly sorted; for example {4,1,3,2}
    // gives 3.
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double PeakVertex(const QVector<double>& values, int index)
{
    // Refinement needs a neighbour on each side, so at index 0 or the last sample the index is
    // returned as it is.
    if (index <= 0 || index + 1 >= values.size())
        return index;
    const double a = values[index - 1];
    const double b = values[index];
    const double c = values[index + 1];
    const double curvature = a - 2 * b + c;
    if (curvature == 0)
        return index;
    // This is the vertex offset of the parabola through (-1,a), (0,b) and (1,c). Example: a=1,
    // b=3, c=2 gives a curvature of -3 and an offset of 0.5*(1-2)/-3 = 0.167. The clamp holds the
    // offset within half a sample when b is not the extreme of the three.
    return index + std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
}

QVector<double> GaussianKernel(double sigma)
{
    // The radius is three sigmas rounded up: sigma 1.5 gives radius 5 and 11 weights.
    const int radius = int(std::ceil(3 * sigma));
    QVector<double> weights(2 * radius + 1);
    double sum = 0;
    for (int j = -radius; j <= radius; ++j)
        sum += weights[j + radius] = std::exp(-j * j / (2 * sigma * sigma));
    for (double& w : weights)
        w /= sum;
    return weights;
}

QVector<double> Convolved(const QVector<double>& values, const QVector<double>& kernel)
{
    const int radius = int(kernel.size() / 2);
    const int last = int(values.size()) - 1;
    QVector<double> result(values.size());
    for (int i = 0; i <= last; ++i) {
        double sum = 0;
        // Inside the profile the clamp costs a branch per sample, so it is kept to the ends.
        if (i >= radius && i + radius <= last) {
            // The first sample under the kernel; this is in range because i - radius >= 0 and i +
            // radius <= last.
            const double* at = values.constData() + i - radius;
            for (int j = 0; j < kernel.size(); ++j)
                sum += kernel[j] * at[j];
        } else {
            // Near either end, indices past the profile clamp to 0 or last; with radius 2 at i =
            // 0, for example, values[0] is read three times. Empty values leave last at -1, and
            // the result is empty.
            for (int j = -radius; j <= radius; ++j)
                sum += kernel[j + radius] * values[std::clamp(i + j, 0, last)];
        }
        result[i] = sum;
    }
    return result;
}

TReadings Summarised(const QVector<double>& values)
{
    TReadings readings;
    // Count is set before the empty check, so no values give Count 0, Mean 0 and Deviation 0.
    readings.Count = int(values.size());
    if (values.isEmpty())
        return readings;
    for (double value : values)
        readings.Mean += value;
    readings.Mean /= readings.Count;
    // A single value has a mean but no spread, so Deviation stays 0.
    if (readings.Count < 2)
        return readings;
    double squares = 0;
    for (double value : values)
        squares += (value - readings.Mean) * (value - readings.Mean);
    // This is the sample deviation, dividing by Count - 1: readings 1, 2, 3 give mean 2, squares 2
    // and deviation 1.
    readings.Deviation = std::sqrt(squares / (readings.Count - 1));
    return readings;
}

QVector<bool> WithTheBulk(const QVector<double>& values, double tolerance)
{
    // The median distance from the median is 0.6745 deviations of normal readings; three
    // deviations, or the tolerance when the readings agree closely, count as the bulk.
    constexpr double cMedianDistanceToDeviation = 1.4826;
    constexpr double cDeviations = 3.0;
    const double middle = Median(values);
    QVector<double> distances(values.size());
    std::transform(values.begin(), values.end(), distances.begin(),
                   [middle](double value) { return std::abs(value - middle); });
    // Example: for values 10, 11, 12, 30 the median is 12 and the distances are 2, 1, 0, 18, whose
    // median is 2. The reach is then 3 * 1.4826 * 2 = 8.9, so 30 is left out. When all values are
    // equal, the median distance is 0 and the tolerance alone sets the reach.
    const double reach =
        std::max(tolerance, cDeviations * cMedianDistanceToDeviation * Median(distances));
    QVector<bool> kept(values.size());
    std::transform(distances.begin(), distances.end(), kept.begin(),
                   [reach](double distance) { return distance <= reach; });
    return kept;
}
