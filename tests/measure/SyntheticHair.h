#pragma once

#include <QImage>
#include <QPointF>
#include <random>

// A micrograph of a straight hair drawn by the tests: a band of known width across the image at
// a known angle, a medulla of known width along its middle, optional scale margins across it,
// blurred by a Gaussian of known width and with Gaussian noise. Lengths are in pixels.
struct SyntheticHair
{
    QSize Size{400, 400};
    QPointF Centre{200, 200};
    double Angle = 0; // of the hair's axis, radians
    double Width = 60;
    double MedullaWidth = 0;
    double Blur = 1.0;
    double Noise = 0;
    double Background = 215;
    double Cortex = 120;
    double Medulla = 50;
    // Dark lines across the hair every ScaleSpacing pixels along the axis, one at ScalePhase.
    double ScaleSpacing = 0;
    double ScalePhase = 0;
    double Margin = 40;

    // A hair running down the middle of a 400 x 300 micrograph, 60 px wide with a 24 px
    // medulla, lightly blurred, without noise.
    static SyntheticHair Upright();

    QPointF Axis() const;
    QPointF Normal() const;
    // The point at `along` on the axis and `across` from it.
    QPointF At(double along, double across) const;
    QImage Render(std::mt19937& random) const;

private:
    double Brightness(double along, double across) const;
};
