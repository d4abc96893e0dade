#include "SyntheticHair.h"
#include "core/EVelloraError.h"
#include "measure/TImageMeasurer.h"
#include "measure/TMeasureText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// One random micrograph and the line a user would click across its hair: from background to
// background, up to 15 degrees aslant as a hand draws it, at a random place along it.
struct WidthCase
{
    SyntheticHair Hair;
    double UmPerPixel;
    double Before; // pixels along the line from its start to the hair's first edge
    QPointF From;
    QPointF To;
};

WidthCase randomCase(std::mt19937& random)
{
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    WidthCase c;
    SyntheticHair& hair = c.Hair;
    // The line and the strips read beside it reach at most 170 pixels from the centre, so the
    // picture is kept no larger.
    hair.Size = QSize(400, 400);
    hair.Angle = uniform(0, std::numbers::pi);
    hair.Centre = QPointF(uniform(175, 225), uniform(175, 225));
    hair.Width = uniform(30, 160);
    // The cortex stays at least 8 pixels thick on each side, as at any usable magnification.
    hair.MedullaWidth = std::min(uniform(0.2, 0.6) * hair.Width, hair.Width - 16);
    hair.Blur = uniform(0.8, 2.0);
    hair.Noise = uniform(2, 6);
    hair.Background = uniform(190, 235);
    hair.Cortex = uniform(100, 150);
    // Medullae show darker or lighter than the cortex.
    hair.Medulla = random() % 2 ? uniform(20, 60) : uniform(190, 230);
    c.UmPerPixel = uniform(0.2, 1.0);
    const double slant = uniform(-15, 15) * std::numbers::pi / 180;
    const double before = uniform(10, 30);
    c.Before = before / std::cos(slant);
    // The line runs through a point of the axis, turned from the square by the slant.
    const QPointF middle = hair.At(uniform(-30, 30), 0);
    const QPointF direction = hair.Normal() * std::cos(slant) + hair.Axis() * std::sin(slant);
    c.From = middle - direction * ((hair.Width / 2 + before) / std::cos(slant));
    c.To = middle + direction * ((hair.Width / 2 + uniform(10, 30)) / std::cos(slant));
    return c;
}
} // namespace

// Over many random micrographs the width is within half a pixel of the truth nearly always, the
// edges are where the hair's sides are, and the medullary index is within 0.02.
TEST(HairWidth, RandomMicrographsAreMeasuredWithinHalfAPixel)
{
    std::mt19937 random(20261213);
    constexpr int cCases = 200;
    int widthsWithin = 0;
    int indexesWithin = 0;
    double worstWidth = 0;
    double worstIndex = 0;
    for (int i = 0; i < cCases; ++i) {
        const WidthCase c = randomCase(random);
        SCOPED_TRACE(testing::Message()
                     << "case " << i << ": width " << c.Hair.Width << ", medulla "
                     << c.Hair.MedullaWidth << ", blur " << c.Hair.Blur << ", noise "
                     << c.Hair.Noise << ", levels " << c.Hair.Background << "/" << c.Hair.Cortex
                     << "/" << c.Hair.Medulla);
        const TImageMeasurer measurer(c.Hair.Render(random), c.UmPerPixel);
        TMeasurement width;
        TMeasurement medulla;
        try {
            width = measurer.HairWidth(c.From, c.To);
            medulla = measurer.Medulla(c.From, c.To);
        } catch (const EVelloraError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }

        const double widthError = std::abs(width.Pixels - c.Hair.Width);
        widthsWithin += widthError <= 0.5;
        worstWidth = std::max(worstWidth, widthError);
        EXPECT_NEAR(width.Value, width.Pixels * c.UmPerPixel, 1e-9);
        ASSERT_EQ(width.Edges.size(), 2);
        EXPECT_NEAR(width.Edges[0], c.Before, 1.0);

        const double index = c.Hair.MedullaWidth / c.Hair.Width;
        const double indexError = std::abs(medulla.Value - index);
        indexesWithin += indexError <= 0.02;
        worstIndex = std::max(worstIndex, indexError);
        ASSERT_EQ(medulla.Edges.size(), 4);
        EXPECT_NEAR(medulla.Edges[2] - medulla.Edges[0],
                    (width.Edges[1] - width.Edges[0]) * (1 - index) / 2, 1.0);
    }
    RecordProperty("widths_within_half_pixel", widthsWithin);
    RecordProperty("indexes_within_0_02", indexesWithin);
    std::printf("widths within 0.5 px: %d of %d (worst %.3f px); medullary index within 0.02: "
                "%d of %d (worst %.4f)\n",
                widthsWithin, cCases, worstWidth, indexesWithin, cCases, worstIndex);
    EXPECT_GE(widthsWithin, cCases * 95 / 100);
    EXPECT_EQ(indexesWithin, cCases);
}

// A light hair on a dark field (dark-field lighting) is measured the same way, and so is a line
// drawn from the other side.
TEST(HairWidth, PolarityAndDirectionDoNotMatter)
{
    std::mt19937 random(7);
    SyntheticHair hair;
    hair.Angle = 0.3;
    hair.Width = 50;
    hair.Noise = 3;
    for (const auto& [background, cortex] : {std::pair{210.0, 110.0}, std::pair{30.0, 180.0}}) {
        hair.Background = background;
        hair.Cortex = cortex;
        const TImageMeasurer measurer(hair.Render(random), 0.5);
        const QPointF a = hair.At(5, -45);
        const QPointF b = hair.At(5, 45);
        EXPECT_NEAR(measurer.HairWidth(a, b).Pixels, 50, 0.5) << background;
        EXPECT_NEAR(measurer.HairWidth(b, a).Pixels, 50, 0.5) << background;
        EXPECT_NEAR(measurer.HairWidth(a, b).Value, 25, 0.25) << background;
    }
}

// A line that does not cross a hair, or a medulla asked of a hair without one, is an error that
// tells the user what to draw, never a made-up width.
TEST(HairWidth, NothingToFindIsAnError)
{
    std::mt19937 random(11);
    SyntheticHair hair;
    hair.Angle = std::numbers::pi / 2; // upright, through x = 200
    hair.Noise = 4;
    const TImageMeasurer measurer(hair.Render(random), 0.5);
    struct Case
    {
        const char* what;
        QPointF from;
        QPointF to;
        bool medulla;
        const char* message;
    } cases[] = {
        {"background only", {20, 50}, {120, 50}, false, "No hair edges were found"},
        {"inside the hair only", {185, 50}, {215, 50}, false, "No hair edges were found"},
        {"one edge only", {120, 50}, {200, 50}, false, "No hair edges were found"},
        {"no medulla", {130, 50}, {270, 50}, true, "No medulla was found"},
        {"a point, not a line", {50, 50}, {50, 50}, false, "No hair edges were found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            if (c.medulla)
                measurer.Medulla(c.from, c.to);
            else
                measurer.HairWidth(c.from, c.to);
            ADD_FAILURE() << "no error";
        } catch (const EVelloraError& e) {
            // The user reads it beside the line: plain words, no name from the code.
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.message))) << e.what();
        }
    }
}

// A plain line reads its length in pixels and, with a calibration, in micrometres.
TEST(HairWidth, LengthIsCalibrated)
{
    const QImage image(QSize(10, 10), QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(TImageMeasurer(image, 0.25).Length({1, 1}, {4, 5}).Value, 1.25);
    const TMeasurement uncalibrated = TImageMeasurer(image, 0).Length({1, 1}, {4, 5});
    EXPECT_DOUBLE_EQ(uncalibrated.Pixels, 5);
    EXPECT_EQ(uncalibrated.Value, 0);
}

namespace {
// Each "mean ± spread" in the text gives the mean to the place of the spread's one digit.
void expectDigitsFollowTheSpread(const QString& text)
{
    static const QRegularExpression pair(QStringLiteral("(\\d+(?:\\.(\\d+))?) \u00b1 "
                                                        "(\\d+(?:\\.(\\d+))?)"));
    int pairs = 0;
    for (auto it = pair.globalMatch(text); it.hasNext(); ++pairs) {
        const QRegularExpressionMatch match = it.next();
        EXPECT_EQ(match.captured(2).size(), match.captured(4).size()) << text.toStdString();
        const QString digits = QString(match.captured(3)).remove(QLatin1Char('.'));
        EXPECT_EQ(QString(digits).remove(QRegularExpression(QStringLiteral("^0+"))).size(), 1)
            << "the spread has one digit: " << text.toStdString();
    }
    EXPECT_GE(pairs, 2) << text.toStdString();
}
} // namespace

// On a noisy micrograph a width is the mean of many profiles along the hair: each line's spread
// covers the true width, the lines agree far better than that spread, and the text gives no
// more digits than the spread supports.
TEST(HairWidth, NoisyHairIsTheMeanOfManyProfilesWithItsSpread)
{
    constexpr double cUmPerPixel = 0.2;
    for (const double blur : {1.5, 2.5}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            std::mt19937 random(seed);
            SyntheticHair hair;
            hair.Angle = 0.5 + seed;
            hair.Width = 80;
            hair.Blur = blur;
            hair.Noise = 10.7;
            const TImageMeasurer measurer(hair.Render(random), cUmPerPixel);
            for (const double along : {-20.0, 0.0, 20.0}) {
                SCOPED_TRACE(testing::Message()
                             << "blur " << blur << ", seed " << seed << ", along " << along);
                const TMeasurement width =
                    measurer.HairWidth(hair.At(along, -60), hair.At(along, 65));
                EXPECT_GE(width.Profiles, 20);
                EXPECT_GT(width.PixelSpread, 0);
                EXPECT_LE(std::abs(width.Pixels - hair.Width), width.PixelSpread);
                EXPECT_NEAR(width.Value, width.Pixels * cUmPerPixel, 1e-9);
                EXPECT_NEAR(width.ValueSpread, width.PixelSpread * cUmPerPixel, 1e-9);
                const QString text = TMeasureText::Line(width, cUmPerPixel);
                EXPECT_TRUE(text.endsWith(QStringLiteral(", %1 profiles").arg(width.Profiles)))
                    << text.toStdString();
                expectDigitsFollowTheSpread(text);
            }
        }
    }
}

// A medulla whose sides lie 4 to 5 pixels inside the hair's, at moderate blur, merges with them:
// it is measured, or said to lie too close to the edge; it is never "not found".
TEST(HairWidth, AMedullaNearTheEdgeIsMeasuredOrSaidToBeTooClose)
{
    int measured = 0;
    int tooClose = 0;
    for (const double width : {40.0, 80.0, 120.0}) {
        for (const double cortex : {4.0, 4.5, 5.0}) {
            for (const double blur : {1.2, 1.6, 2.0}) {
                for (const double level : {50.0, 205.0}) { // darker, lighter than the cortex
                    for (const unsigned seed : {1u, 2u}) {
                        std::mt19937 random(seed);
                        SyntheticHair hair;
                        hair.Angle = 0.4 + seed;
                        hair.Width = width;
                        hair.MedullaWidth = width - 2 * cortex;
                        hair.Blur = blur;
                        hair.Noise = 4;
                        hair.Medulla = level;
                        SCOPED_TRACE(testing::Message()
                                     << "width " << width << ", cortex " << cortex << ", blur "
                                     << blur << ", medulla " << level << ", seed " << seed);
                        const TImageMeasurer measurer(hair.Render(random), 0.5);
                        try {
                            const TMeasurement medulla = measurer.Medulla(
                                hair.At(3, -width / 2 - 20), hair.At(3, width / 2 + 20));
                            EXPECT_NEAR(medulla.Pixels, hair.MedullaWidth, 2.0);
                            ++measured;
                        } catch (const EVelloraError& e) {
                            EXPECT_TRUE(e.message().contains(QLatin1String("too close")))
                                << e.what();
                            ++tooClose;
                        }
                    }
                }
            }
        }
    }
    std::printf("near-edge medullae: %d measured, %d said to be too close\n", measured, tooClose);
}
