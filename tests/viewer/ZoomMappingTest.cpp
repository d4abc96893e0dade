/*
 * Checks how TZoomMapping converts between picture and view coordinates. The cases cover fitting,
 * zooming about an anchor point, panning that stops at the picture's edges, the scale's lower and
 * upper bounds, one-to-one on screens with several device pixels per unit, and how a view resize
 * treats fitted and zoomed mappings. Most cases start from a 400 x 200 picture fitted into a 200 x
 * 200 view.
 */
#include "viewer/TZoomMapping.h"

#include <gtest/gtest.h>

namespace {
void ExpectNear(const QPointF& actual, const QPointF& expected)
{
    // Points pass through a floating-point scale and offset, so they are compared within a small
    // tolerance rather than exactly.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// A picture of 400 x 200 in a view of 200 x 200: fitted at half size, centred up and down.
TZoomMapping Fitted()
{
    TZoomMapping mapping;
    mapping.SetViewSize({200, 200});
    mapping.SetImageSize({400, 200});
    return mapping;
}
} // namespace

TEST(ZoomMapping, AFittedPictureIsWholeAndCentred)
{
    const TZoomMapping mapping = Fitted();
    EXPECT_TRUE(mapping.Fitted());
    EXPECT_DOUBLE_EQ(mapping.Scale(), 0.5);
    // At scale 0.5 the picture shows as 200 x 100, which leaves (200 - 100) / 2 = 50 above and
    // below it, so the top-left corner lands at y 50 and the bottom-right at y 150.
    ExpectNear(mapping.ImageToViewPoint({0, 0}), {0, 50});
    ExpectNear(mapping.ImageToViewPoint({400, 200}), {200, 150});
    ExpectNear(mapping.ImageToView().map(QPointF(200, 100)), {100, 100});
    ExpectNear(mapping.ViewToImage({100, 100}), {200, 100});
}

TEST(ZoomMapping, ZoomingKeepsThePointUnderTheAnchorAndPansStayOnThePicture)
{
    TZoomMapping mapping = Fitted();
    const QPointF anchor(30, 120);
    // Before the zoom, (30, 120) is image point (30 / 0.5, (120 - 50) / 0.5) = (60, 140), and
    // after ZoomAt that point must still sit under the anchor.
    const QPointF under = mapping.ViewToImage(anchor);
    mapping.ZoomAt(4, anchor);
    EXPECT_FALSE(mapping.Fitted());
    EXPECT_DOUBLE_EQ(mapping.Scale(), 2.0);
    ExpectNear(mapping.ViewToImage(anchor), under);
    ExpectNear(mapping.ImageToViewPoint(mapping.ViewToImage({77, 13})), {77, 13});

    // Moved far past an edge, the enlarged picture still covers the view.
    mapping.PanBy({5000, 5000});
    // At scale 2 the picture is 800 x 400, larger than the view. A pan past the top-left stops
    // with that corner at the view's origin, and a pan past the bottom-right stops with that
    // corner at (200, 200).
    ExpectNear(mapping.ImageToViewPoint({0, 0}), {0, 0});
    mapping.PanBy({-9000, -9000});
    ExpectNear(mapping.ImageToViewPoint({400, 200}), {200, 200});
}

TEST(ZoomMapping, TheScaleStaysBetweenTheFitOrOwnSizeAndItsLimit)
{
    const struct
    {
        const char* name;
        QSize image;
        double factor;
        double scale;
    } cases[] = {
        {"large picture, smaller than fitted", {400, 200}, 0.1, 0.5},
        {"small picture, smaller than its own size", {50, 40}, 0.1, 1.0},
        {"small picture, fitted larger", {50, 40}, 1.0, 4.0},
        {"any picture, past the limit", {400, 200}, 1000, TZoomMapping::cMaxScale},
    };
    // The smallest scale is the lesser of the fit and 1, which is 0.5 for the wide picture. The 50
    // x 40 picture fits at min(200 / 50, 200 / 40) = 4 and starts there, so factor 0.1 stops at 1
    // and factor 1 leaves 4.
    for (const auto& c : cases) {
        TZoomMapping mapping;
        mapping.SetViewSize({200, 200});
        mapping.SetImageSize(c.image);
        mapping.ZoomAtCentre(c.factor);
        EXPECT_DOUBLE_EQ(mapping.Scale(), c.scale) << c.name;
    }
}

// On a screen of many device pixels, pixel for pixel may be smaller than fitted.
TEST(ZoomMapping, OneToOneCountsDevicePixels)
{
    for (const double ratio : {1.0, 2.0, 4.0}) {
        TZoomMapping mapping = Fitted();
        mapping.ActualSize(ratio);
        EXPECT_DOUBLE_EQ(mapping.Scale(), 1.0 / ratio) << ratio;
        // The middle of the picture stays in the middle of the view.
        ExpectNear(mapping.ViewToImage({100, 100}), {200, 100});
    }
}

TEST(ZoomMapping, AResizedViewFitsAFittedPictureAgainAndKeepsAZoomedOnesMiddle)
{
    TZoomMapping fitted = Fitted();
    // Still fitted, the new view gives min(800 / 400, 600 / 200) = 2, and the 400-high picture
    // sits (600 - 400) / 2 = 100 down.
    fitted.SetViewSize({800, 600});
    EXPECT_DOUBLE_EQ(fitted.Scale(), 2.0);
    ExpectNear(fitted.ImageToViewPoint({0, 0}), {0, 100});

    TZoomMapping zoomed = Fitted();
    zoomed.ZoomAt(4, {150, 100});
    // A zoomed mapping keeps its scale on resize and moves the image point from the old centre
    // (100, 100) to the new centre (150, 80).
    const QPointF middle = zoomed.ViewToImage({100, 100});
    zoomed.SetViewSize({300, 160});
    EXPECT_DOUBLE_EQ(zoomed.Scale(), 2.0);
    ExpectNear(zoomed.ViewToImage({150, 80}), middle);
}
