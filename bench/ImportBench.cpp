#include "BenchData.h"
#include "PackageBuilder.h"
#include "core/TIntList.h"
#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "import/TImportServer.h"
#include "import/TImportSpeciesForm.h"
#include "settings/TIniFiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

// Import of a package of new species into the sample-data tool's synthetic data: expanding,
// checking and merging every table, and filling the image records of the new species.
namespace {

// A package of count species numbered from first, with notes, an xct image and a map each.
QString WritePackage(const QString& dir, int first, int count)
{
    const QString folder = dir + "/package";
    QDir().mkpath(folder);
    QList<PackageBuilder::TValues> species, notes, images, maps;
    for (int id = first; id < first + count; ++id) {
        const int packed = TIniFiler::PackLevelId(ltSpecies, id);
        species << PackageBuilder::TValues{{"id", id},
                                           {"Latin", QStringLiteral("Genus novus %1").arg(id)},
                                           {"Common", QStringLiteral("New species %1").arg(id)},
                                           {"SubClass", 1},
                                           {"Order", 1},
                                           {"Family", 1},
                                           {"Species", id},
                                           {"xct", id % 14 + 1}};
        notes << PackageBuilder::TValues{{"id", packed}, {"Notes", QByteArray(200, 'n')}};
        images << PackageBuilder::TValues{{"id", packed}, {"Image0", QByteArray(2000, 'i')}};
        maps << PackageBuilder::TValues{{"id", packed}, {"Image", QByteArray(500, 'm')}};
    }
    PackageBuilder builder(folder);
    builder.AddTable(TTableLayouts::Species(), species);
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        builder.AddTable(TTableLayouts::Level(level), {{{"id", 1}, {"Latin", "Level"}}});
    builder.AddTable(TTableLayouts::Notes(), notes);
    builder.AddTable(TTableLayouts::ReferenceImage(dfXct), images);
    builder.AddTable(TTableLayouts::LocationImage(), maps);
    const QString path = dir + "/bench.vpk";
    builder.Write(path);
    return path;
}

// Wall time, CPU time and time spent waiting for a CPU (run-queue delay, from the scheduler) of
// the timed calls, summed over a run's iterations. Wall time beyond the other two was spent
// blocked, mostly waiting for the disk.
class TImportClock
{
public:
    void Start()
    {
        FWallFrom = std::chrono::steady_clock::now();
        FCpuFrom = CpuSeconds();
        FQueuedFrom = QueuedSeconds();
    }
    void Stop()
    {
        FWall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - FWallFrom).count();
        FCpu += CpuSeconds() - FCpuFrom;
        FQueued += QueuedSeconds() - FQueuedFrom;
    }
    // Microseconds per species and species per second, by wall clock and by CPU of the process.
    void Report(benchmark::State& state, int species) const
    {
        const double total = double(species) * double(state.iterations());
        state.counters["wall_us/species"] = 1e6 * FWall / total;
        state.counters["cpu_us/species"] = 1e6 * FCpu / total;
        state.counters["queued_us/species"] = 1e6 * FQueued / total;
        state.counters["blocked_us/species"] = 1e6 * (FWall - FCpu - FQueued) / total;
        state.counters["species/s_wall"] = total / FWall;
        state.counters["species/s_cpu"] = total / FCpu;
    }

private:
    static double CpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
    }
    // The second of the three figures the scheduler keeps for the thread: nanoseconds spent
    // runnable but waiting for a CPU. The import runs on this one thread.
    static double QueuedSeconds()
    {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return 1e-9 * file.readAll().split(' ').value(1).toDouble();
    }

    std::chrono::steady_clock::time_point FWallFrom;
    double FCpuFrom = 0;
    double FQueuedFrom = 0;
    double FWall = 0;
    double FCpu = 0;
    double FQueued = 0;
};

// The synthetic data of 146 species, the services started on it as the program starts them, and
// a package of count new species.
struct TImportSetup
{
    explicit TImportSetup(int count)
    {
        const QString data = WriteBenchData(Temp.path(), 146);
        Package = WritePackage(Temp.path(), 1000, count);
        IniFiler.initialise(&MainForm);
        IniFiler.FDataDir = data;
        IniFiler.FUserDir = Temp.filePath("User");
        DefnServer.initialise(&MainForm, &IniFiler);
        IniFiler.SetSpecListService(&DefnServer);
        DefnServer.CheckUserDataTables();
        DefnServer.GetServer()->CloseDataSets();
    }

    QTemporaryDir Temp;
    QString Package;
    TQuietMainForm MainForm;
    TIniFiler IniFiler;
    TDefnServer DefnServer;
};

void BM_Import(benchmark::State& state)
{
    const int count = int(state.range(0));
    TImportClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        TImportSetup setup(count);
        TImportServer server;
        server.initialise(&setup.DefnServer, &setup.IniFiler);
        TIntList ids;
        state.ResumeTiming();
        clock.Start();
        server.DoImport(ids, setup.Package, false, TImportOutput{});
        clock.Stop();
        state.PauseTiming();
        if (ids.Count() != count)
            state.SkipWithError("not every species was imported");
        state.ResumeTiming();
    }
    clock.Report(state, count);
}

// The same import run from the shown dialog, as the user runs it: its message list, gauge and
// the window's events between records.
void BM_ImportDialog(benchmark::State& state)
{
    const int count = int(state.range(0));
    TImportClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        TImportSetup setup(count);
        TImportSpeciesForm form(nullptr);
        form.initialise(&setup.IniFiler, &setup.DefnServer);
        form.show();
        form.SetImportName(setup.Package);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        clock.Start();
        form.ImportButton()->click();
        clock.Stop();
        state.PauseTiming();
        if (!form.Messages()->toPlainText().endsWith(
                QLatin1String("Import finished successfully.")))
            state.SkipWithError("the import did not finish");
        state.ResumeTiming();
    }
    clock.Report(state, count);
}
// Medians of seven runs: the machine may be shared, and a run at 146 species is short.
void ImportSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"species"})
        ->Arg(146)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}
} // namespace

BENCHMARK(BM_Import)->Apply(ImportSizes);
BENCHMARK(BM_ImportDialog)->Apply(ImportSizes);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, {});
}
