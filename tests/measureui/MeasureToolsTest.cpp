#include "../measure/SyntheticHair.h"
#include "HelpTopics.h"
#include "KeepShot.h"
#include "ModalScript.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "measure/TMeasureText.h"
#include "measureui/TMeasureBar.h"
#include "measureui/TMeasureLayer.h"
#include "measureui/TMeasureTarget.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Lets the checks print texts they compare.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {
constexpr double cUmPerPixel = 0.5;

// The upright hair, blurred and with noise.
SyntheticHair UprightHair()
{
    SyntheticHair hair = SyntheticHair::Upright();
    hair.Blur = 1.2;
    hair.Noise = 3;
    return hair;
}

// The viewer of a recorded image with the measuring tools beside it. What the tools hand to
// the image's owner is noted: the lists kept, the criteria set.
class MeasureToolsTest : public ::testing::Test
{
protected:
    void Open(const SyntheticHair& hair)
    {
        std::mt19937 random(7);
        FImage = hair.Render(random);
        FCaller.resize(300, 200);
        FCaller.show();
        FCaller.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FCaller));
        FViewer = TPictureViewer::Open(&FCaller, "Recorded image",
                                       {{QPixmap::fromImage(FImage), "Image 1"}}, 0);
        ASSERT_NE(FViewer, nullptr);
        FViewer->resize(900, 560);
        TMeasureTarget target;
        target.Image = FImage;
        target.ImageName = "image 1 of sample 1";
        target.Calibration = {"40x objective", cUmPerPixel};
        target.Save = [this](const QList<TMeasurement>& list) {
            FSaved << list;
            return FSaving;
        };
        target.UseAsCriterion = [this](TDiagFeature df, int value) {
            FCriteria << df << value;
            return FCriterionSet;
        };
        target.Calibrate = [] { return TCalibration{"10x objective", 2.0}; };
        FViewer->SetMeasuring(target);
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == FViewer; }));
        ASSERT_TRUE(QTest::qWaitFor([this] { return View()->width() > 300; }));
    }
    void TearDown() override { delete FViewer; }

    TPictureView* View() const { return FViewer->View; }
    TMeasureBar* Bar() const { return FViewer->MeasureBar; }
    TMeasureLayer* Layer() const { return Bar()->Layer(); }
    QPoint ViewPoint(QPointF image) const
    {
        return View()->Mapping().ImageToViewPoint(image).toPoint();
    }
    void Drag(QPointF from, QPointF to)
    {
        QTest::mousePress(Layer(), Qt::LeftButton, {}, ViewPoint(from));
        QTest::mouseMove(Layer(), ViewPoint((from + to) / 2));
        QTest::mouseMove(Layer(), ViewPoint(to));
        QTest::mouseRelease(Layer(), Qt::LeftButton, {}, ViewPoint(to));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no widget has the keys";
            QTest::keyClick(focus, Qt::Key(key), modifiers);
        }
    }
    // The colour shown at a point of the picture, read back from the view.
    QColor ShownAt(QPointF image) const
    {
        const QImage shown = View()->grab().toImage();
        return shown.pixelColor(
            (View()->Mapping().ImageToViewPoint(image) * View()->devicePixelRatioF()).toPoint());
    }

    QWidget FCaller;
    QImage FImage;
    QPointer<TPictureViewer> FViewer;
    QList<QList<TMeasurement>> FSaved;
    bool FSaving = true;
    QList<int> FCriteria;
    bool FCriterionSet = true;
};
} // namespace

// A drag across the hair with the width tool finds its two edges to within half a pixel and
// draws them; Enter keeps the width with the image and lists it; the same line once more with
// the medulla tool gives the medullary index.
TEST_F(MeasureToolsTest, TheMouseMeasuresTheHairAndItsMedullaAndMarksTheEdges)
{
    Open(UprightHair());
    Bar()->WidthToolBn->click();
    View()->setFocus();
    Drag({120, 140}, {285, 160});
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    const TMeasurement width = *Layer()->Result();
    EXPECT_EQ(width.Kind, mkHairWidth);
    EXPECT_NEAR(width.Pixels, 60, 0.5);
    EXPECT_NEAR(width.Value, 30, 0.25);
    EXPECT_TRUE(Bar()->ResultLbl->text().startsWith("Hair width 30."))
        << Bar()->ResultLbl->text().toStdString();

    // Each found edge is ticked in red where the line crosses it.
    const QPointF unit = (width.To - width.From) / QLineF(width.From, width.To).length();
    for (double edge : width.Edges) {
        const QColor shown = ShownAt(width.From + unit * edge);
        EXPECT_GT(shown.red(), 200) << edge;
        EXPECT_LT(shown.green(), 130) << edge;
    }

    Key(Qt::Key_Return);
    ASSERT_EQ(FSaved.size(), 1);
    EXPECT_EQ(FSaved.last(), QList<TMeasurement>{width});
    EXPECT_EQ(Bar()->MeasuresList->count(), 1);
    EXPECT_FALSE(Layer()->HasLine()) << "a kept line is drawn as kept, and the next starts anew";

    Bar()->MedullaToolBn->click();
    Drag({120, 100}, {280, 100});
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    EXPECT_NEAR(Layer()->Result()->Value, 0.4, 0.02);
    EXPECT_TRUE(Bar()->ResultLbl->text().contains("medullary index 0.4"));
    KeepShot(FViewer, "measure-viewer");
}

// With the keys alone: W chooses the width tool and puts a line in the middle of the view; the
// arrows move its active end, a picture pixel at a time or ten with Shift; Tab makes the other
// end active; Escape takes the line away and Enter keeps the measurement.
TEST_F(MeasureToolsTest, TheKeysAloneChooseDrawMeasureAndKeep)
{
    Open(UprightHair());
    View()->setFocus();
    Key(Qt::Key_W);
    EXPECT_TRUE(Bar()->WidthToolBn->isChecked());
    ASSERT_TRUE(Layer()->HasLine());
    const QPointF from = Layer()->From();
    const QPointF to = Layer()->To();
    EXPECT_EQ(Layer()->ActiveEnd(), 1);

    Key(Qt::Key_Down);
    EXPECT_EQ(Layer()->To(), to + QPointF(0, 1));
    Key(Qt::Key_Up);
    Key(Qt::Key_Right, Qt::ShiftModifier, 4);
    EXPECT_EQ(Layer()->To(), to + QPointF(40, 0));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Layer()->ActiveEnd(), 0);
    EXPECT_EQ(QApplication::focusWidget(), View()) << "Tab stays on the line while there is one";
    Key(Qt::Key_Left, Qt::ShiftModifier, 4);
    EXPECT_EQ(Layer()->From(), from - QPointF(40, 0));
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    EXPECT_NEAR(Layer()->Result()->Pixels, 60, 0.5);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(Layer()->HasLine());
    EXPECT_TRUE(FViewer->isVisible()) << "Escape took the line away, not the window";
    EXPECT_TRUE(FSaved.isEmpty());

    // An arrow brings a line back; with its ends moved across the hair, Enter keeps it.
    Key(Qt::Key_Left);
    ASSERT_TRUE(Layer()->HasLine());
    Key(Qt::Key_Right, Qt::ShiftModifier, 4);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Left, Qt::ShiftModifier, 4);
    Key(Qt::Key_Return);
    ASSERT_EQ(FSaved.size(), 1);
    ASSERT_EQ(FSaved.last().size(), 1);
    EXPECT_NEAR(FSaved.last().first().Pixels, 60, 0.5);

    Key(Qt::Key_H);
    EXPECT_TRUE(Bar()->MoveToolBn->isChecked());
    EXPECT_FALSE(Layer()->HasLine());
    Key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), View()) << "without a line Tab leaves the picture";
}

// Scale margins marked by clicks near a line along the hair, and by Space at the active end,
// give the count and the scales per 100 µm; the found margins of a clean image are counted
// exactly.
TEST_F(MeasureToolsTest, ScalesAreFoundOrMarkedByClicksOrBySpace)
{
    SyntheticHair hair;
    hair.Size = QSize(400, 300);
    hair.Centre = QPointF(200, 150);
    hair.Width = 80;
    hair.Blur = 1.0;
    hair.ScaleSpacing = 25;
    hair.ScalePhase = 0;
    Open(hair);
    Bar()->ScalesToolBn->click();
    // From margin -100 to margin +100 along the axis: nine margins, eight scales over 200 px.
    Drag({90, 150}, {310, 150});
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    EXPECT_EQ(Layer()->Result()->Edges.size(), 9);
    EXPECT_NEAR(Layer()->Result()->Value, 8.0 / (200 * cUmPerPixel) * 100, 0.2);

    // Five clicks, four scales over 100 px: 4 per 50 µm.
    for (double x : {125.0, 150.0, 175.0, 200.0, 225.0})
        QTest::mouseClick(Layer(), Qt::LeftButton, {}, ViewPoint({x, 152}));
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    EXPECT_EQ(Layer()->Result()->Edges.size(), 5);
    EXPECT_NEAR(Layer()->Result()->Value, 8.0, 0.2);

    // By keys: a new line, its end stepped onto three margins with Space at each.
    Key(Qt::Key_Escape);
    Layer()->SetLine({150, 150}, {150, 150});
    View()->setFocus();
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Space);
        Key(Qt::Key_Right, Qt::ShiftModifier, 2);
        Key(Qt::Key_Right, {}, 5);
    }
    ASSERT_EQ(Layer()->Marks().size(), 3);
    ASSERT_TRUE(Layer()->Result()) << Layer()->Problem().toStdString();
    EXPECT_NEAR(Layer()->Result()->Pixels, 50, 1e-9);
}

// Kept measurements are listed and can be deleted; the chosen width or a length becomes the
// diameter criterion in whole microns, and a length too short for whole millimetres is refused
// with the reason. A keeping that fails leaves the list and the line as they were.
TEST_F(MeasureToolsTest, KeptMeasurementsAreDeletedUsedAsCriteriaOrNotLost)
{
    Open(UprightHair());
    Bar()->WidthToolBn->click();
    Drag({120, 150}, {280, 150});
    Key(Qt::Key_Return);
    Bar()->LengthToolBn->click();
    Layer()->SetLine({100, 50}, {300, 50});
    EXPECT_FALSE(Bar()->LengthBn->isEnabled()) << "a kept width is chosen in the list";
    Bar()->MeasuresList->setCurrentRow(-1);
    EXPECT_TRUE(Bar()->LengthBn->isEnabled()) << "the line's length";
    Key(Qt::Key_Return);
    ASSERT_EQ(Bar()->MeasuresList->count(), 2);
    EXPECT_EQ(Bar()->MeasuresList->item(1)->text(), "Length 100.0 \u00b5m (200.0 px)");

    Bar()->MeasuresList->setCurrentRow(0);
    EXPECT_TRUE(Bar()->CriterionLbl->text().isEmpty());
    Bar()->DiameterBn->click();
    EXPECT_EQ(FCriteria, (QList<int>{dfDiameter, 30}));
    EXPECT_EQ(Bar()->CriterionLbl->text(), "Diameter criterion set to 30 \u00b5m");
    KeepShot(FViewer, "measure-criterion");
    FCriterionSet = false;
    Bar()->CriterionLbl->clear();
    Bar()->DiameterBn->click();
    EXPECT_TRUE(Bar()->CriterionLbl->text().isEmpty()) << "a criterion that was not set";
    FCriterionSet = true;
    FCriteria.clear();
    Bar()->DiameterBn->click();

    QStringList boxes;
    {
        ModalScript script([&boxes](QDialog* dialog) {
            boxes << static_cast<QMessageBox*>(dialog)->text();
            dialog->accept();
        });
        Bar()->MeasuresList->setCurrentRow(1);
        Bar()->LengthBn->click();
    }
    EXPECT_EQ(boxes, QStringList{"The line is 0.100 mm long; the length criterion is given in "
                                 "whole millimetres, so a line of at least 0.5 mm is needed."});
    EXPECT_EQ(FCriteria.size(), 2);

    FViewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FViewer));
    Bar()->MeasuresList->setFocus();
    Bar()->MeasuresList->setCurrentRow(0);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Bar()->MeasuresList->count(), 1);
    EXPECT_EQ(FSaved.last().size(), 1);
    EXPECT_EQ(FSaved.last().first().Kind, mkLength);

    FSaving = false;
    Bar()->WidthToolBn->click();
    Drag({120, 150}, {280, 150});
    View()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Bar()->MeasuresList->count(), 1);
    EXPECT_TRUE(Layer()->HasLine()) << "the line stays to be kept again";
}

// Measuring has a help topic of its own; a picture that is not a recorded image has no tools.
TEST_F(MeasureToolsTest, F1OpensTheMeasuringTopicAndOtherPicturesHaveNoTools)
{
    Open(UprightHair());
    WriteProgramHelp({cHelpContent, cHelpPictures, cHelpMeasuring});
    ExpectHelpOnKey(View(), Qt::Key_F1, cHelpMeasuring);
    FViewer->SetPictures("Look", {{QPixmap::fromImage(FImage), "Reference"}}, 0);
    EXPECT_FALSE(Bar()->isVisible());
    View()->setFocus();
    Key(Qt::Key_W);
    EXPECT_FALSE(Layer()->HasLine());
    ExpectHelpOnKey(View(), Qt::Key_F1, cHelpPictures);
}

// Calibrating from the viewer gives the image's scale to what is listed and kept afterwards.
TEST_F(MeasureToolsTest, ACalibrationGivenFromTheViewerRescalesTheMeasurements)
{
    Open(UprightHair());
    Bar()->WidthToolBn->click();
    Drag({120, 150}, {280, 150});
    View()->setFocus();
    Key(Qt::Key_Return);
    ASSERT_EQ(FSaved.size(), 1);
    Bar()->CalibrateBn->click();
    EXPECT_EQ(Bar()->CalibrationLbl->text(), "Calibration 10x objective: 2 \u00b5m per pixel");
    ASSERT_EQ(Bar()->MeasuresList->count(), 1);
    EXPECT_EQ(Bar()->MeasuresList->item(0)->text(),
              TMeasureText::Line(FSaved.first().first(), 2.0));
    Bar()->LengthToolBn->click();
    Layer()->SetLine({100, 50}, {300, 50});
    View()->setFocus();
    Key(Qt::Key_Return);
    ASSERT_EQ(FSaved.size(), 2);
    ASSERT_EQ(FSaved.last().size(), 2);
    EXPECT_NEAR(FSaved.last()[0].Value, FSaved.last()[0].Pixels * 2, 1e-9);
    EXPECT_NEAR(FSaved.last()[1].Value, 400, 1e-9);
}
