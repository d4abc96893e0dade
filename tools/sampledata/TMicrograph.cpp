#include "TMicrograph.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double cPi = 3.14159265358979323846;

double SmoothStep(double low, double high, double value)
{
    const double t = std::clamp((value - low) / (high - low), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A sample of roughly normal noise with a standard deviation of about one.
double Gauss(TSampleRandom& random)
{
    return (random.Real() + random.Real() + random.Real() + random.Real() - 2.0) * 1.73;
}

} // namespace

QImage TMicrograph::BoxBlur(const QImage& image, int radius)
{
    // Separable, with running sums: one pass along the rows, one down the columns; edges
    // repeat the border pixels.
    const int w = image.width();
    const int h = image.height();
    const int n = 2 * radius + 1;
    QImage across(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(across.scanLine(y));
        int r = 0, g = 0, b = 0;
        for (int k = -radius; k <= radius; ++k) {
            const QRgb c = in[std::clamp(k, 0, w - 1)];
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
        for (int x = 0; x < w; ++x) {
            out[x] = qRgb(r / n, g / n, b / n);
            const QRgb enter = in[std::min(x + radius + 1, w - 1)];
            const QRgb leave = in[std::max(x - radius, 0)];
            r += qRed(enter) - qRed(leave);
            g += qGreen(enter) - qGreen(leave);
            b += qBlue(enter) - qBlue(leave);
        }
    }
    QImage result(w, h, QImage::Format_RGB32);
    std::vector<int> sums(size_t(w) * 3, 0);
    auto add = [&](int row, int sign) {
        const auto* in = reinterpret_cast<const QRgb*>(across.constScanLine(row));
        for (int x = 0; x < w; ++x) {
            sums[3 * x] += sign * qRed(in[x]);
            sums[3 * x + 1] += sign * qGreen(in[x]);
            sums[3 * x + 2] += sign * qBlue(in[x]);
        }
    };
    for (int k = -radius; k <= radius; ++k)
        add(std::clamp(k, 0, h - 1), 1);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = qRgb(sums[3 * x] / n, sums[3 * x + 1] / n, sums[3 * x + 2] / n);
        add(std::min(y + radius + 1, h - 1), 1);
        add(std::max(y - radius, 0), -1);
    }
    return result;
}

void TMicrograph::Defocus(QImage& image, TSampleRandom& random)
{
    // A shallow depth of field: a band across the field is in focus (a little soft even
    // there), and the picture blurs away from it as the specimen leaves the focal plane.
    const QImage sharp = BoxBlur(image, 1);
    const QImage soft = BoxBlur(BoxBlur(sharp, 2), 2);
    const int w = image.width();
    const int h = image.height();
    const double angle = random.Range(0, cPi);
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    const double cx = w * random.Range(0.35, 0.65);
    const double cy = h * random.Range(0.35, 0.65);
    const double reach = std::hypot(w, h) / 2.0;
    const double focus = random.Range(0.12, 0.3);
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(sharp.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(soft.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double depth = std::abs((x - cx) * nx + (y - cy) * ny) / reach;
            const double mix = SmoothStep(focus, focus + 0.55, depth);
            auto blend = [&](int p, int q) { return int(p + (q - p) * mix + 0.5); };
            out[x] = qRgb(blend(qRed(a[x]), qRed(b[x])), blend(qGreen(a[x]), qGreen(b[x])),
                          blend(qBlue(a[x]), qBlue(b[x])));
        }
    }
}

void TMicrograph::Expose(QImage& image, TSampleRandom& random)
{
    // The lamp's hot spot sits a little off the centre and the light falls off towards the
    // edges and along one side; the sensor adds grain, stronger in the dark parts, with a
    // faint colour noise of its own.
    const int w = image.width();
    const int h = image.height();
    const double hx = w * random.Range(0.3, 0.7);
    const double hy = h * random.Range(0.3, 0.7);
    const double reach = (w * w + h * h) / 4.0;
    const double slope = random.Range(-0.08, 0.08);
    const double tilt = random.Range(0, 2 * cPi);
    const double warm = random.Range(0.0, 0.05);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double d = ((x - hx) * (x - hx) + (y - hy) * (y - hy)) / reach;
            const double side =
                ((x - w / 2.0) * std::cos(tilt) + (y - h / 2.0) * std::sin(tilt)) / std::max(w, h);
            const double light = 1.03 - 0.28 * d + slope * side;
            const QRgb c = line[x];
            const double luma = (qRed(c) * 3 + qGreen(c) * 6 + qBlue(c)) / 2550.0;
            const double grain = Gauss(random) * (3.0 + 4.0 * (1.0 - luma));
            // Adding a half and truncating rounds like std::lround once clamped, and faster.
            auto channel = [&](int v, double tint) {
                return std::clamp(int(v * light * tint + grain + Gauss(random) * 1.2 + 0.5), 0,
                                  255);
            };
            line[x] = qRgb(channel(qRed(c), 1.0), channel(qGreen(c), 1.0 - warm * 0.4),
                           channel(qBlue(c), 1.0 - warm));
        }
    }
}

void TMicrograph::Develop(QImage& image, TSampleRandom& random)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    Defocus(image, random);
    Expose(image, random);
}
