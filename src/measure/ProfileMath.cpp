#include "ProfileMath.h"

#include <algorithm>
#include <cmath>

double Median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double PeakVertex(const QVector<double>& values, int index)
{
    if (index <= 0 || index + 1 >= values.size())
        return index;
    const double a = values[index - 1];
    const double b = values[index];
    const double c = values[index + 1];
    const double curvature = a - 2 * b + c;
    if (curvature == 0)
        return index;
    return index + std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
}

QVector<double> GaussianKernel(double sigma)
{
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
            const double* at = values.constData() + i - radius;
            for (int j = 0; j < kernel.size(); ++j)
                sum += kernel[j] * at[j];
        } else {
            for (int j = -radius; j <= radius; ++j)
                sum += kernel[j + radius] * values[std::clamp(i + j, 0, last)];
        }
        result[i] = sum;
    }
    return result;
}
