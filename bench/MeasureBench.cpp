// Finding a hair's edges along a line 2,000 pixels long: the profile read from the image over
// the tools' strip and the edges found in it; the edge search alone on a ready profile; and the
// width tool's whole work, which reads two more lines beside the first to tell the hair's slant.
#include "measure/TEdgeFinder.h"
#include "measure/TImageMeasurer.h"
#include "measure/TIntensityProfile.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {
constexpr int cLineLength = 2000;

// A wide hair with a medulla across an image a little longer than the line, blurred and noisy.
QImage micrograph()
{
    QImage image(QSize(cLineLength + 48, 64), QImage::Format_Grayscale8);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 4);
    auto band = [](double x, double from, double to) {
        return 0.5 * (std::erf((x - from) / 2.0) - std::erf((x - to) / 2.0));
    };
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double value = 215 - 95 * band(x + 0.5, 400.3, 1600.8) -
                                 70 * band(x + 0.5, 800.1, 1200.6) + noise(random);
            row[x] = uchar(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return image;
}

const QPointF cFrom(24, 31.5);
const QPointF cTo(24 + cLineLength, 33.5);

void EdgesAlongALine(benchmark::State& state)
{
    const TIntensityProfile image(micrograph());
    for (auto _ : state)
        benchmark::DoNotOptimize(TEdgeFinder(image.Along(cFrom, cTo, 3)).Outer());
}
BENCHMARK(EdgesAlongALine)->Unit(benchmark::kMicrosecond);

void EdgesOfAProfile(benchmark::State& state)
{
    const QVector<double> profile = TIntensityProfile(micrograph()).Along(cFrom, cTo, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(TEdgeFinder(profile).Outer());
}
BENCHMARK(EdgesOfAProfile)->Unit(benchmark::kMicrosecond);

void WidthToolAlongALine(benchmark::State& state)
{
    const TImageMeasurer measurer(micrograph(), 0.25);
    for (auto _ : state)
        benchmark::DoNotOptimize(measurer.HairWidth(cFrom, cTo));
}
BENCHMARK(WidthToolAlongALine)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
