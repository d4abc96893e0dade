/*
 * Tests the error and information message boxes through whenShown, whose callback gets each
 * QMessageBox while it is up. The callback records what the box shows, acts on it, and closes it
 * with a key so the call that opened it can return. The help case writes a long help page with two
 * anchors far apart, so the viewer's scroll position shows which anchor it opened at.
 * Parameterised suites cover the Help button against F1, and Return against Escape.
 */
#include "core/ErrorDlg.h"
#include "core/ShowMessage.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"

#include "TestFiles.h"
#include "WhenShown.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
// One help case: the context given to ErrorDlg, whether help is asked for by F1 rather than the
// button, and whether the help window should then be up beside the box.
struct HelpCase
{
    int context;
    bool byF1; // otherwise the Help button is clicked
    bool opens;
};

// The test writes the help page to this path and finds the viewer by the same path, so both must
// agree.
QString helpFile()
{
    return QCoreApplication::applicationDirPath() + "/" + cHelpFile;
}
} // namespace

class ErrorBoxHelp : public ::testing::TestWithParam<HelpCase>
{
};

// A box with a help context offers Help; Help (or F1) opens the help window at that context
// and leaves the box up until OK.
TEST_P(ErrorBoxHelp, OpensTheHelpAtItsContext)
{
    const HelpCase c = GetParam();
    // Two hundred paragraphs separate the two anchors, so a viewer opened at the second sits past
    // half its scroll range and one at the first does not.
    QByteArray html = "<html><body><a name=\"100\">Start</a>";
    for (int i = 0; i < 200; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    writeFile(helpFile(), html + "<a name=\"160\">Paths</a><p>End</p></body></html>");

    QStringList buttons;
    bool upWithHelp = false;
    int scrolled = -1;
    int scrollRange = 0;
    // Runs while the box is modal, so the viewer is sampled before Escape closes the box.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        if (c.byF1)
            QTest::keyClick(box, Qt::Key_F1);
        else if (QAbstractButton* help = box->button(QMessageBox::Help))
            QTest::mouseClick(help, Qt::LeftButton);
        const THelpViewer* viewer = THelpViewer::Find(helpFile());
        // Help must open the viewer without closing the box, so both have to be visible at the
        // same moment.
        upWithHelp = box->isVisible() && viewer && viewer->isVisible();
        if (viewer) {
            scrolled = viewer->browser()->verticalScrollBar()->value();
            scrollRange = viewer->browser()->verticalScrollBar()->maximum();
        }
        // Ends the modal box so ErrorDlg returns and the expectations below can run.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ErrorDlg("Something failed", c.context);

    // Context 0 gives OK alone; any other context adds Help.
    EXPECT_EQ(buttons.size(), c.context ? 2 : 1);
    EXPECT_TRUE(buttons.contains("OK"));
    EXPECT_EQ(upWithHelp, c.opens);
    if (c.opens) {
        EXPECT_EQ(scrolled > scrollRange / 2, c.context == cHelpInstall);
    }
    // Removes the viewer so the next case cannot find one left from this case.
    delete THelpViewer::Find(helpFile());
}

INSTANTIATE_TEST_SUITE_P(ButtonAndKey, ErrorBoxHelp,
                         ::testing::Values(HelpCase{cHelpInstall, false, true},
                                           HelpCase{cHelpInstall, true, true},
                                           HelpCase{cHelpContent, false, true},
                                           HelpCase{0, true, false}, HelpCase{0, false, false}));

class InformationBoxKeys : public ::testing::TestWithParam<Qt::Key>
{
};

// The information box shows the text with its icon and only OK, which both keys press.
TEST_P(InformationBoxKeys, ShowsTheTextAndClosesOnTheKey)
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    bool closed = false;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        QTest::keyClick(box, GetParam());
        // OK is the only button, so Return and Escape must both close the box.
        closed = !box->isVisible();
    });
    ShowMessage("Searching ignores the location");
    EXPECT_EQ(text, "Searching ignores the location");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(EnterAndEscape, InformationBoxKeys,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Escape));
