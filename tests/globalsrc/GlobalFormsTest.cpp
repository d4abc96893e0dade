/*
 * Tests the message-list form and the about box by driving them as a user would. The message-list
 * form collects lines added after `initialise` and, once `Finish` is called, waits until the user
 * ends it in one of four ways. The parameterised test arms a timer before `Finish` so that the
 * user's action runs inside that wait. While the operation still runs, the form refuses to close.
 * The about-box tests check its fixed texts and keyboard reach, route each address it opens to a
 * recorder, and check that a browser which cannot start is reported in a message box.
 */
#include "Mnemonics.h"
#include "WhenShown.h"
#include "globalsrc/TAboutForm.h"
#include "globalsrc/TMouseLabel2.h"
#include "globalsrc/TShowMsgForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

// How the user ends the wait at the end of the message list.
struct FinishCase
{
    // Also becomes the test's name through the suite's name generator, so it holds only letters.
    const char* name;
    // The user's action, run from the timer while `Finish` is waiting.
    std::function<void(TShowMsgForm&)> end;
};

class MessageList : public ::testing::TestWithParam<FinishCase>
{
};

TEST_P(MessageList, WaitsOnTopUntilTheUserFinishes)
{
    TShowMsgForm form(nullptr);
    form.show();
    form.initialise(nullptr, "Checking the tables");
    form.Add("species: 146 records");
    form.Add("family: 27 records");
    EXPECT_EQ(form.Memo1->toPlainText(), "species: 146 records\nfamily: 27 records");
    EXPECT_FALSE(form.OKBtn->isVisible());

    // The caller waits in Finish; the user acts a moment later.
    bool waited = false;
    // The timer can only fire if `Finish` keeps the event loop running while it waits; otherwise
    // `waited` stays false.
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Taken at the moment the user acts. The form must still be shown, the OK button must now
        // be visible, and every button must carry a mnemonic.
        waited =
            form.isVisible() && form.OKBtn->isVisible() && ButtonsWithoutMnemonic(&form).isEmpty();
        GetParam().end(form);
    });
    // Started before `Finish`, so it is already armed when the wait begins.
    user.start(300);
    form.Finish();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MessageList,
    ::testing::Values(
        FinishCase{"FinishButton",
                   [](TShowMsgForm& f) { QTest::mouseClick(f.OKBtn, Qt::LeftButton); }},
        FinishCase{"Enter", [](TShowMsgForm& f) { QTest::keyClick(&f, Qt::Key_Return); }},
        FinishCase{"Escape", [](TShowMsgForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        FinishCase{"CloseBox", [](TShowMsgForm& f) { f.close(); }}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

// Without `Finish` the form is still in its running state, so neither the close box nor Escape
// hides it.
TEST(MessageList, CloseBoxIsRefusedWhileTheOperationRuns)
{
    TShowMsgForm form(nullptr);
    form.show();
    form.initialise(nullptr, "Checking");
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

// Receives the addresses the desktop is asked to open.
class AddressRecorder : public QObject
{
    Q_OBJECT
public:
    // The addresses in the order they were opened, so the test can compare the tab order too.
    QList<QUrl> FOpened;
public slots:
    // A slot, because `setUrlHandler` reaches it by the method name "open" with the address as its
    // argument.
    void open(const QUrl& url) { FOpened << url; }
};

TEST(AboutBox, TextsAndOnlyDemonstrationData)
{
    TAboutForm about(nullptr);
    EXPECT_EQ(about.windowTitle(), "Vellora");
    EXPECT_EQ(about.VersionLabel->text(), "Vellora Version 1.00");
    EXPECT_EQ(about.DescLabel->text(),
              "Software to support mammal identification from analysis of hair samples.");
    EXPECT_TRUE(about.DemoLabel->text().contains("demonstration set"));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(ButtonsWithoutMnemonic(&about), QStringList());
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible()) << "Enter acts on Close";
}

// Each address label, reached with Tab and followed with Enter, opens its own address.
TEST(AboutBox, EachAddressOpensItself)
{
    AddressRecorder recorder;
    // Both schemes the labels use go to the recorder instead of the desktop.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    QDesktopServices::setUrlHandler("mailto", &recorder, "open");
    TAboutForm about(nullptr);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QList<QUrl> expected;
    for (int i = 0; i < 2; ++i) {
        // Mail address then web address for each of the two pairs; this is the order the four Tab
        // presses below must visit them.
        expected << QUrl("mailto:" + about.FEmailLabels[i]->address() + "?Subject=Vellora");
        expected << QUrl(about.FWebLabels[i]->address());
    }
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    // Focus starts on Close, so each Tab lands on the next address label.
    ASSERT_EQ(QApplication::focusWidget(), about.CloseBn);
    for (int tab = 0; tab < 4; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(qobject_cast<TMouseLabel2*>(QApplication::focusWidget()), nullptr) << tab;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_EQ(recorder.FOpened, expected);
    EXPECT_TRUE(about.isVisible()) << "Enter on an address does not close the box";
}

TEST(AboutBox, BrowserThatCannotStartIsReported)
{
    // The old PATH is kept so it can be put back right after the call, before any expectation is
    // checked.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    qunsetenv("BROWSER");
    QString shown;
    // Registered before the call because the message box is modal; the callback records its text
    // and accepts it so the call can return.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    TAboutForm::OpenWebAddress("https://www.vellora.example/");
    qputenv("PATH", path);
    EXPECT_EQ(shown, "There was a problem starting your Web Browser");
}

#include "GlobalFormsTest.moc"
