/*
 * Tests the species import dialog on the fixture's reference data. `SetUp` writes three group
 * files holding species 1 and then opens a dialog; `TearDown` destroys the dialog before the
 * fixture cleans up. The tests select groups, set a package and press Import. They then check the
 * message log, the gauge, the close button's caption and the group files on disk. Other tests
 * cover cancelling mid-import, how often the log repaints, a broken package, the folder the file
 * dialog opens in, and keyboard navigation.
 */
#include "ImportFixture.h"
#include "Mnemonics.h"
#include "TestFiles.h"
#include "data/TGroupFiles.h"
#include "import/TImportSpeciesForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {
// Reads the group file found through the ini filer, so the test sees what the import actually
// wrote.
TIntList Group(const TIniFiler& iniFiler, const QString& name)
{
    TIntList list;
    list.ReadFromFile(TGroupFiles::PathOf(iniFiler, name));
    return list;
}

// Counts the events of one type that reach the watched object.
class TEventCounter : public QObject
{
public:
    // Holds a reference, so the caller's int must outlive the counter.
    TEventCounter(QEvent::Type type, int& count) : FType(type), FCount(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == FType)
            ++FCount;
        // Never consumes the event, so painting still happens.
        return false;
    }

private:
    QEvent::Type FType;
    int& FCount;
};

QList<int> Ints(const TIntList& list)
{
    QList<int> ints;
    for (int i = 0; i < list.Count(); ++i)
        ints << list.GetInt(i);
    return ints;
}
} // namespace

class ImportFormTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        // All three groups start holding species 1 only.
        for (const QString& name :
             {QStringLiteral("Default"), QStringLiteral("Mine"), QStringLiteral("Other")}) {
            TIntList list;
            list.AddInt(1);
            list.WriteToFile(TGroupFiles::PathOf(FIniFiler, name));
        }
        FForm = std::make_unique<TImportSpeciesForm>(nullptr);
        FForm->initialise(&FIniFiler, FDefnServer.get());
        FForm->show();
    }
    void TearDown() override
    {
        FForm.reset();
        ImportFixture::TearDown();
    }
    // Exact match on the shown name; null when the group is not listed.
    QListWidgetItem* GroupItem(const QString& name) const
    {
        const auto items = FForm->GroupList()->findItems(name, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }

    std::unique_ptr<TImportSpeciesForm> FForm;
};

TEST_F(ImportFormTest, ImportAddsTheNewSpeciesToTheChosenGroupsOnly)
{
    // Only Mine and Other are offered, since Default is never listed.
    EXPECT_EQ(FForm->GroupList()->count(), 2);
    EXPECT_EQ(GroupItem("Default"), nullptr);
    ASSERT_NE(GroupItem("Mine"), nullptr);
    GroupItem("Mine")->setSelected(true);
    // Stays disabled until a package name is set.
    EXPECT_FALSE(FForm->ImportButton()->isEnabled());
    // Species 1 already exists, so 2 and 4 are added and 1 is left alone; Mine ends up holding 1,
    // 2 and 4 in sorted order.
    FForm->SetImportName(Package({1, 4, 2}));
    ASSERT_TRUE(FForm->ImportButton()->isEnabled());
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);

    const QString messages = FForm->Messages()->toPlainText();
    EXPECT_TRUE(messages.endsWith("Import finished successfully.")) << messages.toStdString();
    EXPECT_TRUE(messages.contains("species: 2 added, 0 replaced, 1 left as they were."));
    EXPECT_EQ(Ints(Group(FIniFiler, "Mine")), (QList<int>{1, 2, 4}));
    EXPECT_EQ(Ints(Group(FIniFiler, "Other")), (QList<int>{1}));
    EXPECT_EQ(FForm->CloseButton()->text(), "&Done");
    EXPECT_EQ(FForm->Gauge()->value(), 100);
}

// A group the user wrote by hand gains a line per new species and keeps every line it had.
TEST_F(ImportFormTest, ImportKeepsTheLinesTheUserWroteInAGroup)
{
    const QString mine = TGroupFiles::PathOf(FIniFiler, "Mine");
    // A CRLF line, a blank line, a number that is not an integer and a byte that is not valid
    // UTF-8; all of it must survive byte for byte.
    const QByteArray written = "1 my field note\r\n\r\n1.5e3\n\xff end";
    writeFile(mine, written);
    GroupItem("Mine")->setSelected(true);
    FForm->SetImportName(Package({1, 4, 2}));
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);
    ASSERT_TRUE(FForm->Messages()->toPlainText().endsWith("Import finished successfully."));
    // The old text had no final line break, so one is added before the new ids, each of which ends
    // in CRLF.
    EXPECT_EQ(readFile(mine), written + "\r\n2\r\n4\r\n");
}

TEST_F(ImportFormTest, CancelDuringImportLeavesTheGroupsAndShowsOnlyTheCancel)
{
    GroupItem("Mine")->setSelected(true);
    FForm->SetImportName(Package({20, 21, 22}));
    // The close button turns into Cancel while the import runs; pressing it once the species
    // are merged stops the import.
    bool pressed = false;
    // Presses Close only once, at the first gauge value of 41 or more; `pressed` is set only if
    // the caption then reads Cancel.
    QObject::connect(FForm->Gauge(), &QProgressBar::valueChanged, FForm.get(), [&](int value) {
        if (value < 41 || pressed)
            return;
        pressed = FForm->CloseButton()->text() == "&Cancel";
        QTest::mouseClick(FForm->CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(FForm->Messages()->toPlainText().toStdString(), "Import cancelled.");
    EXPECT_EQ(FForm->Gauge()->value(), 0);
    // Cancelling after the species were merged still leaves the group with species 1 alone.
    EXPECT_EQ(Ints(Group(FIniFiler, "Mine")), (QList<int>{1}));
    EXPECT_TRUE(FForm->isVisible());
}

// The message list gains a line per species; repainting the dialog for each took longer than
// the import. It is repainted as the gauge moves (a hundred steps at most) or as time passes.
TEST_F(ImportFormTest, AnImportRepaintsTheDialogAsTheGaugeMovesNotForEveryRecord)
{
    // 600 species; fewer than 300 paints shows the log is not repainted once per record.
    QList<int> ids;
    for (int id = 100; id < 700; ++id)
        ids << id;
    FForm->SetImportName(Package(ids));
    int paints = 0;
    TEventCounter counter(QEvent::Paint, paints);
    // A QPlainTextEdit paints through its viewport, so that is where the paint events arrive.
    FForm->Messages()->viewport()->installEventFilter(&counter);
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);
    ASSERT_TRUE(FForm->Messages()->toPlainText().endsWith("Import finished successfully."));
    EXPECT_GT(paints, 0);
    EXPECT_LT(paints, ids.size() / 2);
}

// A package that is no archive fails with the reason, and the gauge does not read as finished.
TEST_F(ImportFormTest, AFailedImportSaysSoWithAnEmptyGauge)
{
    const QString path = FTemp.path() + "/broken.vpk";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Any bytes that do not form a zip archive will do.
    file.write("not a zip archive");
    file.close();
    FForm->SetImportName(path);
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);
    EXPECT_TRUE(FForm->Messages()->toPlainText().startsWith("Import failed with error"))
        << FForm->Messages()->toPlainText().toStdString();
    EXPECT_EQ(FForm->Gauge()->value(), 0);
    EXPECT_EQ(FForm->CloseButton()->text(), "&Done");
}

// The dialog starts in the user folder, in its import folder once there is one, and then where
// the last imported package came from.
TEST_F(ImportFormTest, OpensAtTheImportFolderThenWhereTheLastPackageCameFrom)
{
    // With no Import folder yet, the dialog opens at the user folder.
    EXPECT_EQ(FForm->FileFolder(), UserDir());
    ASSERT_TRUE(QDir().mkpath(UserDir() + "/Import"));
    // The start folder is chosen when a dialog is built, so a fresh one is needed after each
    // change.
    const auto reopen = [this] {
        FForm = std::make_unique<TImportSpeciesForm>(nullptr);
        FForm->initialise(&FIniFiler, FDefnServer.get());
        FForm->show();
    };
    reopen();
    EXPECT_EQ(FForm->FileFolder(), UserDir() + "/Import");

    const QString package = Package({30});
    FForm->SetImportName(package);
    QTest::mouseClick(FForm->ImportButton(), Qt::LeftButton);
    reopen();
    EXPECT_EQ(FForm->FileFolder(), QFileInfo(package).absolutePath());
}

TEST_F(ImportFormTest, KeyboardReachesEveryControlAndEscapeCloses)
{
    QList<QWidget*> reached;
    // Falls back to the next widget in the chain when nothing has focus yet.
    QWidget* start = FForm->focusWidget() ? FForm->focusWidget() : FForm->nextInFocusChain();
    QWidget* w = start;
    // Capped at 40 steps in case the chain never comes back to the start.
    for (int i = 0; i < 40; ++i) {
        w = w->nextInFocusChain();
        // Counts only widgets that Tab can reach and that are shown within the dialog.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(FForm.get()))
            reached << w;
        if (w == start)
            break;
    }
    for (QWidget* control : QList<QWidget*>{FForm->GroupList(), FForm->Overwrite(),
                                            FForm->Messages(), FForm->CloseButton()})
        EXPECT_TRUE(reached.contains(control)) << control->metaObject()->className();
    // Tab order must run from the group list to Overwrite and then to Close.
    EXPECT_LT(reached.indexOf(FForm->GroupList()), reached.indexOf(FForm->Overwrite()));
    EXPECT_LT(reached.indexOf(FForm->Overwrite()), reached.indexOf(FForm->CloseButton()));
    EXPECT_EQ(ButtonsWithoutMnemonic(FForm.get()), QStringList());
    QTest::keyClick(FForm.get(), Qt::Key_Escape);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Rejected);
}

TEST_F(ImportFormTest, EnterFromTheGroupListClosesWithOk)
{
    FForm->GroupList()->setFocus();
    // Enter on the group list triggers the default button, which accepts the dialog.
    QTest::keyClick(FForm->GroupList(), Qt::Key_Return);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Accepted);
}
