#include "BenchData.h"
#include "data/TDefnServer.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TImagePanelLists.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSearchTwainTab.h"
#include "settings/TIniFiler.h"
#include "shell/TOndrelMainForm.h"
#include "shell/TQuitWhenDrawn.h"
#include "treesrc/TFindForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TSearchTwainTabForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The 146 species of the sample data, or count synthetic species, and a user folder whose
// profile names them.
class TBenchFolders
{
public:
    explicit TBenchFolders(int count)
        : FData(count == 146 ? cSampleData : syntheticData(FTemp.path(), count))
    {
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
            QDir().mkpath(User() + '/' + sub);
    }

    QString User() const { return FTemp.filePath("User"); }

    // The program starts in this mode on the folders' data.
    void WriteProfile(TMode mode) const
    {
        QFile profile(User() + "/userprofile.ini");
        profile.open(QIODevice::WriteOnly);
        profile.write(
            QString("[PATHS]\nData=%1\n[STARTUP]\nMode=%2\n").arg(FData).arg(int(mode)).toUtf8());
    }

    QTemporaryDir FTemp;
    QString FData;
};

class TSearchBench : public TBenchFolders
{
public:
    explicit TSearchBench(int count) : TBenchFolders(count)
    {
        qputenv("VELLORAUSER", User().toUtf8());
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
        WriteProfile(mode);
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

// One species picked in Look mode as the user picks it, until the Look view and the tree have
// drawn it: road 0 moves the tree's current node, road 1 types the name into the finder and
// presses its button. The idle handler that turns the tree's choice into the selection runs in
// the event loop, after the pause the program leaves for the user to move on through the tree;
// the pick is over once the Look view shows the species and has been drawn.
void Pick(TSearchBench& bench, int road, int32_t levelId, const QString& name)
{
    TSearchTreeForm* tree = bench.FForm->FSearchTree;
    if (road == 0) {
        TSppTreeView* view = tree->TreeView();
        const QModelIndex index = view->Model()->IndexOf(view->Model()->FindLevelId(levelId));
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        TFindForm* finder = tree->FindForm();
        finder->ComboBox2->setEditText(name);
        finder->GoBn->click();
    }
    while (bench.FForm->FLook->CurrentId() != levelId ||
           bench.FForm->FIniFiler->FSelectLevelId != levelId)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The view asks for its summary and its repaint by posted events, and the summary for
    // another repaint.
    QApplication::processEvents();
    QApplication::processEvents();
}

// The floor of a pick: one species' notes read by key through the SQLite API on an open
// connection, in microseconds.
class TNotesFloor
{
public:
    explicit TNotesFloor(const QString& data)
    {
        sqlite3_open_v2((data + "/HairData/Notes.dat").toUtf8().constData(), &FDb,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(FDb, "SELECT notes FROM Notes WHERE id = ?", -1, &FRead, nullptr);
    }
    ~TNotesFloor()
    {
        sqlite3_finalize(FRead);
        sqlite3_close(FDb);
    }
    // The bytes read, so that the read cannot be left out.
    int Read(int id)
    {
        sqlite3_bind_int(FRead, 1, id);
        const int bytes = sqlite3_step(FRead) == SQLITE_ROW ? sqlite3_column_bytes(FRead, 0) : -1;
        sqlite3_reset(FRead);
        return bytes;
    }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FRead = nullptr;
};

// Arguments: species count, road (0: tree, 1: finder), Look page shown (0: notes, 1: the
// cross-section pictures). Each pick is another species, spread over the whole set. "floor_us" is
// TNotesFloor's read of the same species, timed in the same loop.
void BM_LookPick(benchmark::State& state)
{
    TSearchBench& bench = gBenches.Of(int(state.range(0)));
    const int road = int(state.range(1));
    bench.FForm->ResetSearchBnClick();
    bench.FForm->SetMode(mdLook);
    bench.FForm->FLook->LookPageControl->setCurrentIndex(
        int(state.range(2)) == 0 ? TLookForm::cNotesTab : TLookForm::cXctTab);
    bench.Frame();
    const TSppTreeModel* model = bench.FForm->FSearchTree->TreeView()->Model();
    std::vector<int> speciesNodes;
    for (int node = 0; node < model->Count(); ++node)
        if (model->Node(node).Data.FLevel == ltSpecies)
            speciesNodes.push_back(node);
    TNotesFloor floor(bench.FData);
    double floorCpu = 0;
    int bytes = 0;
    size_t next = 0;
    for (auto _ : state) {
        next = (next + speciesNodes.size() / 7 + 1) % speciesNodes.size();
        const auto& data = model->Node(speciesNodes[next]).Data;
        Pick(bench, road, data.GetLevelId(), model->IndexOf(speciesNodes[next]).data().toString());
        state.PauseTiming();
        const double start = threadCpuMilliseconds();
        bytes += floor.Read(data.GetLevelId());
        floorCpu += threadCpuMilliseconds() - start;
        state.ResumeTiming();
    }
    state.counters["floor_us"] =
        benchmark::Counter(floorCpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["notes_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    bench.FForm->SetMode(mdSearch);
    bench.Frame();
}

// ---- Whole processes, started as the user starts them ----

const char* const cBareWindow = "--bare-window";
const char* const cFirstSwitch = "--first-switch";
const QString cProgram = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/vellora");

TBenchCache<TBenchFolders> gFolders;

double monotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double milliseconds(const timeval& time)
{
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
}

// The processor time of this process, every thread, user and system.
double processCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// The number after "name=" in a line, or -1.
double valueOf(const QByteArray& line, const char* name)
{
    const QByteArray key = QByteArray(name) + '=';
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return -1;
    bool ok = false;
    const double value = line.mid(at + key.size()).split(',').first().trimmed().toDouble(&ok);
    return ok ? value : -1;
}

// One child process: the wall time from its start to the first line of its standard error
// holding the marker (to its end without one), that line, and its processor time from start to
// exit as wait4 counts it (negative when it could not start or failed).
struct TChildRun
{
    double WallMs = -1;
    double CpuMs = -1;
    QByteArray Line;
};

// The variables given, then this process's own.
std::vector<QByteArray> childEnvironment(const QStringList& extra)
{
    std::vector<QByteArray> env;
    for (const QString& variable : extra)
        env.push_back(variable.toLocal8Bit());
    for (char** variable = environ; *variable; ++variable)
        env.emplace_back(*variable);
    return env;
}

std::vector<char*> pointers(std::vector<QByteArray>& strings)
{
    std::vector<char*> result;
    for (QByteArray& string : strings)
        result.push_back(string.data());
    result.push_back(nullptr);
    return result;
}

TChildRun runChild(const QStringList& args, const char* marker, const QStringList& extraEnv = {})
{
    std::vector<QByteArray> argStrings;
    for (const QString& arg : args)
        argStrings.push_back(arg.toLocal8Bit());
    std::vector<QByteArray> envStrings = childEnvironment(extraEnv);
    const std::vector<char*> argv = pointers(argStrings);
    const std::vector<char*> env = pointers(envStrings);

    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    TChildRun run;
    const double start = monotonicMilliseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    if (spawned != 0) {
        close(errors[0]);
        return {};
    }
    QByteArray pending;
    char buffer[4096];
    for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            if (marker && run.WallMs < 0 && pending.left(end).contains(marker)) {
                run.WallMs = monotonicMilliseconds() - start;
                run.Line = pending.left(end);
            }
        }
    }
    close(errors[0]);
    int status = 0;
    rusage usage{};
    const bool ended = wait4(pid, &status, 0, &usage) == pid;
    if (!marker)
        run.WallMs = monotonicMilliseconds() - start;
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.WallMs >= 0)
        run.CpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return run;
}

// Averages kept over the iterations of a benchmark, reported as its counters.
class TAverages
{
public:
    void Add(const char* name, double value) { FSums[name] += value; }
    void Report(benchmark::State& state) const
    {
        for (const auto& [name, sum] : FSums)
            state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    }

private:
    std::map<std::string, double> FSums;
};

// The floor of a start-up: a Qt program that shows one small dialog, timed as the program is.
int BareWindow(char** argv)
{
    int argc = 1;
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Vellora"), &dialog));
    layout->addWidget(new QPushButton(QStringLiteral("Run"), &dialog));
    new TQuitWhenDrawn(&dialog, QStringLiteral("window"));
    dialog.exec();
    return 0;
}

// Argument: species count. The real program started on the data until its introduction window
// is drawn, as the program itself reports it: the benchmark's time is its processor time then,
// "wall_ms" the wall time from the start. Beside it, in the same loop, its floors: "bare_*" a
// Qt program showing one dialog, timed the same way, and "sqlite_*" the sqlite3 shell reading
// every species, from start to exit.
void BM_StartUpProcess(benchmark::State& state)
{
    const TBenchFolders& folders = gFolders.Of(int(state.range(0)));
    folders.WriteProfile(mdSearch);
    const QStringList env{"VELLORA_QUIT_AT_INTRO=1", "VELLORAUSER=" + folders.User()};
    const QStringList bare{QCoreApplication::applicationFilePath(), cBareWindow};
    const QStringList shell{"/usr/bin/sqlite3", folders.FData + "/Hierarchy/species.dat",
                            "SELECT * FROM species"};
    TAverages averages;
    for (auto _ : state) {
        const TChildRun program = runChild({cProgram}, "introduction window drawn", env);
        const TChildRun floor = runChild(bare, "window drawn");
        const TChildRun reading = runChild(shell, nullptr);
        const double cpu = valueOf(program.Line, "cpu_ms");
        if (program.CpuMs < 0 || cpu < 0 || floor.CpuMs < 0 || reading.CpuMs < 0) {
            state.SkipWithError("a program did not reach its window or its end");
            break;
        }
        state.SetIterationTime(cpu / 1e3);
        averages.Add("wall_ms", program.WallMs);
        averages.Add("bare_cpu_ms", valueOf(floor.Line, "cpu_ms"));
        averages.Add("bare_wall_ms", floor.WallMs);
        averages.Add("sqlite_cpu_ms", reading.CpuMs);
        averages.Add("sqlite_wall_ms", reading.WallMs);
    }
    averages.Report(state);
}

// Run in a process of its own: the main window started in Search mode on the data the profile
// names, as the program starts it, then switched to Look mode for the first time, back, and to
// Look again. Writes the processor time, wall time and resident memory growth of the first
// switch, each to its first frame, and the processor time of the second.
int FirstSwitch(char** argv)
{
    // The program reads its first argument as the user folder.
    int argc = 1;
    QApplication app(argc, argv);
    auto frame = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    auto form = std::make_unique<TOndrelMainForm>();
    form->initialise();
    form->OpenAndRun();
    form->resize(1000, 700);
    frame();
    const double cpu = processCpuMilliseconds();
    const double wall = monotonicMilliseconds();
    const double rss = residentMegabytes();
    form->SetMode(mdLook);
    frame();
    const double firstCpu = processCpuMilliseconds() - cpu;
    const double firstWall = monotonicMilliseconds() - wall;
    const double growth = residentMegabytes() - rss;
    form->SetMode(mdSearch);
    frame();
    const double again = processCpuMilliseconds();
    form->SetMode(mdLook);
    frame();
    std::fprintf(stderr,
                 "switch cpu_ms=%.3f, wall_ms=%.3f, rss_growth_mb=%.3f, again_cpu_ms=%.3f\n",
                 firstCpu, firstWall, growth, processCpuMilliseconds() - again);
    return 0;
}

// Argument: species count. The first switch from Search to Look mode, in a process started for
// it each time: the benchmark's time is its processor time, "wall_ms" and "rss_growth_mb" its
// wall time and the resident memory it adds; its peer "again_cpu_ms" is the next switch to Look
// mode in the same process.
void BM_FirstSwitch(benchmark::State& state)
{
    const TBenchFolders& folders = gFolders.Of(int(state.range(0)));
    folders.WriteProfile(mdSearch);
    const QStringList child{QCoreApplication::applicationFilePath(), cFirstSwitch};
    TAverages averages;
    for (auto _ : state) {
        const TChildRun run = runChild(child, "switch cpu_ms=", {"VELLORAUSER=" + folders.User()});
        if (run.CpuMs < 0 || valueOf(run.Line, "cpu_ms") < 0) {
            state.SkipWithError("the main window did not start and switch");
            break;
        }
        state.SetIterationTime(valueOf(run.Line, "cpu_ms") / 1e3);
        for (const char* name : {"wall_ms", "rss_growth_mb", "again_cpu_ms"})
            averages.Add(name, valueOf(run.Line, name));
    }
    averages.Report(state);
}

} // namespace

BENCHMARK(BM_Summary)->ArgNames({"species"})->Arg(146)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookPick)
    ->ArgNames({"species", "road", "page"})
    ->ArgsProduct({{146, 65535}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpProcess)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSwitch)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], cBareWindow) == 0)
        return BareWindow(argv);
    if (argc > 1 && std::strcmp(argv[1], cFirstSwitch) == 0)
        return FirstSwitch(argv);
    return RunWidgetBenchmarks(argc, argv, [] {
        gBenches.Clear();
        gFolders.Clear();
    });
}
