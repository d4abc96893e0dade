#include "MainWindowFixture.h"
#include "ModalScript.h"
#include "survey/TSurveyFile.h"
#include "surveyui/TSurveyWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

// The File menu's survey commands on the running program: a survey made in the user folder,
// opened in its window and offered again among the recent surveys.
namespace {
class SurveyCommandsTest : public MainWindowFixture
{
};
} // namespace

TEST_F(SurveyCommandsTest, ANewSurveyIsMadeInTheUserFolderAndOfferedAgainFromTheFileMenu)
{
    Open(mdSearch);
    // The dialogs here are asked for.
    FModalGuard.stop();
    {
        ModalScript details([](QDialog*) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Quoll diet"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        FForm->findChild<QAction*>(QStringLiteral("NewSurveyMu"))->trigger();
    }
    const QString path = QDir(FUser.path()).filePath(QStringLiteral("Surveys/Quoll diet.vsurvey"));
    EXPECT_TRUE(QFileInfo::exists(path));
    TSurveyWindow* window = FForm->findChild<TSurveyWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QLatin1String("Quoll diet")));
    window->close();
    QTRY_COMPARE(FForm->findChild<TSurveyWindow*>(), nullptr);

    auto* recent = FForm->findChild<QMenu*>(QStringLiteral("RecentSurveysMu"));
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(QFileInfo(recent->actions().first()->toolTip()), QFileInfo(path));
    recent->actions().first()->trigger();
    window = FForm->findChild<TSurveyWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QFileInfo(window->File().Path()), QFileInfo(path));
    window->close();
}
