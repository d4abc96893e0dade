#include "BenchData.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "data/TTreeDefnServer.h"
#include "keygen/TGroupKey.h"
#include "keyprint/TKeyPrintForm.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

// File > "Print a key for this group..." on the sample-data tool's synthetic species, in the
// real dialog: the time is from opening it to the first page of the key painted, the build of
// the key included, as the user waits for it. Counters: the CPU time to that page and to the
// whole key made (the dialog ready to print it), and the process's resident high water mark over
// the run with its rise over the loaded services, up to the whole key made and after the view
// has laid all of it out (which it does between events once the key is shown). The peers from the
// same run: the key's build alone, and one page of the key's text laid out and painted in a view of
// the same size.
namespace {

class TKeyDialogBench
{
public:
    explicit TKeyDialogBench(int count)
    {
        StartBenchServices(FTemp.path(), count, FMainForm, FIniFiler, FDefnServer);
        FTree.initialise(&FMainForm, &FIniFiler, &FDefnServer);
    }
    ~TKeyDialogBench() { FTree.CloseDataSets(); }

    QTemporaryDir FTemp;
    TQuietMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TTreeDefnServer FTree;
};

TBenchCache<TKeyDialogBench> gBenches;

double secondsOf(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// Arguments: species count, exact matching (0/1).
void BM_KeyDialogFirstPage(benchmark::State& state)
{
    TKeyDialogBench& bench = gBenches.Of(int(state.range(0)));
    bench.FIniFiler.FExactMatch = int(state.range(1));
    double whole = 0;
    double firstCpu = 0;
    double wholeCpu = 0;
    double wholeMB = 0;
    double layoutCpu = 0;
    const double loaded = MemoryMegabytes("VmRSS");
    RestartPeakMemory();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = ProcessCpuMilliseconds();
        TKeyPrintForm form(nullptr);
        form.resize(900, 600);
        form.show();
        form.Initialise(&bench.FIniFiler, &bench.FTree);
        form.KeyView->viewport()->repaint();
        state.SetIterationTime(secondsOf(clock));
        firstCpu += ProcessCpuMilliseconds() - cpu;
        while (!form.PdfBn->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        whole += secondsOf(clock);
        wholeCpu += ProcessCpuMilliseconds() - cpu;
        const double shown = ProcessCpuMilliseconds();
        wholeMB += MemoryMegabytes("VmHWM") - loaded;
        // The view lays the rest of the key out between events once it is shown, as the user
        // scrolls or not; here all at once.
        form.KeyView->document()->documentLayout()->documentSize();
        layoutCpu += ProcessCpuMilliseconds() - shown;
    }
    const auto perRun = [&](double total) { return total / double(state.iterations()); };
    state.counters["first_cpu_ms"] = perRun(firstCpu);
    state.counters["whole_ms"] = 1000 * perRun(whole);
    state.counters["whole_cpu_ms"] = perRun(wholeCpu);
    state.counters["whole_added_MB"] = perRun(wholeMB);
    state.counters["view_layout_cpu_ms"] = perRun(layoutCpu);
    state.counters["peak_MB"] = MemoryMegabytes("VmHWM");
    state.counters["added_MB"] = MemoryMegabytes("VmHWM") - loaded;
}

void BM_KeyDialogBuildPeer(benchmark::State& state)
{
    TKeyDialogBench& bench = gBenches.Of(int(state.range(0)));
    TServer& server = *bench.FTree.GetServer();
    double cpuTotal = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = ProcessCpuMilliseconds();
        benchmark::DoNotOptimize(TGroupKey::Make(server.Session(), *bench.FTree.GetDefn(),
                                                 *bench.FTree.GetSpeciesList(), false,
                                                 state.range(1) == 0, {}));
        state.SetIterationTime(secondsOf(clock));
        cpuTotal += ProcessCpuMilliseconds() - cpu;
    }
    state.counters["cpu_ms"] = cpuTotal / double(state.iterations());
}

// One A4 page of leads, as long as the key's, in a view of the dialog's size.
void BM_OnePageFloor(benchmark::State& state)
{
    QString page;
    for (int lead = 1; lead <= 60; ++lead)
        page += QStringLiteral("<p>%1a\tCross-section: Oval or Circular; medulla: Ladder or "
                               "Lattice \u2192 go to %2</p>")
                    .arg(lead)
                    .arg(lead + 1);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTextBrowser view;
        view.resize(880, 480);
        view.show();
        view.setHtml(page);
        view.viewport()->repaint();
        state.SetIterationTime(secondsOf(clock));
    }
}

void keySizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"species", "exact"})
        ->ArgsProduct({{146, 65535}, {1, 0}})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_OnePageFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDialogBuildPeer)->Apply(keySizes);
BENCHMARK(BM_KeyDialogFirstPage)->Apply(keySizes);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
