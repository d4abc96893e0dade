/*
 * Draws the test hair pixel by pixel. Each pixel centre is projected onto the hair's axis and
 * normal, and Brightness builds its grey level from blurred bands: the hair across its width, the
 * medulla within it, and optional dark scale margins repeating along the axis. Noise is then added
 * and the value clamped to a byte.
 */
#include "SyntheticHair.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The share of a blurred band [-width / 2, width / 2] seen at distance d from its middle.
double band(double d, double width, double blur)
{
    // The erf difference is a box convolved with a Gaussian of deviation blur. It gives 1 deep
    // inside the band, 0 far outside, and 0.5 on an edge.
    const double s = std::sqrt(2.0) * blur;
    return 0.5 * (std::erf((d + width / 2) / s) - std::erf((d - width / 2) / s));
}
} // namespace

SyntheticHair SyntheticHair::Upright()
{
    SyntheticHair hair;
    hair.Size = QSize(400, 300);
    hair.Centre = QPointF(200, 150);
    hair.Angle = std::numbers::pi / 2;
    hair.Width = 60;
    hair.MedullaWidth = 24;
    return hair;
}

QPointF SyntheticHair::Axis() const
{
    return QPointF(std::cos(Angle), std::sin(Angle));
}

QPointF SyntheticHair::Normal() const
{
    return QPointF(-std::sin(Angle), std::cos(Angle));
}

QPointF SyntheticHair::At(double along, double across) const
{
    return Centre + Axis() * along + Normal() * across;
}

double SyntheticHair::Brightness(double along, double across) const
{
    double inside = Cortex;
    if (ScaleSpacing > 0) {
        // remainder gives the signed distance to the nearest margin, so each margin is a 1.5 px
        // dark band every ScaleSpacing.
        const double phase = std::remainder(along - ScalePhase, ScaleSpacing);
        inside += (Margin - Cortex) * band(phase, 1.5, Blur);
    }
    double value = Background + (inside - Background) * band(across, Width, Blur);
    if (MedullaWidth > 0)
        value += (Medulla - inside) * band(across, MedullaWidth, Blur);
    return value;
}

QImage SyntheticHair::Render(std::mt19937& random) const
{
    // When Noise is 0 no draws are made, so the generator advances only for noisy images.
    std::normal_distribution<double> noise(0.0, Noise > 0 ? Noise : 1.0);
    QImage image(Size, QImage::Format_Grayscale8);
    for (int y = 0; y < Size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < Size.width(); ++x) {
            // Adding 0.5 samples each pixel at its centre.
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - Centre;
            double value = Brightness(QPointF::dotProduct(offset, Axis()),
                                      QPointF::dotProduct(offset, Normal()));
            if (Noise > 0)
                value += noise(random);
            row[x] = uchar(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return image;
}
