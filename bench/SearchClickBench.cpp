#include "BenchData.h"
#include "data/TDefnServer.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TImagePanelLists.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSearchTwainTab.h"
#include "shell/TOndrelMainForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TSearchTwainTabForm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

// The real main window on the sample data or on synthetic species: the key summary rebuilt and
// repainted, the start-up to the main window in either mode with the resident memory it leaves,
// and the switch from Search to Look mode. A criterion click is timed in the real program under
// X, from the button press to its last pixel, by criterion_click.py beside this file.
namespace {

// The resident memory of this process in megabytes, as the kernel counts it.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

const QString cSampleData = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file, target);
    }
}

// Synthetic species with the sample data's definitions, whose states carry their pictures, so
// the criterion pages show what the user clicks on.
QString syntheticData(const QString& dir, int count)
{
    const QString data = WriteBenchData(dir, count);
    QDir(data + "/HairDefn").removeRecursively();
    copyFolder(cSampleData + "/HairDefn", data + "/HairDefn");
    return data;
}

class TSearchBench
{
public:
    // The 146 species of the sample data, or count synthetic species.
    explicit TSearchBench(int count)
        : FData(count == 146 ? cSampleData : syntheticData(FTemp.path(), count))
    {
        const QString user = FTemp.filePath("User");
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
            QDir().mkpath(user + '/' + sub);
        qputenv("VELLORAUSER", user.toUtf8());
        Open(mdSearch);
    }
    ~TSearchBench() { FForm.reset(); }

    // The main window started as the program starts it, in the given mode.
    void Open(TMode mode)
    {
        Build(mode);
        Run();
    }

    // What the program does before its introduction window: the window built, the data loaded.
    void Build(TMode mode)
    {
        FForm.reset();
        QFile profile(FTemp.filePath("User/userprofile.ini"));
        profile.open(QIODevice::WriteOnly);
        profile.write(
            QString("[PATHS]\nData=%1\n[STARTUP]\nMode=%2\n").arg(FData).arg(int(mode)).toUtf8());
        profile.close();
        FForm = std::make_unique<TOndrelMainForm>();
        FForm->initialise();
    }

    // What it does after: the window run, to its first frame.
    void Run()
    {
        FForm->OpenAndRun();
        FForm->resize(1000, 700);
        Frame();
        auto* page =
            dynamic_cast<TSearchTwainTab*>(FForm->FSearch->TabList()->Tab(TSearchForm::cXctTab));
        FList = page->TwainTab()->ImagePanelLists()->List(0);
    }

    void Frame()
    {
        QApplication::processEvents();
        FForm->FSearchTree->TreeView()->viewport()->repaint();
        FForm->FSearch->RichDraw()->repaint();
    }

    QTemporaryDir FTemp;
    QString FData;
    std::unique_ptr<TOndrelMainForm> FForm;
    TImagePanelList* FList = nullptr;
};

TBenchCache<TSearchBench> gBenches;

// The key summary rebuilt and repainted, with a cross-section set.
void BM_Summary(benchmark::State& state)
{
    TSearchBench& bench = gBenches.Of(int(state.range(0)));
    bench.FList->SetActiveIndex(1, true);
    bench.Frame();
    for (auto _ : state) {
        bench.FForm->FSearch->WmUpdateRichEdit();
        bench.FForm->FSearch->RichDraw()->repaint();
    }
}

// The CPU time of this thread in milliseconds, as the benchmark library counts it.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Arguments: species count, mode (0: Search, 1: Look). The time is from the run of the window
// after the introduction window to its first frame; "whole_ms" is the CPU time from the
// window's creation to that frame. The resident memory is read once the window runs.
void BM_StartUp(benchmark::State& state)
{
    TSearchBench& bench = gBenches.Of(int(state.range(0)));
    const auto mode = TMode(state.range(1));
    double whole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.FForm.reset();
        const double start = threadCpuMilliseconds();
        bench.Build(mode);
        state.ResumeTiming();
        bench.Run();
        whole += threadCpuMilliseconds() - start;
    }
    state.counters["whole_ms"] = benchmark::Counter(whole, benchmark::Counter::kAvgIterations);
    state.counters["rss_mb"] = residentMegabytes();
    bench.Open(mdSearch);
}

// Search mode with nothing set, then Look mode, to its first frame.
void BM_SearchToLook(benchmark::State& state)
{
    TSearchBench& bench = gBenches.Of(int(state.range(0)));
    bench.FForm->ResetSearchBnClick();
    bench.Frame();
    double before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.FForm->SetMode(mdSearch);
        bench.Frame();
        before = residentMegabytes();
        state.ResumeTiming();
        bench.FForm->SetMode(mdLook);
        bench.Frame();
    }
    state.counters["rss_mb_search"] = before;
    state.counters["rss_mb_look"] = residentMegabytes();
    bench.FForm->SetMode(mdSearch);
    bench.Frame();
}

} // namespace

BENCHMARK(BM_Summary)->ArgNames({"species"})->Arg(146)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)
    ->ArgNames({"species", "mode"})
    ->ArgsProduct({{146, 65535}, {0, 1}})
    // The timed part is short, so the library would ask for a hundred whole starts.
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchToLook)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
