#include "MainWindowFixture.h"

#include "../core/ReadOnlyDir.h"
#include "ModalScript.h"
#include "TestFiles.h"
#include "settings/TEditPathsForm.h"
#include "settings/TIniFiler.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// The user directory on a disk that is taken away while the program runs: the folder vanishes
// and cannot be made again where it was.
class UserFolderGone : public MainWindowFixture
{
protected:
    void TakeAway()
    {
        ASSERT_TRUE(QDir(FUserDir).removeRecursively());
        FLocked = std::make_unique<ReadOnlyDir>(FUser.path());
        if (!FLocked->isReadOnly())
            GTEST_SKIP() << "cannot make a read-only directory here";
    }

    // The user's answers to the boxes that come up: error boxes are acknowledged, the offer to
    // choose the user directory again is answered by choice (its button's text).
    void Answer(QDialog* dialog)
    {
        if (dialog->objectName() == "UserDirGoneDlg") {
            auto* box = static_cast<QMessageBox*>(dialog);
            FOffers << box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove('&').startsWith(FChoice)) {
                    button->click();
                    return;
                }
            ADD_FAILURE() << "no button " << FChoice.toStdString();
            dialog->reject();
            return;
        }
        if (auto* paths = qobject_cast<TEditPathsForm*>(dialog)) {
            paths->UserCb->setEditText(FNewUserDir);
            paths->OKBtn->click();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            FErrors << box->text();
        dialog->reject();
    }

    QString FUserDir = FUser.filePath("Stick/User");
    QString FNewUserDir = FUser.filePath("Home/User");
    std::unique_ptr<ReadOnlyDir> FLocked;
    QString FChoice;
    QStringList FOffers;
    QStringList FErrors;
};
} // namespace

// Ctrl+S and closing the program with the user directory gone: nothing aborts, the settings
// changed meanwhile wait in memory while the user keeps the program open, and go to the user
// directory chosen again.
TEST_F(UserFolderGone, SettingsWaitForAUserDirectoryChosenAgain)
{
    ASSERT_TRUE(QDir().mkpath(FUser.filePath("Stick")));
    ASSERT_TRUE(QDir().mkpath(FUser.filePath("Home")));
    Open(mdLook, FUserDir);
    FModalGuard.stop();
    ModalScript script([this](QDialog* dialog) { Answer(dialog); });
    TakeAway();
    if (IsSkipped())
        return;

    // Entering Search recomputes the match, and refilling the tree's group list needs the
    // group folder: each command reports it, and its setting is taken.
    FChoice = "Not now";
    QTest::keyClick(FForm.get(), Qt::Key_S, Qt::ControlModifier);
    RunLoop(300);
    EXPECT_EQ(FForm->FIniFiler->FMode, mdSearch);
    const qsizetype offers = FOffers.size();
    FForm->action("ExactMatchBn")->trigger();
    RunLoop(300);
    ASSERT_EQ(FForm->FIniFiler->FExactMatch, 1);
    ASSERT_EQ(FOffers.size(), offers + 1);
    EXPECT_TRUE(FOffers.last().startsWith("TOndrelMainForm.ExactMatchBn"))
        << FOffers.last().toStdString();

    FChoice = "Cancel";
    EXPECT_FALSE(FForm->close());
    EXPECT_TRUE(FForm->isVisible());
    ASSERT_EQ(FOffers.size(), offers + 2);
    EXPECT_TRUE(FOffers.last().contains("TIniFiler.GetSpecListDir"))
        << FOffers.last().toStdString();
    EXPECT_TRUE(FOffers.last().contains(FUserDir));

    FLocked.reset();
    FChoice = "Choose directory";
    EXPECT_TRUE(FForm->close());
    EXPECT_EQ(FOffers.size(), offers + 3);
    const QByteArray profile = readFile(FNewUserDir + "/userprofile.ini");
    EXPECT_TRUE(profile.contains("ExactMatch=1")) << profile.constData();
    EXPECT_TRUE(profile.contains("Mode=0")) << profile.constData();
    EXPECT_FALSE(readFile(FNewUserDir + "/SpecList/Default.ids").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(FUserDir));
}
