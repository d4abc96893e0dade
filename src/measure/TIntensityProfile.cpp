/*
 * Reads image brightness along a line for the measuring tools. The image is converted once to
 * 8-bit grey, and its bits and row stride are kept beside it. Along steps evenly from one end to
 * the other and averages parallel strips offset across the line. At gives a bilinear value between
 * pixel centres, clamped to the image.
 */
#include "TIntensityProfile.h"

#include "core/EVelloraError.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

TIntensityProfile::TIntensityProfile(const QImage& image)
    : FGrey(image.convertToFormat(QImage::Format_Grayscale8))
{
    // Converting a null image gives a null one, so an empty image is refused here, before any
    // pointer into its bits is taken.
    if (FGrey.isNull())
        throw EVelloraError(QStringLiteral("TIntensityProfile: the image is empty"));
    FBits = FGrey.constBits();
    FBytesPerLine = FGrey.bytesPerLine();
}

int TIntensityProfile::SampleCount(QPointF from, QPointF to)
{
    return std::max(2, int(std::lround(QLineF(from, to).length())) + 1);
}

QVector<double> TIntensityProfile::Along(QPointF from, QPointF to, int halfWidth) const
{
    const int count = SampleCount(from, to);
    const QPointF step = (to - from) / (count - 1);
    const double length = QLineF(from, to).length();
    // The step turned a quarter turn and scaled back to one pixel: its length is length / (count -
    // 1). A line of no length gets no offset, so every strip reads the same points.
    const QPointF across =
        length > 0 ? QPointF(-step.y(), step.x()) * ((count - 1) / length) : QPointF();
    QVector<double> samples(count, 0.0);
    for (int k = -halfWidth; k <= halfWidth; ++k) {
        const QPointF start = from + across * k;
        for (int i = 0; i < count; ++i) {
            const QPointF point = start + step * i;
            samples[i] += At(point.x(), point.y());
        }
    }
    // With halfWidth 3 this divides the sums of 7 strips.
    const double strips = 2 * halfWidth + 1;
    for (double& sample : samples)
        sample /= strips;
    return samples;
}

double TIntensityProfile::At(double x, double y) const
{
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1); its value belongs to its centre.
    const double u = std::clamp(x - 0.5, 0.0, double(FGrey.width() - 1));
    const double v = std::clamp(y - 0.5, 0.0, double(FGrey.height() - 1));
    // Capping i at width - 2 keeps i1 = i + 1 inside the row; at the last centre u = width - 1
    // gives i = width - 2 and fu = 1. On an image one pixel wide, i and i1 are both 0.
    const int i = std::min(int(u), std::max(0, FGrey.width() - 2));
    const int j = std::min(int(v), std::max(0, FGrey.height() - 2));
    const int i1 = std::min(i + 1, FGrey.width() - 1);
    const int j1 = std::min(j + 1, FGrey.height() - 1);
    const double fu = u - i;
    const double fv = v - j;
    // Rows are found from the first one: a scan line asked of the image costs a call each.
    const uchar* row0 = FBits + qsizetype(j) * FBytesPerLine;
    const uchar* row1 = FBits + qsizetype(j1) * FBytesPerLine;
    const double top = row0[i] + (row0[i1] - row0[i]) * fu;
    const double bottom = row1[i] + (row1[i1] - row1[i]) * fu;
    return top + (bottom - top) * fv;
}
