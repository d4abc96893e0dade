#include "TMicrograph.h"

#include <algorithm>
#include <cmath>
#include <vector>

void TMicrograph::BoxBlur(QImage& image)
{
    // One 3 x 3 box pass: enough to take the edge off the vector drawing.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = std::clamp(y + dy, 0, h - 1);
                const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(yy));
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb c = in[std::clamp(x + dx, 0, w - 1)];
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    ++n;
                }
            }
            out[x] = qRgb(r / n, g / n, b / n);
        }
    }
}

void TMicrograph::Develop(QImage& image, TSampleRandom& random)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    BoxBlur(image);
    const int w = image.width();
    const int h = image.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double reach = cx * cx + cy * cy;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / reach;
            const double light = 1.0 - 0.22 * d;
            const double grain = (random.Real() + random.Real() - 1.0) * 9.0;
            auto channel = [&](int v, double tint) {
                return std::clamp(int(std::lround(v * light * tint + grain)), 0, 255);
            };
            const QRgb c = line[x];
            line[x] =
                qRgb(channel(qRed(c), 1.0), channel(qGreen(c), 0.99), channel(qBlue(c), 0.96));
        }
    }
}
