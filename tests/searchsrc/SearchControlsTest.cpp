/*
 * Tests key routing, focus, painting and scrolling for the search controls. TKeyRig nests the
 * control inside a recording container inside a recording form, and each key case states which of
 * the form, the container and the control's FOnKeyDown handler receive Key_A. The typed suite runs
 * every key case for both TDrawPanel and TKeyImage. Further tests check that FOnPaint draws after
 * the panel's own Paint, that THwScrollBox reports scroll steps and that AddTop stacks widgets.
 */
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TKeyImage.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A widget that notes every key that reaches it and passes it on, as a plain container does.
class TKeyRecorder : public QWidget
{
public:
    using QWidget::QWidget;
    // The keys that reached this widget, in the order they arrived.
    QList<int> FKeys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        FKeys << event->key();
        // Ignoring the key lets Qt pass it on to the parent, so the form sees whatever the
        // container did not take.
        event->ignore();
    }
};

// A form holding a container holding the control under test, plus the control's own handler.
template <class TControl> struct TKeyRig
{
    TKeyRecorder form;
    // Both widgets are owned through the parent chain and are deleted with the form when the rig
    // goes out of scope.
    TKeyRecorder* middle = new TKeyRecorder(&form);
    TControl* control = new TControl(middle);
    // The keys the control's own FOnKeyDown handler received.
    QList<int> own;
};

enum class THandler
{
    hnNone,
    hnKeeps,
    hnSwallows
};

struct TKeyCase
{
    const char* name;
    bool preview;
    THandler handler;
    QList<int> form, middle, own;
};

// With key preview on, only the form gets the key, so neither the container nor the control's
// handler sees it.
const TKeyCase cKeyCases[] = {
    {"preview: the form alone sees it", true, THandler::hnKeeps, {Qt::Key_A}, {}, {}},
    {"own handler keeps it: passed on",
     false,
     THandler::hnKeeps,
     {Qt::Key_A},
     {Qt::Key_A},
     {Qt::Key_A}},
    {"own handler swallows it", false, THandler::hnSwallows, {}, {}, {Qt::Key_A}},
    {"no handler: passed on", false, THandler::hnNone, {Qt::Key_A}, {Qt::Key_A}, {}},
};

template <class TControl> class KeyRuleTest : public ::testing::Test
{
};
using TKeyControls = ::testing::Types<TDrawPanel, TKeyImage>;
TYPED_TEST_SUITE(KeyRuleTest, TKeyControls);
} // namespace

TYPED_TEST(KeyRuleTest, FormWithKeyPreviewFirstThenOwnEventThenDefault)
{
    for (const TKeyCase& c : cKeyCases) {
        SCOPED_TRACE(c.name);
        TKeyRig<TypeParam> rig;
        TKeyPreview::SetKeyPreview(&rig.form, c.preview);
        // With no handler installed, the hnNone case tests the control's default path.
        if (c.handler != THandler::hnNone)
            rig.control->FOnKeyDown = [&rig, swallow = c.handler == THandler::hnSwallows](
                                          int& key, Qt::KeyboardModifiers) {
                rig.own << key;
                // Zeroing the key is how the handler swallows it; the expected lists then give the
                // form and the container nothing.
                if (swallow)
                    key = 0;
            };
        QTest::keyClick(rig.control, Qt::Key_A);
        EXPECT_EQ(rig.form.FKeys, c.form);
        EXPECT_EQ(rig.middle->FKeys, c.middle);
        EXPECT_EQ(rig.own, c.own);
    }
}

TYPED_TEST(KeyRuleTest, TakesTheFocusAndTabLeavesIt)
{
    TKeyRig<TypeParam> rig;
    // A focusable sibling gives Tab somewhere to move to.
    auto* next = new QWidget(rig.middle);
    next->setFocusPolicy(Qt::StrongFocus);
    rig.control->FOnKeyDown = [&rig](int& key, Qt::KeyboardModifiers) { rig.own << key; };
    rig.form.show();
    // Focus can only be taken in an active window, hence the wait before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.form));
    rig.control->setFocus();
    ASSERT_TRUE(rig.control->hasFocus());
    QTest::keyClick(rig.control, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    // Tab moves the focus and never reaches the control's handler.
    EXPECT_TRUE(rig.own.isEmpty());
}

namespace {
class TFilledPanel : public TDrawPanel
{
public:
    using TDrawPanel::TDrawPanel;

protected:
    // Blue over the whole panel, so a red corner can only come from FOnPaint drawing afterwards.
    void Paint(QPainter& canvas) override { canvas.fillRect(rect(), Qt::blue); }
};
} // namespace

TEST(DrawPanelTest, OnPaintDrawsOverWhatThePanelPainted)
{
    TFilledPanel panel(nullptr);
    panel.resize(20, 10);
    int calls = 0;
    panel.FOnPaint = [&calls](QPainter& canvas) {
        ++calls;
        canvas.fillRect(0, 0, 5, 5, Qt::red);
    };
    // grab renders the panel once, so exactly one FOnPaint call is expected.
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 8), QColor(Qt::blue));
}

TEST(HwScrollBoxTest, EveryScrollStepReportsDirectionAndPosition)
{
    const struct
    {
        Qt::Orientation orientation;
        QSize content;
    } cases[] = {{Qt::Vertical, {50, 1000}}, {Qt::Horizontal, {1000, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        THwScrollBox box(nullptr);
        box.resize(200, 200);
        // Content larger than the 200-pixel box in one direction only, so only that scroll bar can
        // move.
        box.Box()->setMinimumSize(c.content);
        box.show();
        QList<std::pair<Qt::Orientation, int>> steps;
        box.FOnScroll = [&steps](Qt::Orientation orientation, int position) {
            steps.append({orientation, position});
        };
        QScrollBar* bar =
            c.orientation == Qt::Vertical ? box.verticalScrollBar() : box.horizontalScrollBar();
        // A single step moves the bar off 0, and its new value is the first position expected in
        // the reports.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const int first = bar->value();
        bar->setValue(300);
        // Setting the same value again changes nothing, so only two reports are expected.
        bar->setValue(300);
        const QList<std::pair<Qt::Orientation, int>> expected{{c.orientation, first},
                                                              {c.orientation, 300}};
        EXPECT_GT(first, 0);
        EXPECT_EQ(steps, expected);
    }
}

TEST(HwScrollBoxTest, AddTopStacksControlsFullWidthInOrder)
{
    THwScrollBox box(nullptr);
    box.resize(300, 400);
    auto* first = new QWidget;
    auto* second = new QWidget;
    first->setFixedHeight(40);
    second->setFixedHeight(60);
    box.AddTop(first);
    box.AddTop(second);
    box.show();
    // Processing events lets the layout apply its geometry after show.
    QCoreApplication::processEvents();
    EXPECT_EQ(first->geometry(), QRect(0, 0, box.viewport()->width(), 40));
    // The second widget starts at y 40, the first widget's fixed height, and both span the
    // viewport's width.
    EXPECT_EQ(second->geometry(), QRect(0, 40, box.viewport()->width(), 60));
}
