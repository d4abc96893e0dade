#include "CheckFixture.h"
#include "HelpTopics.h"
#include "Mnemonics.h"
#include "PrivateMounts.h"
#include "TabOrder.h"
#include "TestFiles.h"

#include "collcheck/TCheckReport.h"
#include "collcheckui/TCollectionCheckForm.h"
#include "core/EVelloraError.h"
#include "core/HelpContexts.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "shell/TContextHelp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

#include <memory>

// The report window on a data folder with one fault of each kind, by keyboard alone.
namespace {

class CollectionCheckFormTest : public CheckFixture
{
protected:
    void SetUp() override
    {
        CheckFixture::SetUp();
        Start();
        FForm = std::make_unique<TCollectionCheckForm>(nullptr);
        FForm->Initialise(FDefnServer.get(), &FIniFiler, [this](int id) {
            FOpened << id;
            if (FMend)
                FMend();
        });
        FForm->show();
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }

    void TearDown() override
    {
        FForm.reset();
        CheckFixture::TearDown();
    }

    // The line of the tree whose columns read so, below the heading of its kind.
    QTreeWidgetItem* Line(const QString& species) const
    {
        const QList<QTreeWidgetItem*> found =
            FForm->ReportTree->findItems(species, Qt::MatchExactly | Qt::MatchRecursive, 1);
        return found.value(0);
    }

    void Press(QTreeWidgetItem* item, Qt::Key key)
    {
        FForm->ReportTree->setFocus();
        FForm->ReportTree->setCurrentItem(item);
        QTest::keyClick(FForm->ReportTree, key);
    }

    void SetLatin(int id, const QString& latin)
    {
        ChangeSpecies([&](TTable& table) {
            ASSERT_TRUE(table.FindKey({id}));
            table.Edit();
            table.FieldByName("Latin").SetAsString(latin);
            table.Post();
        });
    }

    std::unique_ptr<TCollectionCheckForm> FForm;
    QList<int> FOpened;
    std::function<void()> FMend;
};

// The heading counts the findings; each kind that has any is a group with its count, and each
// finding shows its severity by icon and by word.
TEST_F(CollectionCheckFormTest, FindingsAreGroupedByKindWithTheirSeverity)
{
    EXPECT_EQ(FForm->HeadingLbl->text(), "Checked 8 species: 2 errors, 10 warnings.");
    const QStringList headings = {
        "Names that break the rules: 2 errors",
        "Ids near the limit: 1 warning",
        "Measurements missing or out of order: 1 warning",
        "Species not told apart by exact matching: 1 warning",
        "Species not told apart by fuzzy matching: 2 warnings",
        "Features left unknown: 1 warning",
        "Picture pages without pictures: 1 warning",
        "States without a picture: 1 warning",
        "Species without a distribution map: 1 warning",
        "Species without notes: 1 warning",
    };
    QTreeWidget* tree = FForm->ReportTree;
    ASSERT_EQ(tree->topLevelItemCount(), headings.size());
    int lines = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* heading = tree->topLevelItem(i);
        EXPECT_EQ(heading->text(0), headings[i]);
        EXPECT_TRUE(heading->isExpanded());
        for (int j = 0; j < heading->childCount(); ++j, ++lines) {
            QTreeWidgetItem* line = heading->child(j);
            const TCheckFinding& finding = FForm->Findings()[lines];
            EXPECT_EQ(line->text(0), finding.Severity == csError ? "Error" : "Warning");
            EXPECT_FALSE(line->icon(0).isNull());
            EXPECT_EQ(line->text(1), TCheckReport::SpeciesWords(finding.Species));
            EXPECT_EQ(line->text(2), finding.Message);
            // The species of a set are listed once it is opened.
            EXPECT_EQ(line->childCount(), 0) << line->text(1).toStdString();
            line->setExpanded(true);
            const int several = finding.Species.size() > 1 ? int(finding.Species.size()) : 0;
            EXPECT_EQ(line->childCount(), several) << line->text(1).toStdString();
            for (int k = 0; k < line->childCount(); ++k)
                EXPECT_EQ(FForm->SpeciesOf(line->child(k)), finding.Species[k].Id);
        }
    }
    EXPECT_EQ(lines, FForm->Findings().size());
}

TEST_F(CollectionCheckFormTest, TabVisitsTheReportAndTheButtonsInTheirOrder)
{
    EXPECT_EQ(ButtonsWithoutMnemonic(FForm.get()), QStringList());
    EXPECT_EQ(FForm->focusWidget(), FForm->ReportTree);
    // The Open button takes its turn while the line names one species.
    FForm->ReportTree->setCurrentItem(Line("Epsilon quinta (Epsilon)"));
    ExpectTabOrder(FForm.get(), {FForm->ReportTree, FForm->OpenBn, FForm->CopyBn, FForm->SaveBn,
                                 FForm->CloseBn, FForm->HelpBn, FForm->ReportTree});
}

// Enter on a line of one species opens it and leaves the window up; on a set it shows or
// hides the set's species, each of which Enter opens; on a heading it folds the kind. Opening
// checks the data again, so each line is looked up afresh.
TEST_F(CollectionCheckFormTest, EnterOpensTheSpeciesOfALine)
{
    const QString set = "Gamma tertia (Gamma), Delta quarta (Delta)";
    const struct
    {
        const char* name;
        std::function<QTreeWidgetItem*()> item;
        QList<int> opened;
    } cases[] = {
        {"one species", [&] { return Line("Epsilon quinta (Epsilon)"); }, {5}},
        {"a set", [&] { return Line(set); }, {}},
        {"a species of the set", [&] { return Line(set) ? Line(set)->child(1) : nullptr; }, {4}},
        {"a heading", [&] { return FForm->ReportTree->topLevelItem(0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem* item = c.item();
        ASSERT_TRUE(item);
        FOpened.clear();
        const bool wasExpanded = item->isExpanded();
        Press(item, Qt::Key_Return);
        // As vectors: Qt compares two empty lists through a null pointer.
        EXPECT_EQ(std::vector<int>(FOpened.begin(), FOpened.end()),
                  std::vector<int>(c.opened.begin(), c.opened.end()));
        EXPECT_TRUE(FForm->isVisible());
        if (c.opened.isEmpty()) {
            EXPECT_NE(item->isExpanded(), wasExpanded);
        }
    }
}

// A species mended in the editor leaves the report, which is checked again when the editor
// closes; the Open button does what Enter does.
TEST_F(CollectionCheckFormTest, TheReportIsCheckedAgainAfterTheEditor)
{
    // The program closes its own views of the tables while the editor saves.
    FMend = [this] {
        FDefnServer->CloseDataSets();
        SetLatin(2, "Vombatus ursinus");
    };
    QTreeWidgetItem* line = Line("Vombatus (Wombat)");
    ASSERT_TRUE(line);
    FForm->ReportTree->setCurrentItem(line);
    ASSERT_TRUE(FForm->OpenBn->isEnabled());
    FForm->ReportTree->setFocus();
    QTest::keyClick(FForm->ReportTree, Qt::Key_O, Qt::AltModifier);
    // A button's mnemonic clicks it once its pressed look has shown.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FOpened.isEmpty(); }, 2000));
    EXPECT_EQ(FOpened, QList<int>{2});
    EXPECT_EQ(FForm->HeadingLbl->text(), "Checked 8 species: 1 error, 10 warnings.");
    EXPECT_FALSE(Line("Vombatus (Wombat)"));
    EXPECT_EQ(FForm->ReportTree->topLevelItem(0)->text(0), "Names that break the rules: 1 error");
}

TEST_F(CollectionCheckFormTest, EscapeCloses)
{
    QTest::keyClick(FForm->ReportTree, Qt::Key_Escape);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_TRUE(FOpened.isEmpty());
}

TEST_F(CollectionCheckFormTest, F1AndAltHOpenTheTopicOfTheReport)
{
    WriteProgramHelp({cHelpContent, cHelpSpeciesEditor, cHelpCheckCollection});
    const TContextHelp contextHelp(nullptr);
    const struct
    {
        QWidget* control;
        QKeyCombination key;
    } cases[] = {
        {FForm->ReportTree, Qt::Key_F1},
        {FForm->CloseBn, Qt::Key_F1},
        {FForm->ReportTree, Qt::AltModifier | Qt::Key_H},
    };
    for (const auto& c : cases)
        ExpectHelpOnKey(c.control, c.key, cHelpCheckCollection);
}

// Copy and Save as text give the report's words, as the key tool writes them; a folder that
// cannot be written is refused and keeps no file.
TEST_F(CollectionCheckFormTest, CopyAndSaveGiveTheReportAsText)
{
    const QString text = TCheckReport::Text(8, FForm->Findings());
    EXPECT_EQ(FForm->ReportText(), text);
    FForm->CopyBn->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(FForm->StatusLbl->text(), "The report is on the clipboard.");

    const QString file = FTemp.filePath("report.txt");
    FForm->SaveText(file);
    EXPECT_EQ(QString::fromUtf8(readFile(file)), text);

    // A read-only folder and a full disk refuse the report; a report saved there before stays.
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> mount;
    } refusals[] = {
        {"read-only", [](const QString& dir) { return MountReadOnly(dir); }},
        {"full",
         [](const QString& dir) {
             if (!MountSmallDisk(dir, 64))
                 return false;
             writeFile(dir + "/report.txt", "an older report");
             FillDisk(dir);
             return true;
         }},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const QString dir = FTemp.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
            if (!c.mount(dir))
                return "skip";
            const QByteArray before = QFile::exists(dir + "/report.txt")
                                          ? readFile(dir + "/report.txt")
                                          : QByteArray("none");
            try {
                FForm->SaveText(dir + "/report.txt");
                return "saved";
            } catch (const EVelloraError&) {
            }
            const QByteArray after = QFile::exists(dir + "/report.txt")
                                         ? readFile(dir + "/report.txt")
                                         : QByteArray("none");
            return after == before ? "ok" : "changed to " + after.left(40);
        });
        if (outcome == "skip")
            GTEST_SKIP() << "a folder cannot be mounted here";
        EXPECT_EQ(outcome, QByteArray("ok"));
    }

    // With VELLORA_SHOTS set to a folder, the window is saved there as a picture.
    if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
        FForm->grab().save(
            QStringLiteral("%1/collectioncheck-x%2.png").arg(shots).arg(FForm->devicePixelRatio()));
}

} // namespace
