#include "platform/THelpViewer.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "WhenShown.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// The program's help file as the viewer finds it beside the program: long topic titles, the
// last topic far down, and no title of its own.
QString writeHelpFile()
{
    QByteArray html = "<html><body><a name=\"100\">The main window</a>";
    for (int i = 0; i < 200; ++i)
        html += "<p>Paragraph " + QByteArray::number(i) + "</p>";
    html += "<h2><a name=\"160\">Program paths: the data and user directories, and what each of "
            "them holds</a></h2><p>Paths.</p>";
    const QString file = QCoreApplication::applicationDirPath() + "/vellora.hlp";
    writeFile(file, html + "</body></html>");
    return file;
}

// A window of the program that asks for help, standing where the user left it.
class Caller : public QWidget
{
public:
    Caller()
    {
        setGeometry(20, 30, 240, 180);
        show();
    }
};
} // namespace

TEST(HelpViewer, OpensTheProgramHelpAtTheContextOnceForAllCallers)
{
    const QString file = writeHelpFile();
    Caller caller;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
    QPointer<THelpViewer> viewer = THelpViewer::ShowHelp(160, &caller);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_EQ(viewer->file(), file);
    EXPECT_EQ(viewer->windowTitle(), "Vellora Help");
    const int atPaths = viewer->browser()->verticalScrollBar()->value();
    EXPECT_GT(atPaths, viewer->browser()->viewport()->height());
    EXPECT_EQ(viewer->topics()->count(), 2);

    EXPECT_EQ(THelpViewer::ShowHelp(100, &caller), viewer);
    EXPECT_LT(viewer->browser()->verticalScrollBar()->value(), atPaths / 10);
    EXPECT_EQ(THelpViewer::Find(file), viewer);
}

// Escape closes the window wherever the keyboard is in it.
TEST(HelpViewer, EscapeClosesIt)
{
    writeHelpFile();
    Caller caller;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
    const struct
    {
        const char* name;
        QWidget* (*focus)(THelpViewer*);
    } cases[] = {
        {"filter", [](THelpViewer* v) -> QWidget* { return v->filter(); }},
        {"topics", [](THelpViewer* v) -> QWidget* { return v->topics(); }},
        {"document", [](THelpViewer* v) -> QWidget* { return v->browser(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<THelpViewer> viewer = THelpViewer::ShowHelp(100, &caller);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
        QWidget* focus = c.focus(viewer);
        focus->setFocus();
        if (focus == viewer->filter())
            QTest::keyClicks(focus, "main");
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.isNull(); }, 2000));
    }
}

TEST(HelpViewer, ContentsAreAsWideAsTheirTitles)
{
    writeHelpFile();
    Caller caller;
    THelpViewer* viewer = THelpViewer::ShowHelp(0, &caller);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    QListWidget* topics = viewer->topics();
    EXPECT_FALSE(topics->horizontalScrollBar()->isVisible());
    for (int i = 0; i < topics->count(); ++i)
        EXPECT_LE(topics->visualItemRect(topics->item(i)).width(), topics->viewport()->width());
    const int longest = topics->fontMetrics().horizontalAdvance(topics->item(1)->text());
    EXPECT_GE(topics->viewport()->width(), longest);
    delete viewer;
}

// The help window is a window of its own, not kept above the caller, placed beside it, and it
// goes when the program's windows go.
TEST(HelpViewer, StandsBesideTheCallerOnItsOwn)
{
    writeHelpFile();
    auto* caller = new Caller;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caller));
    QPointer<THelpViewer> viewer = THelpViewer::ShowHelp(0, caller);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = caller->screen()->availableGeometry();
    EXPECT_EQ(
        viewer->frameGeometry(),
        THelpViewer::Placement(caller->frameGeometry(), viewer->frameGeometry().size(), screen));
    EXPECT_TRUE(screen.contains(viewer->frameGeometry()));
    delete caller;
    EXPECT_TRUE(viewer.isNull());
}

// Help asked for from a modal dialog takes the keyboard while the dialog is up, and closes
// with the dialog.
TEST(HelpViewer, CanBeUsedWhileAModalDialogIsUp)
{
    writeHelpFile();
    Caller caller;
    auto* dialog = new QDialog(&caller);
    QPointer<THelpViewer> viewer;
    QString typed;
    whenShown<QDialog>([&](QDialog* shown) {
        viewer = THelpViewer::ShowHelp(0, shown);
        if (!viewer || !QTest::qWaitForWindowExposed(viewer))
            return shown->reject();
        viewer->filter()->setFocus();
        QTest::keyClick(viewer->windowHandle(), Qt::Key_P);
        typed = viewer->filter()->text();
        shown->reject();
    });
    dialog->exec();
    EXPECT_EQ(typed, "p");
    ASSERT_FALSE(viewer.isNull());
    delete dialog;
    EXPECT_TRUE(viewer.isNull());
}

TEST(HelpViewer, PlacementBesideThenCentredInsideTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(800, 600);
    const struct
    {
        QRect caller;
        QRect placed;
    } cases[] = {
        {{0, 100, 700, 500}, {700, 100, 800, 600}},   // room on the right
        {{850, 100, 700, 500}, {50, 100, 800, 600}},  // room on the left only
        {{0, 0, 1000, 500}, {800, 0, 800, 600}},      // the right holds half: overlaps a little
        {{700, 0, 800, 500}, {0, 0, 800, 600}},       // more room on the left than the right
        {{100, 50, 1400, 900}, {400, 200, 800, 600}}, // no room: centred over it
        {{850, 700, 700, 300}, {50, 400, 800, 600}},  // kept above the screen's bottom
        {{0, 0, 1600, 1000}, {400, 200, 800, 600}},   // nothing to stand beside
    };
    for (const auto& c : cases)
        EXPECT_EQ(THelpViewer::Placement(c.caller, size, screen), c.placed)
            << c.caller.x() << "," << c.caller.y();
    EXPECT_EQ(THelpViewer::Placement({0, 0, 10, 10}, {2000, 1200}, screen), screen);
}

// A program run from its distribution tree has its help beside it; an installed one under
// ../share/vellora. The copy beside the program wins when both are there.
TEST(HelpViewer, FindsTheHelpBesideTheProgramElseInTheInstalledShare)
{
    const QString root = testHome() + "/installed";
    const QString bin = root + "/bin/vellora.hlp";
    const QString shared = root + "/share/vellora/vellora.hlp";
    writeFile(shared, "<html></html>");
    EXPECT_EQ(THelpViewer::installedCopy(bin), shared);
    EXPECT_EQ(THelpViewer::installedCopy(root + "/bin/tutorial.hlp"), root + "/bin/tutorial.hlp");
    writeFile(bin, "<html></html>");
    EXPECT_EQ(THelpViewer::installedCopy(bin), bin);
}
