#include "SyntheticHair.h"
#include "core/EVelloraError.h"
#include "measure/TImageMeasurer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// On clean micrographs the margins crossed by a line along the hair are all found, none twice,
// each where it was drawn, and the count per 100 µm follows from their spacing.
TEST(ScaleCount, CleanMicrographsAreCountedExactly)
{
    std::mt19937 random(5150);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int i = 0; i < 60; ++i) {
        SyntheticHair hair;
        hair.Angle = uniform(0, std::numbers::pi);
        hair.Width = uniform(40, 100);
        hair.Blur = 0.7;
        hair.ScaleSpacing = uniform(6, 25);
        hair.ScalePhase = uniform(0, hair.ScaleSpacing);
        const double umPerPixel = uniform(0.2, 1.0);
        // The line starts and ends between margins, a third of a spacing or more from either.
        const double s = hair.ScaleSpacing;
        const double start = hair.ScalePhase + (std::floor(-150 / s) + uniform(0.34, 0.66)) * s;
        const double end = hair.ScalePhase + (std::floor(150 / s) - 1 + uniform(0.34, 0.66)) * s;
        const double offset = uniform(-0.3, 0.3) * hair.Width;
        const QPointF from = hair.At(start, offset);
        const QPointF to = hair.At(end, offset);

        QVector<double> truth;
        const double first =
            hair.ScalePhase +
            std::ceil((start - hair.ScalePhase) / hair.ScaleSpacing) * hair.ScaleSpacing;
        for (double at = first; at < end; at += hair.ScaleSpacing)
            truth << at - start;

        const TMeasurement count = TImageMeasurer(hair.Render(random), umPerPixel).Scales(from, to);
        SCOPED_TRACE(testing::Message() << "case " << i << ": spacing " << hair.ScaleSpacing
                                        << ", from " << start << " to " << end);
        ASSERT_EQ(count.Edges.size(), truth.size());
        for (int m = 0; m < truth.size(); ++m)
            EXPECT_NEAR(count.Edges[m], truth[m], 0.3);
        EXPECT_NEAR(count.Value, 100 / (hair.ScaleSpacing * umPerPixel), 0.01 * count.Value);
    }
}

// Margins the user marks count where they fall onto the line, in any order; fewer than two
// cannot give a spacing.
TEST(ScaleCount, MarkedMarginsCountAlongTheLine)
{
    const TImageMeasurer measurer(QImage(QSize(200, 200), QImage::Format_Grayscale8), 0.5);
    const TMeasurement count =
        measurer.MarkedScales({10, 10}, {10, 190}, {{12, 70}, {8, 30}, {11, 50}, {10, 90}});
    EXPECT_EQ(count.Edges, (QVector<double>{20, 40, 60, 80}));
    EXPECT_DOUBLE_EQ(count.Pixels, 60);
    EXPECT_DOUBLE_EQ(count.Value, 3 * 100 / 30.0);

    for (const QList<QPointF>& marks :
         {QList<QPointF>{}, QList<QPointF>{{10, 40}}, QList<QPointF>{{10, 40}, {10, 40}}}) {
        EXPECT_THROW(measurer.MarkedScales({10, 10}, {10, 190}, marks), EVelloraError)
            << marks.size();
    }
    EXPECT_THROW(measurer.MarkedScales({10, 10}, {10, 10}, {{10, 40}, {10, 60}}), EVelloraError);
}

// A line along a hair without visible margins finds too few to count.
TEST(ScaleCount, NoMarginsIsAnError)
{
    std::mt19937 random(3);
    SyntheticHair hair;
    const TImageMeasurer measurer(hair.Render(random), 0.5);
    try {
        measurer.Scales(hair.At(-100, 0), hair.At(100, 0));
        ADD_FAILURE() << "no error";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("at least two"))) << e.what();
    }
}
