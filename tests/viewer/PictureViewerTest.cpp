/*
 * Tests the picture viewer window: opening it from a caller on a chosen picture of a list,
 * stepping between pictures by button, key and mnemonic, zooming, fitting, one-to-one display and
 * moving by key, button, wheel and drag, and help on F1 and closing on Escape. Each test opens
 * three half-red, half-blue pictures from an active caller window, so what the view paints can be
 * checked by colour at image points mapped through the view's mapping. The viewer is held by a
 * QPointer, so a test that closes it leaves a null pointer, not a dangling one.
 */
#include "HelpTopics.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// A picture whose left half is red and right half blue, so that where it is drawn shows.
QPixmap Halves(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // The right half takes the odd column when the width is odd, so every pixel is painted.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
}

class PictureViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caller is shown and active before the viewer is opened from it.
        FCaller.resize(300, 200);
        FCaller.show();
        FCaller.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FCaller));
        // Three pictures of falling size, opened on index 1, "Second".
        FViewer = TPictureViewer::Open(&FCaller, "Cross-section",
                                       {{Halves({800, 400}), "First"},
                                        {Halves({300, 200}), "Second"},
                                        {Halves({60, 40}), "Third"}},
                                       1);
        ASSERT_NE(FViewer, nullptr);
        FViewer->resize(640, 480);
        // A window of the caller counts as active with it: wait for the viewer's own turn.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == FViewer; }));
    }
    // Deleting through the QPointer does nothing once the viewer has closed and been destroyed.
    void TearDown() override { delete FViewer; }

    TPictureView* View() const { return FViewer->View; }
    double Scale() const { return View()->Mapping().Scale(); }
    // The colour drawn at a point of the picture, read back from the view as shown.
    QColor ShownAt(const QPointF& imagePoint) const
    {
        // grab() gives device pixels, so the view point is scaled by the device pixel ratio before
        // reading.
        const QImage shown = View()->grab().toImage();
        const QPointF at =
            View()->Mapping().ImageToViewPoint(imagePoint) * View()->devicePixelRatioF();
        return shown.pixelColor(at.toPoint());
    }

    QWidget FCaller;
    QPointer<TPictureViewer> FViewer;
};
} // namespace

TEST_F(PictureViewerTest, OpensAtThePictureAskedForAndStepsWithButtonsAndKeys)
{
    EXPECT_EQ(FViewer->parentWidget(), &FCaller);
    EXPECT_EQ(FViewer->CaptionLbl->text(), "Second");
    EXPECT_EQ(FViewer->PositionLbl->text(), "2 of 3");
    EXPECT_TRUE(FViewer->windowTitle().startsWith("Cross-section - "));
    EXPECT_EQ(QApplication::focusWidget(), View());
    // Steps run in order from "Second"; P at the first picture stays there.
    const struct
    {
        QWidget* target;
        QKeyCombination key;
        const char* caption;
    } steps[] = {
        {View(), Qt::Key_PageDown, "Third"},
        {View(), Qt::Key_N, "Third"},
        {View(), Qt::Key_PageUp, "Second"},
        {View(), Qt::Key_P, "First"},
        {View(), Qt::Key_P, "First"},
        {FViewer->CloseBn, Qt::Key_N, "Second"},
        {View(), Qt::AltModifier | Qt::Key_N, "Third"},
        {View(), Qt::AltModifier | Qt::Key_P, "Second"},
    };
    for (const auto& step : steps) {
        // Keys go to the focused target; with CloseBn focused, plain N still steps through the
        // mnemonic.
        step.target->setFocus();
        QTest::keyClick(step.target, step.key.key(), step.key.keyboardModifiers());
        // A button's mnemonic clicks it once its pressed look has shown.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return FViewer->CaptionLbl->text() == QLatin1String(step.caption); }, 1000))
            << QKeySequence(step.key).toString().toStdString();
    }
    // From "Second", Prev reaches the first picture, which disables Prev.
    FViewer->PrevBn->click();
    EXPECT_EQ(FViewer->Current(), 0);
    EXPECT_FALSE(FViewer->PrevBn->isEnabled());
    EXPECT_TRUE(FViewer->NextBn->isEnabled());
    EXPECT_EQ(View()->Picture().size(), QSize(800, 400));

    // Opened again from the same window, the one viewer shows the new pictures.
    EXPECT_EQ(TPictureViewer::Open(&FCaller, "Map", {{Halves({100, 100}), "Map"}}, 0),
              FViewer.data());
    EXPECT_EQ(FViewer->Count(), 1);
    // A single picture hides the stepping buttons.
    EXPECT_FALSE(FViewer->NextBn->isVisible());
    // An empty list opens nothing and returns nullptr.
    EXPECT_EQ(TPictureViewer::Open(&FCaller, "None", {}, 0), nullptr);
}

// The keys of the view work from the buttons too; the painted picture follows the mapping.
TEST_F(PictureViewerTest, KeysAndButtonsZoomFitShowOneToOneAndMove)
{
    // The 800 by 400 picture is larger than the 640 by 480 window, so fitting shrinks it below 1.
    FViewer->ShowPicture(0);
    ASSERT_TRUE(View()->Mapping().Fitted());
    const double fitted = Scale();
    EXPECT_LT(fitted, 1.0);
    EXPECT_EQ(ShownAt({100, 200}), QColor(Qt::red));
    EXPECT_EQ(ShownAt({700, 200}), QColor(Qt::blue));

    // Each zoom step multiplies the scale by 1.25; a step out divides back exactly.
    QTest::keyClick(View(), Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Scale(), fitted * 1.25);
    QTest::keyClick(View(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(Scale(), fitted);
    QTest::keyClick(View(), Qt::Key_1);
    // Key 1 shows one image pixel per device pixel, so the scale in view units is the inverse of
    // the ratio.
    EXPECT_DOUBLE_EQ(Scale() * View()->devicePixelRatioF(), 1.0) << "one pixel to one pixel";
    EXPECT_TRUE(FViewer->windowTitle().endsWith(" - 100%"));
    QTest::keyClick(View(), Qt::Key_F);
    EXPECT_TRUE(View()->Mapping().Fitted());

    // Enlarged well past the view, the arrows move it both ways and each pixel stays sharp.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(View(), Qt::Key_Plus);
    // Three steps from fitted enlarge the picture past the view so it can move every way.
    const QPointF before = View()->Mapping().ImageToViewPoint({0, 0});
    const struct
    {
        Qt::Key key;
        QPointF direction;
    } arrows[] = {{Qt::Key_Right, {-1, 0}},
                  {Qt::Key_Left, {1, 0}},
                  {Qt::Key_Down, {0, -1}},
                  {Qt::Key_Up, {0, 1}}};
    for (const auto& arrow : arrows) {
        const QPointF from = View()->Mapping().ImageToViewPoint({0, 0});
        QTest::keyClick(View(), arrow.key);
        const QPointF moved = View()->Mapping().ImageToViewPoint({0, 0}) - from;
        // Right moves the picture left and Down moves it up: the image origin shifts against the
        // key.
        EXPECT_GT(QPointF::dotProduct(moved, arrow.direction), 0) << arrow.key;
    }
    // Each move is undone by its opposite, bringing the origin back.
    EXPECT_EQ(View()->Mapping().ImageToViewPoint({0, 0}), before);
    // Either side of the edge at x = 400 keeps its pure colour, with no blend.
    EXPECT_EQ(ShownAt({398, 200}), QColor(Qt::red));
    EXPECT_EQ(ShownAt({402, 200}), QColor(Qt::blue));
    // Key 0 fits, as F does.
    QTest::keyClick(View(), Qt::Key_0);
    EXPECT_TRUE(View()->Mapping().Fitted());

    // The view's keys work with a button focused.
    FViewer->ActualBn->setFocus();
    QTest::keyClick(FViewer->ActualBn, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Scale(), fitted * 1.25);
    QTest::keyClick(FViewer->ActualBn, Qt::Key_0);
    EXPECT_DOUBLE_EQ(Scale(), fitted);
    FViewer->ZoomInBn->click();
    FViewer->ZoomInBn->click();
    EXPECT_DOUBLE_EQ(Scale(), fitted * 1.25 * 1.25);
    FViewer->ZoomOutBn->click();
    FViewer->FitBn->click();
    EXPECT_TRUE(View()->Mapping().Fitted());
    FViewer->ActualBn->click();
    EXPECT_DOUBLE_EQ(Scale() * View()->devicePixelRatioF(), 1.0);
}

// The wheel zooms about the pointer; a drag moves the enlarged picture with the pointer.
TEST_F(PictureViewerTest, TheWheelZoomsAboutThePointerAndADragMovesThePicture)
{
    FViewer->ShowPicture(0);
    const QPointF pointer(View()->width() / 4.0, View()->height() / 2.0);
    const QPointF under = View()->Mapping().ViewToImage(pointer);
    const double fitted = Scale();
    // A delta of 240 is two wheel notches of 120, so two zoom steps.
    QWheelEvent wheel(pointer, View()->mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(View(), &wheel);
    EXPECT_DOUBLE_EQ(Scale(), fitted * 1.25 * 1.25);
    const QPointF after = View()->Mapping().ViewToImage(pointer);
    // The image point under the pointer stays under it.
    EXPECT_NEAR(after.x(), under.x(), 1e-6);
    EXPECT_NEAR(after.y(), under.y(), 1e-6);

    const QPoint from(View()->width() / 2, View()->height() / 2);
    const QPointF grabbed = View()->Mapping().ViewToImage(from);
    // Dragging 40 left and 30 up moves the picture so the grabbed point ends under the pointer.
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), from + QPoint(-40, -30));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, from + QPoint(-40, -30));
    const QPointF moved = View()->Mapping().ViewToImage(from + QPoint(-40, -30));
    EXPECT_NEAR(moved.x(), grabbed.x(), 1e-6);
    EXPECT_NEAR(moved.y(), grabbed.y(), 1e-6);
}

TEST_F(PictureViewerTest, F1OpensThePictureTopicAndEscapeCloses)
{
    // Help is written with the pictures topic so F1 and the button's Alt+H can open it.
    WriteProgramHelp({cHelpContent, cHelpLook, cHelpPictures});
    ExpectHelpOnKey(View(), Qt::Key_F1, cHelpPictures);
    ExpectHelpOnKey(FViewer->NextBn, Qt::AltModifier | Qt::Key_H, cHelpPictures);
    QTest::keyClick(View(), Qt::Key_Escape);
    // Escape closes and deletes the viewer, which clears the QPointer; the caller stays shown.
    EXPECT_TRUE(QTest::qWaitFor([this] { return FViewer.isNull(); }, 1000)) << "closed and gone";
    EXPECT_TRUE(FCaller.isVisible());
}
