/*
 * Tests the introduction and splash windows by driving them with real key presses, window-state
 * changes and pictures of chosen sizes. The introduction tests open the dialog, focus one of its
 * three named buttons and check whether it closes with a result, stays open with a help viewer, or
 * only moves the focus. The help viewers are located through THelpViewer::Find by the full path of
 * a help file beside the executable, so the files are written there first and each viewer found is
 * deleted. The layout tests compare button positions against those of a form built with a
 * one-pixel picture.
 */
#include "platform/THelpViewer.h"
#include "shell/TIntroForm.h"
#include "shell/TSplashForm.h"

#include "TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The introduction window opens the help documents beside the program.
void writeHelpFiles()
{
    // Both help files get the same small HTML page, enough for a viewer to open either one.
    for (const char* name : {"vellora.hlp", "tutorial.hlp"})
        writeFile(QCoreApplication::applicationDirPath() + "/" + name,
                  "<html><body><a name=\"1000\"></a><h1>Help</h1></body></html>");
}

// One key pressed on one focused button, with what should follow: a dialog result, or the window
// staying open with the named help file shown.
struct KeyCase
{
    const char* focused;
    int key;
    int expectedResult; // -1: the window stays open
    // Path of the help file relative to the application directory; empty when the dialog is
    // expected to close.
    const char* helpFile;
};
} // namespace

class IntroKeys : public ::testing::TestWithParam<KeyCase>
{
};

// For a negative expected result the help viewer must be open and visible; for any other value the
// form must be hidden with exactly that result.
TEST_P(IntroKeys, KeyActsOnFocusedControl)
{
    writeHelpFiles();
    const KeyCase c = GetParam();
    // A null parent gives a top-level dialog, so it can be exposed and given focus on its own.
    TIntroForm form(nullptr);
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QPushButton* focus = form.findChild<QPushButton*>(c.focused);
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    // The key goes straight to the focused button, so the result depends on which control has the
    // focus and not on a default button.
    QTest::keyClick(focus, Qt::Key(c.key));

    if (c.expectedResult < 0) {
        EXPECT_TRUE(form.isVisible());
        THelpViewer* viewer =
            THelpViewer::Find(QCoreApplication::applicationDirPath() + "/" + c.helpFile);
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        // Deleting the viewer keeps later cases, which also look viewers up with Find, from seeing
        // one left over from this case.
        delete viewer;
    } else {
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.expectedResult);
    }
}

// The cases show that any key except Escape activates the focused button, including letters, Space
// and F5. Escape always rejects, even when Tutorial has the focus.
INSTANTIATE_TEST_SUITE_P(AnyKeyNotOnlyEnter, IntroKeys,
                         ::testing::Values(KeyCase{"RunBn", Qt::Key_Return, QDialog::Accepted, ""},
                                           KeyCase{"RunBn", Qt::Key_A, QDialog::Accepted, ""},
                                           KeyCase{"RunBn", Qt::Key_Space, QDialog::Accepted, ""},
                                           KeyCase{"RunBn", Qt::Key_Escape, QDialog::Rejected, ""},
                                           KeyCase{"TutBn", Qt::Key_Escape, QDialog::Rejected, ""},
                                           KeyCase{"TutBn", Qt::Key_Return, -1, "tutorial.hlp"},
                                           KeyCase{"TutBn", Qt::Key_X, -1, "tutorial.hlp"},
                                           KeyCase{"ReadMeBn", Qt::Key_F5, -1, "vellora.hlp"}));

// A navigation key pressed on one button, and the button that must have the focus afterwards.
struct FocusCase
{
    const char* focused;
    int key;
    const char* next;
};

class IntroFocusKeys : public ::testing::TestWithParam<FocusCase>
{
};

// Tab, Shift+Tab and the arrows move between the three buttons, round from the last to the
// first, without starting anything; the focused button shows it has the focus.
TEST_P(IntroFocusKeys, MoveTheFocusAndStartNothing)
{
    const FocusCase c = GetParam();
    TIntroForm form(nullptr);
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* from = form.findChild<QPushButton*>(c.focused);
    auto* to = form.findChild<QPushButton*>(c.next);
    from->setFocus();
    // Both buttons are captured before the key so the test can check that each one's look changes:
    // one gains the focus marking and the other loses it.
    const QImage fromFocused = from->grab().toImage();
    const QImage toUnfocused = to->grab().toImage();
    QTest::keyClick(from, Qt::Key(c.key));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(to->hasFocus());
    EXPECT_NE(to->grab().toImage(), toUnfocused);
    EXPECT_NE(from->grab().toImage(), fromFocused);
    // No tutorial viewer may exist after a focus move, which would show the key had activated
    // Tutorial.
    EXPECT_EQ(THelpViewer::Find(QCoreApplication::applicationDirPath() + "/tutorial.hlp"), nullptr);
}

// The order is Run, Tutorial, Help. Tab and Down or Right go forward, Backtab and Up or Left go
// back, and each wraps at the ends; for example Backtab on Run goes to Help.
INSTANTIATE_TEST_SUITE_P(TabAndArrows, IntroFocusKeys,
                         ::testing::Values(FocusCase{"RunBn", Qt::Key_Tab, "TutBn"},
                                           FocusCase{"TutBn", Qt::Key_Tab, "ReadMeBn"},
                                           FocusCase{"ReadMeBn", Qt::Key_Tab, "RunBn"},
                                           FocusCase{"RunBn", Qt::Key_Backtab, "ReadMeBn"},
                                           FocusCase{"TutBn", Qt::Key_Up, "RunBn"},
                                           FocusCase{"TutBn", Qt::Key_Down, "ReadMeBn"},
                                           FocusCase{"ReadMeBn", Qt::Key_Right, "RunBn"},
                                           FocusCase{"RunBn", Qt::Key_Left, "ReadMeBn"}));

TEST(IntroForm, ModifierKeyAloneDoesNothing)
{
    TIntroForm form(nullptr);
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Shift alone must not count as the "any key" that activates Run.
    QTest::keyClick(form.RunBn, Qt::Key_Shift);
    EXPECT_TRUE(form.isVisible());
}

TEST(IntroForm, MinimisingEndsWithoutRunning)
{
    TIntroForm form(nullptr);
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
    // The change of window state is handled through the event loop, so events are processed before
    // the form is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(IntroForm, RunIsFocusedFirstAndTextsStandAsGiven)
{
    TIntroForm form(nullptr);
    // show() rather than open() is used here, so the first focus comes from the form itself.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.RunBn->hasFocus());
    EXPECT_EQ(form.windowTitle(), "Vellora");
    EXPECT_EQ(form.RunBn->text(), "Run");
    EXPECT_EQ(form.TutBn->text(), "Tutorial");
    EXPECT_EQ(form.ReadMeBn->text(), "Help");
}

// 489x410 is the window size when the picture is smaller. A wider or taller picture sets the
// window's size, and the expected shift is half the excess, rounded down. For example, a width of
// 600 gives (600 - 489) / 2 = 55 and a height of 501 gives (501 - 410) / 2 = 45.
TEST(IntroForm, LargerPictureWidensWindowAndCentresDesign)
{
    const struct
    {
        QSize picture;
        QSize client;
        QPoint shift;
    } cases[] = {
        {{200, 100}, {489, 410}, {0, 0}},
        {{600, 410}, {600, 410}, {55, 0}},
        {{489, 501}, {489, 501}, {0, 45}},
        {{700, 600}, {700, 600}, {105, 95}},
    };
    // A one-pixel picture is smaller than the layout, like the first case, so its Run button
    // position serves as the unshifted reference.
    const QPoint designRun = TIntroForm(nullptr, QPixmap(QSize(1, 1))).RunBn->pos();
    for (const auto& c : cases) {
        QPixmap picture(c.picture);
        picture.fill(Qt::white);
        TIntroForm form(nullptr, picture);
        EXPECT_EQ(form.size(), c.client) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(form.RunBn->pos(), designRun + c.shift);
        // The label and the bevel keep their fixed vertical gap of 58 whatever the picture, so the
        // layout moves as one block.
        EXPECT_EQ(form.Bevel1->pos() - form.Labelb->pos(), QPoint(0, 58));
    }
}

TEST(SplashForm, IsExactlyTheSizeOfItsPicture)
{
    // The splash window has no margin, and its image fills it from the origin.
    for (const QSize size : {QSize(490, 420), QSize(800, 600), QSize(300, 200)}) {
        QPixmap picture(size);
        picture.fill(Qt::darkGreen);
        TSplashForm splash(picture);
        EXPECT_EQ(splash.size(), size);
        EXPECT_EQ(splash.Image1->geometry(), QRect(QPoint(0, 0), size));
    }
    // Without a picture the splash window has a size of its own, 490x420.
    EXPECT_EQ(TSplashForm().size(), QSize(490, 420));
}
