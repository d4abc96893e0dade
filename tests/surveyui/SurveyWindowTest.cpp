#include "ExternalTools.h"
#include "ModalScript.h"
#include "SurveyFixture.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"
#include "surveyui/TFrequencyChart.h"
#include "surveyui/TSurveyWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
class SurveyWindowTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        const qint64 a = samples.Add(Sample(QStringLiteral("Alpha scat")));
        const qint64 b = samples.Add(Sample(QStringLiteral("Bravo tube")));
        for (const QList<int>& species : {QList<int>{1}, {1}, {2, 3}, {}})
            hairs.Record(Hair(a, species));
        THairRecord imaged = Hair(b, {1});
        imaged.FImages = {{QStringLiteral("/home/u/images/bravo 1.jpg"),
                           QStringLiteral("diameter 62 microns at 400x")},
                          {QStringLiteral("/home/u/images/bravo 2.jpg"), QString()}};
        hairs.Record(imaged);
    }

    // The window of the fixture's survey, shown and active, as the File menu leaves it.
    TSurveyWindow* Show()
    {
        TSurveyWindow* window = TSurveyWindow::OpenFile(nullptr, Path());
        EXPECT_NE(window, nullptr);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    static QStringList ShownLabels(QTableWidget* grid)
    {
        QStringList labels;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (!grid->isRowHidden(row))
                labels << grid->item(row, 0)->text();
        return labels;
    }

    static qint64 CurrentSampleOf(TSurveyWindow* window) { return window->CurrentSample(); }

    // The keys a user presses in the window, which the offscreen platform does not make active
    // again when a dialog over it closes, as a desktop does.
    static void Keys(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* top = window->window();
        if (!top->isActiveWindow()) {
            top->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }
};

// The user's answer to a file dialog: the file typed as its name; any other dialog refused.
std::function<void(QDialog*)> NameFile(const QString& path)
{
    return [path](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            dialog->reject();
            return;
        }
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(files, "accept");
    };
}

// Saves the widget as a picture in $VELLORA_SHOTS, when set, to be looked at.
void shoot(QWidget* widget, const QString& name)
{
    const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
    if (shots.isEmpty())
        return;
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    widget->grab().save(QStringLiteral("%1/%2-scale%3.png").arg(shots, name, scale));
}
} // namespace

TEST_F(SurveyWindowTest, SamplesAreFilteredAddedAndDeletedByKeysAlone)
{
    TSurveyWindow* window = Show();
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ShownLabels(grid),
              (QStringList{QStringLiteral("Alpha scat"), QStringLiteral("Bravo tube")}));

    Keys(window, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("FilterEd"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TUBE"));
    EXPECT_EQ(ShownLabels(grid), QStringList{QStringLiteral("Bravo tube")});
    // The filter finds a sample by the species its hairs were found to be, too.
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("possum"));
    EXPECT_EQ(ShownLabels(grid), QStringList());
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("trichosurus"));
    EXPECT_EQ(ShownLabels(grid), QStringList{QStringLiteral("Alpha scat")});
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->clear();

    // A new sample: its label typed, the rest left as offered, Enter to keep it.
    {
        ModalScript add([](QDialog* dialog) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Charlie pellet"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        Keys(window, Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->rowCount() == 3; }));
        shoot(window, QStringLiteral("survey-samples"));
    }

    // The new sample chosen from the table by keys, then deleted: Enter on the question keeps
    // it, "Yes" deletes it; each time the question is asked once.
    grid->setFocus();
    for (int row = 0; row < grid->rowCount(); ++row)
        QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_GE(grid->currentRow(), 0);
    ASSERT_EQ(grid->item(grid->currentRow(), 0)->text().toStdString(), "Charlie pellet")
        << grid->currentRow() << " of " << grid->rowCount();
    int asked = 0;
    bool yes = false;
    ModalScript answer([&](QDialog* dialog) {
        ++asked;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QLatin1String("Charlie pellet")));
        QTest::keyClick(dialog, yes ? Qt::Key_Y : Qt::Key_Return,
                        yes ? Qt::AltModifier : Qt::NoModifier);
        // A button pressed by its mnemonic acts once shown pressed; a box the keys left open
        // is closed unanswered.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
    });
    Keys(window, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1; }));
    EXPECT_EQ(TSurveySamples(window->File()).All().size(), 3);
    yes = true;
    Keys(window, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->rowCount() == 2; }));
    EXPECT_EQ(TSurveySamples(window->File()).FindLabel(QStringLiteral("Charlie pellet")), 0);
    window->close();
}

TEST_F(SurveyWindowTest, TheResultsPageShowsTheSurveysNumbersAndDrawsThemToScale)
{
    TSurveyWindow* window = Show();
    Keys(window, Qt::Key_R, Qt::AltModifier);
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("ResultsGrid"));
    auto* chart = window->findChild<TFrequencyChart*>(QStringLiteral("FrequencyChart"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->isVisible(); }));
    const TSurveyResults results = TSurveyResults::Of(window->File());
    ASSERT_EQ(grid->rowCount(), results.Rows().size() + 1);
    for (int row = 0; row < results.Rows().size(); ++row) {
        const TSurveyResults::TRow& r = results.Rows()[row];
        EXPECT_EQ(grid->item(row, 0)->text().toStdString(), TSurveyResults::Label(r).toStdString());
        EXPECT_EQ(grid->item(row, 1)->text(), QString::number(r.FSamples));
        EXPECT_EQ(grid->item(row, 3)->text(), QString::number(r.FHairs));
    }
    // The wombat is in both samples, the set in one: its bar is twice as long.
    EXPECT_EQ(grid->item(0, 2)->text().toStdString(), "100.0%");
    EXPECT_EQ(grid->item(1, 2)->text().toStdString(), "50.0%");
    EXPECT_EQ(grid->item(2, 0)->text().toStdString(), "not identified");
    EXPECT_EQ(grid->item(2, 4)->text().toStdString(), "20.0%");
    const QRect whole = chart->rect();
    EXPECT_NEAR(chart->BarRect(0, whole).width(), 2 * chart->BarRect(1, whole).width(), 1);
    EXPECT_LE(chart->BarRect(0, whole).right(), whole.right());
    EXPECT_LE(chart->BarRect(1, whole).bottom(), whole.bottom());
    shoot(window, QStringLiteral("survey-results"));
    shoot(chart, QStringLiteral("survey-chart"));

    // Copy and save by their mnemonics. A button pressed by its mnemonic is shown pressed
    // before it acts, so what it does is waited for.
    QApplication::clipboard()->clear();
    grid->setFocus();
    Keys(window, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::clipboard()->text().isEmpty(); }));
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2) << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines.at(1).toStdString(), "Vombatus ursinus\t2\t100.0%\t3\t60.0%");

    const QString png = FTemp.filePath(QStringLiteral("chart.png"));
    ModalScript user(NameFile(png));
    Keys(window, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(png); }, 10000));
    EXPECT_EQ(QImage(png).size(), chart->size() * 2);
    window->close();
}

TEST_F(SurveyWindowTest, ASurveyHeldElsewhereIsShownReadOnlyWithItsReason)
{
    const std::unique_ptr<TSurveyFile> holder = Open();
    ASSERT_FALSE(holder->ReadOnly());
    TSurveyWindow* window = Show();
    EXPECT_TRUE(window->windowTitle().contains(QLatin1String("read-only")));
    auto* reason = window->findChild<QWidget*>(QStringLiteral("ReadOnlyLb"));
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    for (const char* name : {"AddBn", "EditBn", "DeleteBn"})
        EXPECT_FALSE(window->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
    window->close();
}

// The case report is reached by keys from the window: Alt+T opens its menu, Enter takes the
// report of the chosen sample or of the whole survey, and the file is named in the file dialog.
TEST_F(SurveyWindowTest, TheCaseReportIsSavedByKeysForTheSampleOrTheSurvey)
{
    const struct
    {
        const char* action;
        const char* file;
        QStringList holds;
        QStringList lacks;
    } cases[] = {
        {"ReportSample1",
         "alpha.pdf",
         {"Case report: sample Alpha scat", "Hair 4", "Limitations."},
         {"Bravo tube"}},
        {"ReportSurvey2",
         "survey.rtf",
         {"Case report: Dingo diet", "Sample Alpha scat", "Sample Bravo tube", "Limitations."},
         {}},
    };
    for (const auto& c : cases) {
        TSurveyWindow* window = Show();
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        const QString path = FTemp.filePath(QLatin1String(c.file));
        ModalScript user(NameFile(path));
        // The report is chosen in the menu, once it has opened, by moving to it and Enter.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll, name = c.action] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            menu->setActiveAction(menu->findChild<QAction*>(QLatin1String(name)));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start(100);
        ASSERT_EQ(window->CurrentSample(), grid->item(0, 0)->data(Qt::UserRole).toLongLong());
        Keys(window, Qt::Key_T, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 10000)) << c.file;
        EXPECT_EQ(user.FSeen, QStringList{QStringLiteral("QFileDialog")});
        const QString text =
            path.endsWith(QLatin1String(".pdf"))
                ? RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                : RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
        for (const QString& part : c.holds)
            EXPECT_TRUE(text.contains(part)) << c.file << ": " << part.toStdString();
        for (const QString& part : c.lacks)
            EXPECT_FALSE(text.contains(part)) << c.file << ": " << part.toStdString();
        window->close();
    }
}

// The results are saved as PDF by keys: the table's words as on screen (pdftotext gives a
// ligature the font drew as its letters), and the chart drawn finely enough to read on paper.
TEST_F(SurveyWindowTest, TheResultsAreSavedAsPdfWithTheChartSharpOnPaper)
{
    TSurveyWindow* window = Show();
    Keys(window, Qt::Key_R, Qt::AltModifier);
    const QString pdf = FTemp.filePath(QStringLiteral("results.pdf"));
    ModalScript user(NameFile(pdf));
    Keys(window, Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .simplified()
            .normalized(QString::NormalizationForm_KC);
    for (const char* part : {"Results: Dingo diet, Snowy Mountains", "Frequency of occurrence",
                             "Vombatus ursinus 2 100.0% 3 60.0%", "not identified 1 20.0%"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    // pdfimages lists each picture with its resolution on the page: the chart's, at least
    // that of a laser printer.
    const QStringList pictures =
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    ASSERT_GE(pictures.size(), 3) << pictures.join(u'\n').toStdString();
    const QStringList columns = pictures.at(2).simplified().split(u' ');
    ASSERT_GE(columns.size(), 14) << pictures.at(2).toStdString();
    EXPECT_GE(columns.at(12).toInt(), 300) << pictures.at(2).toStdString();
    window->close();
}

// A kept hair's conclusion is changed from the hairs list by keys: Escape leaves it as it was,
// Enter keeps the change with the one before in the hair's history, which is shown.
TEST_F(SurveyWindowTest, AKeptConclusionIsChangedByKeysWithItsHistoryShown)
{
    TSurveyWindow* window = Show();
    auto* samples = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
    auto* hairs = window->findChild<QTableWidget*>(QStringLiteral("HairsGrid"));
    auto* history = window->findChild<QLabel*>(QStringLiteral("HistoryLb"));
    ASSERT_NE(history, nullptr);
    samples->selectRow(0);
    hairs->setCurrentCell(2, 0);
    const THairRecord before = TSurveyHairs(window->File()).Of(CurrentSampleOf(window)).at(2);
    ASSERT_EQ(before.FConclusion.FKind, THairConclusion::ckOneOf);
    EXPECT_EQ(history->text().toStdString(), "Hair 3: its conclusion has not been changed.");
    const struct
    {
        Qt::Key answer;
        int changes;
        THairConclusion::TQualifier qualifier;
    } cases[] = {
        {Qt::Key_Escape, 0, THairConclusion::cqCertain},
        {Qt::Key_Return, 1, THairConclusion::cqPossible},
    };
    for (const auto& c : cases) {
        QStringList offered;
        ModalScript user([&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("SpeciesLb"));
            for (QListWidgetItem* item : list->selectedItems())
                offered << item->text();
            auto* qualifier = dialog->findChild<QComboBox*>(QStringLiteral("QualifierCb"));
            qualifier->setFocus();
            QTest::keyClick(qualifier, Qt::Key_End);
            QTest::keyClick(QApplication::focusWidget(), c.answer);
        });
        Keys(window, Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.FSeen.size() == 1; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
        // The dialog offers the set as it was concluded.
        EXPECT_EQ(offered.size(), 2);
        const THairRecord now = TSurveyHairs(window->File()).Get(before.FId);
        EXPECT_EQ(now.FConclusion.FQualifier, c.qualifier);
        EXPECT_EQ(now.FConclusion.FSpecies, before.FConclusion.FSpecies);
        const QList<TConclusionChange> changes = TSurveyHairs(window->File()).History(before.FId);
        ASSERT_EQ(changes.size(), c.changes);
    }
    const TConclusionChange change = TSurveyHairs(window->File()).History(before.FId).first();
    EXPECT_EQ(change.FWas, before.FConclusion);
    EXPECT_EQ(change.FBy.toStdString(), "A. Examiner");
    EXPECT_TRUE(history->text().contains(QStringLiteral("A. Examiner changed it: was one of")))
        << history->text().toStdString();
    EXPECT_TRUE(history->text().contains(QStringLiteral("(certain), now one of")));
    EXPECT_TRUE(history->text().endsWith(QStringLiteral("(possible)")));
    shoot(window, QStringLiteral("survey-history"));
    window->close();
}

// The hairs list names the recorded images linked to each hair, their measurements on hover.
TEST_F(SurveyWindowTest, TheHairsListNamesEachHairsImages)
{
    TSurveyWindow* window = Show();
    auto* samples = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
    auto* hairs = window->findChild<QTableWidget*>(QStringLiteral("HairsGrid"));
    const struct
    {
        int sample;
        QString names;
        QString words;
    } cases[] = {
        {0, QString(), QString()},
        {1, QStringLiteral("bravo 1.jpg; bravo 2.jpg"),
         QStringLiteral("/home/u/images/bravo 1.jpg: diameter 62 microns at "
                        "400x\n/home/u/images/bravo 2.jpg")},
    };
    int column = 0;
    while (column < hairs->columnCount() &&
           hairs->horizontalHeaderItem(column)->text() != QLatin1String("Images"))
        ++column;
    ASSERT_LT(column, hairs->columnCount());
    for (const auto& c : cases) {
        samples->selectRow(c.sample);
        ASSERT_GE(hairs->rowCount(), 1);
        EXPECT_EQ(hairs->item(0, column)->text(), c.names);
        EXPECT_EQ(hairs->item(0, column)->toolTip(), c.words);
    }
    window->close();
}
