#include "BenchData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

// vellora-key as a script runs it, timed as a whole process from start to exit: start-up,
// discovery, loading the sample-data tool's synthetic species, the match or the collection check,
// and the answer. Each
// benchmark runs the tool and its peers in turn within one loop, so that a change of the
// machine's load between them moves them alike; each figure is the median over the loop of the
// process's CPU time (user and system, as wait4 returns it) or its wall time.
namespace {

class TKeyBench
{
public:
    explicit TKeyBench(int count) { FData = WriteBenchData(FTemp.path(), count); }

    std::string Data() const { return FData.toStdString(); }
    std::string User() const { return (FTemp.path() + "/User").toStdString(); }
    std::string Species() const { return (FData + "/Hierarchy/species.dat").toStdString(); }

    QTemporaryDir FTemp;
    QString FData;
};

TBenchCache<TKeyBench> gBenches;

const char* const cKeyTool = VELLORA_BINARY_DIR "/medium/vellora/vellora-key";
const char* const cSqlite = "/usr/bin/sqlite3";

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

struct TRun
{
    double Cpu = -1;
    double Wall = -1;
    // The resident high water mark, which the kernel starts at the benchmark's own resident size
    // (some 50 MB), so that only larger figures are the child's.
    double PeakMegabytes = 0;
};

// Runs the program with its output thrown away; a negative CPU time when it could not start or
// failed.
TRun runChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    TRun run;
    const double start = now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.Wall = now() - start;
    run.Cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.PeakMegabytes = double(usage.ru_maxrss) / 1024;
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A program run in the loop, and its figures.
struct TPeer
{
    std::string Name;
    std::vector<std::string> Args;
    std::vector<double> Cpu;
    std::vector<double> Wall;
    double Peak = 0;
};

// Runs the peers one after the other in each iteration, the first of them starting the even
// iterations and the last the odd ones, so that neither follows the other always. The first
// peer's CPU time is the iteration's time; every peer's medians are counters in milliseconds,
// and each later peer's ratio "first/later" is the median of the ratios of one iteration.
void runInterleaved(benchmark::State& state, std::vector<TPeer> peers)
{
    std::vector<std::vector<double>> ratios(peers.size());
    bool even = true;
    for (auto _ : state) {
        std::vector<double> cpu(peers.size());
        for (size_t i = 0; i < peers.size(); ++i) {
            const size_t p = even ? i : peers.size() - 1 - i;
            const TRun run = runChild(peers[p].Args);
            if (run.Cpu < 0) {
                state.SkipWithError((peers[p].Name + " did not run to a successful end").c_str());
                return;
            }
            peers[p].Cpu.push_back(run.Cpu);
            peers[p].Wall.push_back(run.Wall);
            peers[p].Peak = std::max(peers[p].Peak, run.PeakMegabytes);
            cpu[p] = run.Cpu;
        }
        even = !even;
        for (size_t p = 1; p < peers.size(); ++p)
            if (cpu[p] > 0)
                ratios[p].push_back(cpu[0] / cpu[p]);
        state.SetIterationTime(cpu[0]);
    }
    for (size_t p = 0; p < peers.size(); ++p) {
        state.counters[peers[p].Name + "_cpu_ms"] = median(peers[p].Cpu) * 1e3;
        state.counters[peers[p].Name + "_wall_ms"] = median(peers[p].Wall) * 1e3;
        state.counters[peers[p].Name + "_peak_MB"] = peers[p].Peak;
        if (p > 0)
            state.counters[peers[0].Name + "/" + peers[p].Name] = median(ratios[p]);
    }
}

// Arguments: species count, criteria (0: none, every species listed; 1: a cross-section and a
// medulla), JSON (0/1). The peer is the same match as one query in the sqlite3 shell over the
// species table.
void BM_KeyMatchVsSqlite(benchmark::State& state)
{
    const TKeyBench& bench = gBenches.Of(int(state.range(0)));
    std::vector<std::string> key{cKeyTool, "--data", bench.Data(), "--user", bench.User(), "match"};
    const bool criteria = state.range(1) != 0;
    if (criteria) {
        key.emplace_back("--cross-section=2");
        key.emplace_back("--medulla=7");
    }
    if (state.range(2))
        key.emplace_back("--json");
    const std::string where = criteria ? " WHERE xct = 2 AND Medulla = 7" : "";
    runInterleaved(state, {{"key", key, {}, {}},
                           {"sqlite",
                            {cSqlite, bench.Species(),
                             "SELECT id, Latin, Common FROM species" + where + " ORDER BY id"},
                            {},
                            {}}});
}

// The cost of every run whatever it answers: the version, and a match with two criteria at the
// size of the sample data, beside a process that does nothing and the sqlite3 shell's start.
// Argument: species count.
void BM_KeyFixedCost(benchmark::State& state)
{
    const TKeyBench& bench = gBenches.Of(int(state.range(0)));
    runInterleaved(state, {{"version", {cKeyTool, "--version"}, {}, {}},
                           {"match",
                            {cKeyTool, "--data", bench.Data(), "--user", bench.User(), "match",
                             "--cross-section=2", "--medulla=7"},
                            {},
                            {}},
                           {"true", {"/bin/true"}, {}, {}},
                           {"sqlite_start", {cSqlite, ":memory:", "SELECT 1"}, {}, {}}});
}

// The collection check as a whole process beside its floor, every species read by the sqlite3
// shell. The synthetic species have no pictures, maps or notes, so the report is long; it names no
// errors, so the tool ends with status 0. Arguments: species count, JSON (0/1).
void BM_KeyCheck(benchmark::State& state)
{
    const TKeyBench& bench = gBenches.Of(int(state.range(0)));
    std::vector<std::string> check{cKeyTool, "--data",     bench.Data(),
                                   "--user", bench.User(), "check"};
    if (state.range(1))
        check.emplace_back("--json");
    runInterleaved(
        state,
        {{"check", check, {}, {}},
         {"sqlite_all", {cSqlite, bench.Species(), "SELECT * FROM species ORDER BY id"}, {}, {}}});
}

} // namespace

BENCHMARK(BM_KeyMatchVsSqlite)
    ->ArgNames({"species", "criteria", "json"})
    ->ArgsProduct({{146, 65535}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);

BENCHMARK(BM_KeyFixedCost)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(41);

BENCHMARK(BM_KeyCheck)
    ->ArgNames({"species", "json"})
    ->ArgsProduct({{146, 8000, 65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
