#pragma once

#include <QImage>
#include <QPointF>
#include <QVector>

// The brightness of an image read along a line: one sample per pixel of length, each
// interpolated between the four nearest pixel centres. Colour images are read as their grey.
class TIntensityProfile
{
public:
    explicit TIntensityProfile(const QImage& image);

    // How many samples a line gets: one more than its length rounded, at least two.
    static int SampleCount(QPointF from, QPointF to);
    // Samples from `from` to `to`, both included, evenly spaced (SampleCount of them), each the
    // mean over a strip across the line reaching halfWidth pixels to either side (at one-pixel
    // spacing); a point off the image takes the value of the nearest edge pixel.
    QVector<double> Along(QPointF from, QPointF to, int halfWidth = 0) const;

private:
    double At(double x, double y) const;

    QImage FGrey;
    const uchar* FBits = nullptr;
    qsizetype FBytesPerLine = 0;
};
