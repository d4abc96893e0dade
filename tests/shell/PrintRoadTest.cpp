#include "MainWindowFixture.h"

#include "keyprint/TKeyPrintForm.h"
#include "printsrc/TExpOptForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class PrintRoad : public MainWindowFixture
{
};

// On the sample data: with a species selected in Look mode, "Save and print..." offers that
// species, and its description, under the heading of its place in the tree, goes to the
// clipboard.
TEST_F(PrintRoad, TheMenuCommandCopiesTheSelectedSpeciesUnderItsGroupHeading)
{
    Open(mdLook);
    FModalGuard.stop();
    TSppTreeView* view = FForm->FSearchTree->TreeView();
    const QModelIndex species = ShownSpecies(*view).first();
    const TSppTreeNode& node = view->Model()->Node(view->Model()->NodeOf(species));
    view->scrollTo(species);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(species).center());
    ASSERT_TRUE(
        RunLoop(5000, [&] { return FForm->FIniFiler->FSelectLevelId == node.Data.GetLevelId(); }));
    QAction* command = FForm->findChild<QAction*>("PrintMu");
    ASSERT_NE(command, nullptr);

    QApplication::clipboard()->clear();
    QStringList chosen;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TExpOptForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        user.stop();
        for (int row = 0; row < dialog->DstList->count(); ++row)
            chosen << dialog->DstList->item(row)->text();
        dialog->ClipBn->click();
        dialog->DoneBn->click();
    });
    user.start(10);
    command->trigger();

    EXPECT_EQ(chosen, QStringList{node.Text});
    const QString copied = QApplication::clipboard()->text();
    const TSppTreeNode& family = view->Model()->Node(node.Parent);
    EXPECT_TRUE(copied.startsWith("Vellora species report ")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Family: " + family.Text + ")\n")) << copied.toStdString();
}

// File > "Print a key for this group..." sits after "Save and print..." and keys every species of
// the sample group.
TEST_F(PrintRoad, TheMenuCommandKeysTheGroup)
{
    Open(mdLook);
    FModalGuard.stop();
    QAction* command = FForm->findChild<QAction*>("PrintKeyMu");
    ASSERT_NE(command, nullptr);
    const QList<QAction*> file = FForm->findChild<QMenu*>("FileMu")->actions();
    EXPECT_EQ(file.indexOf(command), file.indexOf(FForm->findChild<QAction*>("PrintMu")) + 1);
    EXPECT_EQ(command->text(), "Print a &key for this group...");

    QString status;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TKeyPrintForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        user.stop();
        status = dialog->StatusLbl->text();
        // With VELLORA_SHOTS set to a folder, the dialog is saved there as a picture.
        if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
            dialog->grab().save(QStringLiteral("%1/keyprint-sample-x%2.png")
                                    .arg(shots)
                                    .arg(dialog->devicePixelRatio()));
        dialog->CloseBn->click();
    });
    user.start(10);
    command->trigger();
    EXPECT_TRUE(status.startsWith(
        QString("%1 species, ").arg(ShownSpecies(*FForm->FSearchTree->TreeView()).size())))
        << status.toStdString();
}

} // namespace
