/*
 * Exercises the survey commands on a fully opened main window from MainWindowFixture, answering
 * each modal dialog through a ModalScript callback once the fixture's own modal guard is stopped.
 * One test makes a survey from the File menu and reopens it from the recent surveys menu. The
 * other builds a three-sample survey file directly and records fifteen hairs through the Record
 * command in both Search and Look modes. It then checks the survey results against a tally built
 * from the choices made, reopens one hair to restore its search, and checks the case report and
 * the window caption.
 */
#include "MainWindowFixture.h"
#include "ModalScript.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "core/Vocabulary.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "settings/TIniFiler.h"
#include "shell/TSurveyCommands.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"
#include "surveyui/TCaseReport.h"
#include "surveyui/TSurveyWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

// The survey commands on the running program: a survey made in the user folder, opened in its
// window and offered again among the recent surveys; hairs examined and recorded through Search
// and Look, counted, and opened again.
namespace {
// Adds nothing to the fixture; the name only gives these tests their own suite.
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
        // The script types the survey name into whichever control the dialog focuses and confirms
        // it with Return. The enclosing block ends the script before the results are checked.
        ModalScript details([](QDialog*) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Quoll diet"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        FForm->findChild<QAction*>(QStringLiteral("NewSurveyMu"))->trigger();
    }
    // The name typed becomes the file name, with the .vsurvey suffix, under Surveys in the user
    // folder.
    const QString path = QDir(FUser.path()).filePath(QStringLiteral("Surveys/Quoll diet.vsurvey"));
    EXPECT_TRUE(QFileInfo::exists(path));
    TSurveyWindow* window = FForm->findChild<TSurveyWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QLatin1String("Quoll diet")));
    window->close();
    // Closing the window does not remove it from the form's children at once, so the test waits
    // until it is gone before looking at the recent list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->findChild<TSurveyWindow*>() == nullptr; }));

    auto* recent = FForm->findChild<QMenu*>(QStringLiteral("RecentSurveysMu"));
    ASSERT_NE(recent, nullptr);
    // Emitting aboutToShow by hand lets the menu build its entries as it would when opened. The
    // single entry shows the new survey is the only recent one.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    // The tooltip carries the file's path. Comparing through QFileInfo matches the same file even
    // if the path is spelled differently.
    EXPECT_EQ(QFileInfo(recent->actions().first()->toolTip()), QFileInfo(path));
    recent->actions().first()->trigger();
    window = FForm->findChild<TSurveyWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QFileInfo(window->File().Path()), QFileInfo(path));
    window->close();
}

namespace {
// The conclusions the examiner gives, hair by hair: the rows of the species in play chosen
// (none is "not identified").
const QList<int> cChoices[] = {{0}, {1}, {0, 1}, {}, {0}};

// Keeps the text before the first " (", so "Name (common)" gives "Name". Text without " (" is
// returned whole.
QString latinOf(const QListWidgetItem* item)
{
    return item->text().section(QStringLiteral(" ("), 0, 0);
}
} // namespace

// Each sample plans five hairs and every hair is recorded, so 3 x 5 = 15 hairs in all. The same
// five choices repeat in every sample, giving one unidentified hair per sample and three overall.
TEST_F(SurveyCommandsTest, HairsRecordedThroughSearchAndLookGiveTheSharesATallyGives)
{
    Open(mdSearch);
    FModalGuard.stop();
    const QString path = QDir(FUser.path()).filePath(QStringLiteral("Surveys/road.vsurvey"));
    {
        TSurveyInfo info;
        info.FName = QStringLiteral("Road");
        info.FExaminers = {QStringLiteral("A. Examiner")};
        // The file is made inside its own block, so it is closed before the window opens the same
        // path.
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Create(path, info);
        for (int s = 0; s < 3; ++s) {
            TSurveySample sample;
            sample.FLabel = QStringLiteral("S%1").arg(s);
            sample.FPlace = s == 1 ? lsVic : lsNSW;
            sample.FPlannedHairs = 5;
            TSurveySamples(*file).Add(sample);
        }
    }
    // OpenSurvey opens the survey window as a child of the main form, and findChild then finds it.
    FForm->FSurveyCommands->OpenSurvey(path);
    TSurveyWindow* window = FForm->findChild<TSurveyWindow*>();
    ASSERT_NE(window, nullptr);
    auto* samples = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));

    // What the examiner chose, per sample: each hair's set of Latin names, empty when not
    // identified.
    QList<QList<QStringList>> chosen(3);
    THairCriteria examined;
    for (int s = 0; s < 3; ++s) {
        // Examining the selected sample must set the location state to that sample's place: Vic
        // for the middle sample and NSW for the others.
        samples->selectRow(s);
        window->findChild<QPushButton*>(QStringLiteral("ExamineBn"))->click();
        EXPECT_EQ(FForm->FIniFiler->FLocState, s == 1 ? lsVic : lsNSW);
        for (int h = 0; h < 5; ++h) {
            SCOPED_TRACE(QStringLiteral("sample %1, hair %2").arg(s).arg(h).toStdString());
            EXPECT_EQ(FForm->FIniFiler->FXct, 0) << "the criteria are cleared for each hair";
            // Only even-numbered hairs get criteria from the cross-section split. Odd ones are
            // recorded with the criteria left cleared.
            if (h % 2 == 0)
                SplitByCrossSection();
            // Every other hair is recorded from Look, the others from Search.
            FForm->SetMode(h % 2 ? mdLook : mdSearch);
            // The criteria of the third hair of the last sample are kept so they can be compared
            // with what the stored record holds.
            if (s == 2 && h == 2)
                examined = THairCriteria::From(*FForm->FIniFiler);
            const QList<int>& rows = cChoices[h];
            QStringList names;
            // The script selects the chosen rows of the species list and records their Latin
            // names. With no rows it ticks not identified and gives a reason, since an
            // unidentified hair is recorded that way.
            ModalScript conclude([&](QDialog* dialog) {
                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("SpeciesLb"));
                list->clearSelection();
                for (const int row : rows) {
                    list->item(row)->setSelected(true);
                    names << latinOf(list->item(row));
                }
                if (rows.isEmpty()) {
                    dialog->findChild<QCheckBox*>(QStringLiteral("NotIdentifiedCb"))
                        ->setChecked(true);
                    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("ReasonEd")),
                                     QStringLiteral("tip only"));
                }
                dialog->findChild<QPushButton*>(QStringLiteral("OkBn"))->click();
            });
            FForm->findChild<QAction*>(QStringLiteral("RecordIdMu"))->trigger();
            // Sorting makes each hair's set of names independent of selection order, so the sets
            // can serve as map keys.
            names.sort();
            chosen[s] << names;
        }
    }
    window->Refresh();

    // The tally: per set of names, the samples holding it and its hairs.
    QMap<QStringList, QSet<int>> samplesOf;
    QMap<QStringList, int> hairsOf;
    int unidentified = 0;
    for (int s = 0; s < 3; ++s)
        for (const QStringList& names : chosen[s]) {
            if (names.isEmpty()) {
                ++unidentified;
                continue;
            }
            samplesOf[names].insert(s);
            ++hairsOf[names];
        }
    const TSurveyResults results = TSurveyResults::Of(window->File());
    EXPECT_EQ(results.HairCount(), 15);
    EXPECT_EQ(results.SampleCount(), 3);
    EXPECT_EQ(results.UnidentifiedHairs(), unidentified);
    // Unidentified hairs are left out of both the tally and the result rows, so the number of
    // distinct sets must equal the number of rows.
    ASSERT_EQ(results.Rows().size(), hairsOf.size());
    for (const TSurveyResults::TRow& row : results.Rows()) {
        QStringList names;
        for (const TSurveyTaxon& taxon : row.FSpecies)
            names << taxon.FScientific;
        names.sort();
        SCOPED_TRACE(names.join(QStringLiteral(", ")).toStdString());
        EXPECT_DOUBLE_EQ(results.SampleShare(row), samplesOf.value(names).size() / 3.0);
        EXPECT_DOUBLE_EQ(results.HairShare(row), hairsOf.value(names) / 15.0);
    }
    // All five planned hairs of every sample were recorded, so every sample must report itself
    // done.
    for (const TSurveySample& sample : TSurveySamples(window->File()).All())
        EXPECT_EQ(sample.Status(), TSurveySample::ssDone);

    // The third hair of the last sample, opened again, sets the search it was made with and
    // leaves the species it left.
    const THairRecord kept =
        TSurveyHairs(window->File()).Of(samples->item(2, 0)->data(Qt::UserRole).toLongLong()).at(2);
    EXPECT_EQ(kept.FCriteria, examined);
    EXPECT_EQ(kept.FGroup, FForm->FIniFiler->FSpecFile);
    EXPECT_TRUE(kept.FFingerprint.startsWith(QLatin1String("sha256:")));
    // Resetting the search first means the criteria checked after opening the hair can only come
    // from the stored record.
    FForm->ResetSearchBnClick();
    samples->selectRow(2);
    auto* hairs = window->findChild<QTableWidget*>(QStringLiteral("HairsGrid"));
    hairs->setCurrentCell(2, 0);
    window->findChild<QPushButton*>(QStringLiteral("OpenHairBn"))->click();
    EXPECT_EQ(THairCriteria::From(*FForm->FIniFiler), kept.FCriteria);
    // The species in play are the ids of the select list's items that are not hidden. They must
    // match the stored list exactly and in order.
    QList<int> inPlay;
    for (const auto& item : FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList->Items())
        if (!item->FHidden)
            inPlay << item->FId;
    EXPECT_EQ(inPlay, kept.FInPlay);

    // The case report gives the hair's criteria and species in play in the reference data's
    // words, not as the numbers kept.
    QTextDocument report;
    TCaseReport(window->File(), window->CaseWords()).Build(report, kept.FSample);
    const QString text = report.toPlainText();
    TDefnStrings& strings = *FForm->FSearchDefnServer->DefnStrings();
    // Every diagnostic feature stored with the hair must appear in the report as its name, a colon
    // and its value text.
    for (int i = 0; i < strings.Count(); ++i) {
        TDefnString& line = strings.Item(i);
        if (kept.FCriteria.FValues.contains(line.DiagFeature())) {
            EXPECT_TRUE(text.contains(line.Name() + QStringLiteral(": ") +
                                      line.ValueText(kept.FCriteria.FValues[line.DiagFeature()])))
                << line.Name().toStdString();
        }
    }
    // The kept hair comes from the last sample, whose place is NSW, so the report names that
    // location.
    EXPECT_TRUE(text.contains(QStringLiteral("Location: ") +
                              FForm->FDefnServer->GetDefn()->LocationToName(lsNSW)));
    for (const int id : kept.FInPlay)
        EXPECT_TRUE(text.contains(
            FForm->FDefnServer->GetServer()->SpeciesLists()->FSelectList->Find(id)->FLatin));
    // Neither a raw feature label nor "species" followed by a stored id may leak into the report
    // text.
    EXPECT_FALSE(text.contains(QStringLiteral("feature ")));
    EXPECT_FALSE(text.contains(QStringLiteral("species %1").arg(kept.FInPlay.value(0))));

    // The main window's caption names the survey in use until its window closes, and the
    // windows named after the species do not take the survey for it.
    EXPECT_TRUE(FForm->windowTitle().endsWith(QStringLiteral(" - Survey: Road")))
        << FForm->windowTitle().toStdString();
    // The survey name appears only in the caption's suffix, not in the part naming the subject.
    EXPECT_FALSE(CaptionSubject(FForm->windowTitle()).contains(QStringLiteral("Road")));
    FForm->SetMode(mdLook);
    EXPECT_TRUE(FForm->windowTitle().endsWith(QStringLiteral(" - Survey: Road")));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->findChild<TSurveyWindow*>() == nullptr; }));
    // Closing the survey window drops the suffix from the caption.
    EXPECT_FALSE(FForm->windowTitle().contains(QStringLiteral("Road")))
        << FForm->windowTitle().toStdString();
}
