// File > "Publish the key as a web site..." driven from the keyboard on a copy of the sample
// data: the dialog's Tab order, its help, a publish typed and confirmed with Enter, and the
// window's own search left as it was.

#include "../refeditor/RefEditorFixture.h"

#include "HelpTopics.h"
#include "TabOrder.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "data/TDefnServer.h"
#include "settings/TIniFiler.h"
#include "webkeyui/TPublishWebForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using PublishRoad = RefEditorFixture;

TEST_F(PublishRoad, AFolderTypedAndEnterPublishTheGroupAndLeaveTheSearchAsItWas)
{
    WriteProgramHelp({cHelpPublishWeb});
    OpenOnCopy(mdSearch);
    const int inPlay = FForm->FDefnServer->GetMatchCount();
    const QString site = FData.filePath("Out/key site");
    bool shown = false;
    QString told;
    whenShown<TPublishWebForm>([&](TPublishWebForm* form) {
        shown = true;
        form->FolderEd->setFocus();
        ExpectTabOrder(form, {form->FolderEd, form->BrowseBn, form->GroupCb, form->PublishBn,
                              form->CloseBn, form->HelpBtn, form->FolderEd});
        ExpectHelpOnKey(form->FolderEd, Qt::Key_F1, cHelpPublishWeb);
        EXPECT_EQ(form->GroupCb->currentText(), FForm->FIniFiler->FSpecFile);
        form->FolderEd->setFocus();
        QTest::keyClick(form->FolderEd, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->FolderEd, site);
        whenShown<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_TRUE(form->PublishBn->isDefault());
        QTest::keyClick(form->FolderEd, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
        if (form->isVisible())
            form->CloseBn->click();
    });
    FForm->action("PublishWebMu")->trigger();
    ASSERT_TRUE(shown);
    const int species = QDir(site + "/data/species").entryList({"*.js"}, QDir::Files).size();
    EXPECT_GT(species, 0);
    EXPECT_TRUE(QFileInfo::exists(site + "/index.html"));
    EXPECT_EQ(told, QString("Published the key to %1 species as a web site in %2.\nOpen "
                            "index.html there in any browser, or copy the whole folder to a "
                            "web server.")
                        .arg(species)
                        .arg(QDir::toNativeSeparators(site)));
    EXPECT_EQ(FForm->FDefnServer->GetMatchCount(), inPlay);
}

// Escape closes the dialog, and a folder holding other files is refused in plain words with
// nothing written.
TEST_F(PublishRoad, AFolderOfOtherFilesIsRefusedAndEscapeCloses)
{
    OpenOnCopy(mdSearch);
    const QString folder = FData.filePath("Mine");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile mine(folder + "/notes.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    QString told;
    bool closed = false;
    whenShown<TPublishWebForm>([&](TPublishWebForm* form) {
        form->FolderEd->setText(folder);
        whenShown<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        form->PublishBn->click();
        EXPECT_TRUE(form->isVisible());
        QTest::keyClick(form->FolderEd, Qt::Key_Escape);
        closed = !form->isVisible();
    });
    FForm->action("PublishWebMu")->trigger();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(told.contains("holds other files")) << told.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"notes.txt"});
}

// Escape while the site is written stops it: the folder keeps the site published before it, the
// dialog stays open with Close again, and a second Escape closes it.
TEST_F(PublishRoad, EscapeWhilePublishingStopsItAndKeepsTheEarlierSite)
{
    OpenOnCopy(mdSearch);
    const QString site = FData.filePath("Out/site");
    whenShown<TPublishWebForm>([&](TPublishWebForm* form) {
        form->FolderEd->setText(site);
        whenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        form->PublishBn->click();
    });
    FForm->action("PublishWebMu")->trigger();
    ASSERT_TRUE(QFileInfo::exists(site + "/index.html"));
    // A mark of this site that a new one would not have.
    ASSERT_TRUE(QFile::remove(site + "/vellora-key.css"));
    const QStringList before = QDir(site).entryList(QDir::AllEntries | QDir::Hidden);

    bool pressed = false;
    bool closed = false;
    whenShown<TPublishWebForm>([&](TPublishWebForm* form) {
        form->FolderEd->setText(site);
        QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, form, [&](int value) {
            if (value < 20 || pressed)
                return;
            pressed = true;
            QTest::keyClick(form->FolderEd, Qt::Key_Escape);
        });
        form->PublishBn->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->CloseBn->text(), "&Close");
        EXPECT_EQ(form->ProgressBar->value(), 0);
        QTest::keyClick(form->FolderEd, Qt::Key_Escape);
        closed = !form->isVisible();
    });
    FForm->action("PublishWebMu")->trigger();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(QDir(site).entryList(QDir::AllEntries | QDir::Hidden), before);
    EXPECT_EQ(QDir(FData.filePath("Out"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"site"});
}

} // namespace
