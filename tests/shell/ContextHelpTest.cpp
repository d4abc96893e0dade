/*
 * Tests of context help. ContextOf takes a widget's helpContext property, else the nearest
 * ancestor's, else the contents topic. F1 must open exactly one help viewer from the main window,
 * and one over a modal dialog. F1 on Show excluded and in the open Recorded images menu must show
 * their own topics and close the menu.
 */
#include "MainWindowFixture.h"
#include "SearchFixture.h"

#include "HelpTopics.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "platform/THelpViewer.h"
#include "searchsrc/TSearchForm.h"
#include "shell/TContextHelp.h"
#include "treesrc/TSearchTreeForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>

namespace {
void writeHelpFile()
{
    // A minimal help file next to the program, holding three numbered anchors, each followed by a
    // heading.
    writeFile(QCoreApplication::applicationDirPath() + "/vellora.hlp",
              "<html><body><a name=\"100\"></a><h1>Contents</h1><a name=\"120\"></a><h1>Search</h1>"
              "<a name=\"121\"></a><h1>Groups</h1></body></html>");
}

// The help windows showing: they are windows of their own.
QList<THelpViewer*> openViewers()
{
    QList<THelpViewer*> viewers;
    // Only visible viewers among the top-level windows count, so hidden ones left from earlier are
    // ignored.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(window); viewer && viewer->isVisible())
            viewers << viewer;
    return viewers;
}
} // namespace

TEST(ContextHelp, ContextOfTheControlOrTheNearestAroundIt)
{
    QWidget window;
    // The page has no context of its own, so the box without one climbs past the page to the
    // window's 140.
    window.setProperty("helpContext", 140);
    auto* page = new QWidget(&window);
    auto* own = new QLineEdit(page);
    own->setProperty("helpContext", 141);
    auto* inherits = new QLineEdit(page);
    QWidget alone;
    EXPECT_EQ(TContextHelp::ContextOf(own), 141);
    EXPECT_EQ(TContextHelp::ContextOf(inherits), 140);
    // A widget with no property and no parent falls back to the contents topic, as null does.
    EXPECT_EQ(TContextHelp::ContextOf(&alone), cHelpContent);
    EXPECT_EQ(TContextHelp::ContextOf(nullptr), cHelpContent);
}

class ContextHelpKey : public MainWindowFixture
{
};

// F1 opens one help window, even though the contents item carries F1 too.
TEST_F(ContextHelpKey, F1InTheMainWindowOpensOneHelpWindow)
{
    writeHelpFile();
    Open(mdSearch);
    // The box is a child of the search form and has no context of its own; only the number of
    // viewers is checked.
    auto* box = new QLineEdit(FForm->FSearch);
    box->show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    const auto viewers = openViewers();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers.front()->file().endsWith("/vellora.hlp"));
}

// F1 reaches a modal dialog's controls too; the help window opens over the dialog.
TEST_F(ContextHelpKey, F1InAModalDialog)
{
    writeHelpFile();
    Open(mdSearch);
    // The guard is stopped so the dialog can run. The handler runs while the dialog is shown, and
    // reject lets the trigger return.
    FModalGuard.stop();
    int viewers = -1;
    bool overTheDialog = false;
    whenShown<QDialog>([&](QDialog* shown) {
        auto* name = shown->findChild<QComboBox*>("SpecListCb");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F1);
        const auto open = openViewers();
        viewers = open.size();
        // Comparing window handles shows that the viewer is transient for the dialog, not for the
        // main window.
        overTheDialog = viewers == 1 &&
                        open.front()->windowHandle()->transientParent() == shown->windowHandle();
        shown->reject();
    });
    FForm->action("GroupBn")->trigger();
    EXPECT_EQ(viewers, 1);
    EXPECT_TRUE(overTheDialog);
}

// F1 on "Show excluded", and F1 in the open Recorded images menu, open the topics of their own;
// the menu closes for the help.
class NewToolsHelpKey : public SearchFixture
{
};

TEST_F(NewToolsHelpKey, F1OnShowExcludedAndInTheRecordedImagesMenuOpensTheirTopics)
{
    WriteProgramHelp({cHelpContent, cHelpSearch, cHelpShowExcluded, cHelpTwain, cHelpTwainMenu});
    Open(mdSearch);
    ExpectHelpOnKey(FForm->FSearchTree->ShowExcludedCb, Qt::Key_F1, cHelpShowExcluded);

    ShowPage(TSearchForm::cXctTab);
    Click("SearchTwainBn");
    FForm->activateWindow();
    // The main window must be active for Alt+R to open its menu.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    QMenu* menu = FForm->menu("TwainMu");
    QTest::keyClick(FForm.get(), Qt::Key_R, Qt::AltModifier);
    // Waits up to 1000 ms for the menu to appear.
    ASSERT_TRUE(RunLoop(1000, [menu] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_F1);
    THelpViewer* viewer = THelpViewer::Find(ProgramHelpFile());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(TopicShown(viewer), QString("Topic %1").arg(cHelpTwainMenu));
    EXPECT_FALSE(menu->isVisible());
    // The viewer is deleted so it does not outlive the test.
    delete viewer;
}
