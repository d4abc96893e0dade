/*
 * Tests drive the main window's "What's this?" hint window through shared globals: gHintCaption
 * and gHintString are set first, the real pointer is moved, then gHintMu is triggered and
 * gHintForm is checked. The tests cover the right-click menu on a mode button, falling back to the
 * current mode's hint when no text is set, staying inside the client area near its corners, sizing
 * between the form's limits, hiding two seconds after the pointer leaves, and the three ways of
 * closing it. Showing a hint empties gHintString, so each test sets the text again before every
 * trigger.
 */
#include "MainWindowFixture.h"

#include "globalsrc/THintForm.h"
#include "globalsrc/TModeHint.h"
#include "shell/Globals.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// Forty lines of about 55 characters each, every one ending in CRLF. This is tall enough to pass
// cMaxTextHeight, so the size test expects a scroll bar for it.
QString longText()
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QString("Line %1 of a hint that is far too long to show whole.\r\n").arg(i);
    return text;
}
} // namespace

class HintWindow : public MainWindowFixture
{
protected:
    // The central widget is the client area that every point and containment check in these tests
    // is measured against.
    QWidget* Client() const { return FForm->centralWidget(); }
    // "What's this?" chosen with the pointer at a point of the client area.
    void WhatsThisAt(QPoint client)
    {
        // The real cursor is moved before the action fires because the window is placed from where
        // the pointer is. The corner test checks that the pointer ends up inside it.
        QCursor::setPos(Client()->mapToGlobal(client));
        gHintMu->trigger();
    }
};

TEST_F(HintWindow, RightClickOnModeButtonOffersWhatsThisForThatMode)
{
    Open(mdSearch);
    // widgetForAction gives the tool button that the toolbar made for the LearnBn action.
    QWidget* learnButton = FForm->MainTBar->widgetForAction(FForm->action("LearnBn"));
    // Through the window, as the desktop delivers it, so the button gets its context menu.
    const QPoint at = learnButton->mapTo(FForm.get(), learnButton->rect().center());
    QTest::mouseClick(FForm->windowHandle(), Qt::RightButton, {}, at);
    // The context menu opens through the event loop, so the test waits up to 2000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return gHintMenu->isVisible(); }, 2000));
    ASSERT_EQ(gHintMenu->actions().size(), 1);
    EXPECT_EQ(gHintMu->text(), "What's this?");
    gHintMu->trigger();
    // Triggering the action from code leaves the popup open, so it is hidden by hand.
    gHintMenu->hide();

    ASSERT_TRUE(gHintForm->isVisible());
    EXPECT_EQ(gHintForm->findChild<QLabel*>("HintCaption")->text(), "Learn mode");
    EXPECT_TRUE(gHintForm->HintLabel->text().startsWith("Learn mode is a compilation"));
    // The hint's CRLF line ends are shown as plain newlines, so no carriage return reaches the
    // label.
    EXPECT_FALSE(gHintForm->HintLabel->text().contains('\r'));
    // Showing a hint consumes the pending string.
    EXPECT_TRUE(gHintString.isEmpty());
}

TEST_F(HintWindow, NoTextShowsTheCurrentModesHint)
{
    Open(mdLook);
    // A caption is left over but there is no text, so both caption and text come from the current
    // mode's hint.
    gHintCaption = "Something";
    gHintString.clear();
    WhatsThisAt({50, 80});
    EXPECT_EQ(gHintForm->findChild<QLabel*>("HintCaption")->text(), "Look mode");
    EXPECT_EQ(gHintForm->HintLabel->text(),
              QString(TModeHint::Of(mdLook)->text).replace("\r\n", "\n"));
}

// Near every corner of the client area, with short and long texts, the whole window stays inside.
TEST_F(HintWindow, StaysInsideTheClientAreaNearEachCorner)
{
    Open(mdSearch);
    const QRect client = Client()->rect();
    // Each point is 2 px inside two edges. The right edge is at width - 1, so width - 3 sits 2 px
    // in from it.
    const QPoint corners[] = {{2, 2},
                              {client.width() - 3, 2},
                              {2, client.height() - 3},
                              {client.width() - 3, client.height() - 3}};
    // Two texts times four corners makes eight placements.
    for (const QString& text : {QString("Short."), longText()}) {
        for (const QPoint corner : corners) {
            SCOPED_TRACE(
                QString("%1,%2 %3").arg(corner.x()).arg(corner.y()).arg(text.size()).toStdString());
            gHintCaption = "Caption";
            // Set again on every pass because the previous show emptied it.
            gHintString = text;
            WhatsThisAt(corner);
            ASSERT_TRUE(gHintForm->isVisible());
            EXPECT_TRUE(client.contains(gHintForm->geometry()));
            EXPECT_TRUE(gHintForm->geometry().contains(Client()->mapFromGlobal(QCursor::pos())))
                << "the pointer rests inside the window";
        }
    }
}

TEST_F(HintWindow, SizesItselfToItsTextWithinLimits)
{
    Open(mdSearch);
    const struct
    {
        QString text;
        bool scrolls;
    } cases[] = {{"Short.", false}, {longText(), true}};
    for (const auto& c : cases) {
        gHintCaption = "Caption";
        gHintString = c.text;
        WhatsThisAt({10, 10});
        const QSize size = gHintForm->size();
        EXPECT_GE(size.width(), THintForm::cMinSize);
        EXPECT_LE(size.width(), THintForm::cMaxWidth);
        EXPECT_GE(size.height(), THintForm::cMinSize);
        EXPECT_LE(size.height(), THintForm::cMaxHeight);
        QScrollArea* box = gHintForm->ScrollBox1;
        EXPECT_EQ(box->verticalScrollBar()->isVisible(), c.scrolls);
        if (c.scrolls) {
            // A long text caps the scroll box at cMaxTextHeight and scrolls the rest.
            EXPECT_EQ(box->height(), THintForm::cMaxTextHeight);
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            // The scroll position is left at its maximum and the same text is shown again, so a
            // reset to 0 is visible.
            gHintString = c.text;
            WhatsThisAt({10, 10});
            EXPECT_EQ(box->verticalScrollBar()->value(), 0) << "the next hint starts at the top";
        } else {
            // A short text gets exactly the label's height for the viewport's width, plus a 5 px
            // margin.
            EXPECT_EQ(box->height(),
                      gHintForm->HintLabel->heightForWidth(box->viewport()->width()) + 5);
            EXPECT_LT(size.width(), THintForm::cMaxWidth / 2)
                << "a short text gives a narrow window";
        }
    }
}

TEST_F(HintWindow, HidesTwoSecondsAfterThePointerLeaves)
{
    Open(mdSearch);
    WhatsThisAt({40, 60});
    const QPoint inside = QCursor::pos();
    const QPoint outside =
        Client()->mapToGlobal(QPoint(Client()->width() - 5, Client()->height() - 5));
    // The short pause lets the window settle under the pointer before the pointer leaves.
    QTest::qWait(100);
    QCursor::setPos(outside);
    // Leaving starts FEndHintTimer, and coming back stops it.
    ASSERT_TRUE(QTest::qWaitFor([] { return gHintForm->FEndHintTimer->isActive(); }, 1000));
    QCursor::setPos(inside); // back within the two seconds: it stays
    ASSERT_TRUE(QTest::qWaitFor([] { return !gHintForm->FEndHintTimer->isActive(); }, 1000));
    // Waiting 2500 ms, longer than the two-second delay, shows that the stopped timer hid nothing.
    QTest::qWait(2500);
    EXPECT_TRUE(gHintForm->isVisible());

    // Timed from just before the pointer leaves. 2000 ms less 5% is 1900, and the bound of 1850
    // leaves a further 50 ms of margin.
    QElapsedTimer clock;
    clock.start();
    QCursor::setPos(outside);
    EXPECT_TRUE(QTest::qWaitFor([] { return !gHintForm->isVisible(); }, 4000));
    // A coarse Qt timer may fire up to 5% early, and the clock rounds down to milliseconds.
    EXPECT_GE(clock.elapsed(), 1850);
}

TEST_F(HintWindow, ClickElsewhereCloseBoxAndEscapeHideIt)
{
    Open(mdSearch);
    // A click on another panel of the main window, the close button, and Escape sent to the main
    // window.
    const std::function<void()> ways[] = {
        [&] {
            QTest::mouseClick(FForm->LeftPanel, Qt::LeftButton, {}, {5, 5});
        },
        [&] {
            QTest::mouseClick(gHintForm->findChild<QToolButton*>("HintCloseBn"), Qt::LeftButton);
        },
        [&] { QTest::keyClick(FForm.get(), Qt::Key_Escape); },
    };
    for (const auto& hideIt : ways) {
        // Reopened before each way, because the previous way hid it.
        WhatsThisAt({300, 200});
        ASSERT_TRUE(gHintForm->isVisible());
        hideIt();
        EXPECT_FALSE(gHintForm->isVisible());
    }
    WhatsThisAt({300, 200});
    // A click on the hint's own label must not count as a click elsewhere.
    QTest::mouseClick(gHintForm->HintLabel, Qt::LeftButton);
    EXPECT_TRUE(gHintForm->isVisible()) << "a click inside keeps it";
}
