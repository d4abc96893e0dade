#include "BenchData.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"
#include "surveyui/TSurveyWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

// The survey window's sample table at 1,000 samples: opened to its first paint, and scrolled a
// page at a time to the end, each step painted; each beside a bare table view of the same rows
// and columns, the floor of what Qt itself takes.
namespace {

constexpr int cSamples = 1000;
constexpr int cColumns = 6;

// A survey of 1,000 samples with a hair each, so that every row has its species found.
class SampleTable
{
public:
    SampleTable()
    {
        TSurveyInfo info;
        info.FName = QStringLiteral("Scrolling");
        info.FExaminers = {QStringLiteral("A. Examiner")};
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Create(Path(), info);
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        for (int s = 0; s < cSamples; ++s) {
            TSurveySample sample;
            sample.FLabel = QStringLiteral("Scat %1").arg(s, 4, 10, QLatin1Char('0'));
            sample.FKind = QStringLiteral("scat");
            sample.FCollected = QDate(2026, 1, 1).addDays(s % 300);
            THairRecord hair;
            hair.FSample = samples.Add(sample);
            hair.FConclusion.FKind = THairConclusion::ckOne;
            hair.FConclusion.FSpecies = {{1 + s % 7, QStringLiteral("Species %1").arg(s % 7), {}}};
            hair.FConclusion.FExaminer = info.FExaminers.first();
            hair.FConclusion.FWhen = QDateTime::currentDateTimeUtc();
            hairs.Record(hair);
        }
    }
    QString Path() const { return FFolder.filePath(QStringLiteral("scrolling.vsurvey")); }

private:
    QTemporaryDir FFolder;
};

SampleTable& table()
{
    static SampleTable survey;
    return survey;
}

// Shows the window at size and waits for the view to be painted once.
void showPainted(QWidget* window, QAbstractItemView* view, const QSize& size = {900, 600})
{
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("The window was never shown");
    view->viewport()->repaint();
}

// Pages down to the end of the view, each page painted: the time of each step.
void pageToEnd(benchmark::State& state, QAbstractItemView* view)
{
    int steps = 0;
    qint64 nanoseconds = 0;
    QElapsedTimer timer;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    view->verticalScrollBar()->setValue(0);
    while (view->currentIndex().row() < view->model()->rowCount() - 1) {
        timer.start();
        QTest::keyClick(view, Qt::Key_PageDown);
        view->viewport()->repaint();
        nanoseconds += timer.nsecsElapsed();
        ++steps;
    }
    state.counters["steps"] = steps;
    state.counters["ms_per_step"] = steps ? nanoseconds / 1e6 / steps : 0;
}

void BM_SampleTableOpen(benchmark::State& state)
{
    const QString path = table().Path();
    for (auto _ : state) {
        TSurveyWindow* window = TSurveyWindow::OpenFile(nullptr, path);
        showPainted(window, window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid")));
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleTableOpen)->Unit(benchmark::kMillisecond);

// A bare view over a model filled with the same number of rows and columns of short text.
std::unique_ptr<QStandardItemModel> bareModel()
{
    auto model = std::make_unique<QStandardItemModel>(cSamples, cColumns);
    for (int row = 0; row < cSamples; ++row)
        for (int column = 0; column < cColumns; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("Cell %1").arg(row)));
    return model;
}

void BM_SampleTableOpenFloor(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<QStandardItemModel> model = bareModel();
        QTableView view;
        view.setModel(model.get());
        showPainted(&view, &view);
    }
}
BENCHMARK(BM_SampleTableOpenFloor)->Unit(benchmark::kMillisecond);

void BM_SampleTableScroll(benchmark::State& state)
{
    TSurveyWindow* window = TSurveyWindow::OpenFile(nullptr, table().Path());
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
    showPainted(window, grid);
    for (auto _ : state)
        pageToEnd(state, grid);
    delete window;
}
BENCHMARK(BM_SampleTableScroll)->Unit(benchmark::kMillisecond);

// The floor is as large as the window's table, so that each page holds as many rows.
void BM_SampleTableScrollFloor(benchmark::State& state)
{
    QSize size;
    {
        const std::unique_ptr<TSurveyWindow> window(
            TSurveyWindow::OpenFile(nullptr, table().Path()));
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("SamplesGrid"));
        showPainted(window.get(), grid);
        size = grid->size();
    }
    const std::unique_ptr<QStandardItemModel> model = bareModel();
    QTableView view;
    view.setModel(model.get());
    view.verticalHeader()->hide();
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    showPainted(&view, &view, size);
    for (auto _ : state)
        pageToEnd(state, &view);
}
BENCHMARK(BM_SampleTableScrollFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {});
}
