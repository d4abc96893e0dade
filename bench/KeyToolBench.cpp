#include "BenchData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

// vellora-key match and check as a script runs them, timed as a whole process from start to exit:
// start-up, discovery, loading the sample-data tool's synthetic species, the match or the
// collection check, and the answer. The time reported is the tool's own CPU time (user and
// system), as wait4 returns it, and peak_MB its resident high water mark, which the kernel starts
// at the benchmark's own resident size (some 50 MB), so that only larger figures are the child's.
// Their peer is the same match, or every species read, as one query in the sqlite3 shell over the
// species table, timed the same way.
namespace {

class TKeyBench
{
public:
    explicit TKeyBench(int count) { FData = WriteBenchData(FTemp.path(), count); }

    QTemporaryDir FTemp;
    QString FData;
};

TBenchCache<TKeyBench> gBenches;

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

struct TChildUse
{
    // Negative when the child could not start or failed.
    double Cpu = -1;
    double PeakMegabytes = 0;
};

// Runs the program with its output thrown away; what the child used.
TChildUse childUse(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024};
}

// Runs the child once per iteration, its CPU time the iteration's and its peak the counter.
void timeChild(benchmark::State& state, const std::vector<std::string>& args, const char* what)
{
    double peak = 0;
    for (auto _ : state) {
        const TChildUse use = childUse(args);
        if (use.Cpu < 0) {
            state.SkipWithError(what);
            break;
        }
        state.SetIterationTime(use.Cpu);
        peak = std::max(peak, use.PeakMegabytes);
    }
    state.counters["peak_MB"] = peak;
}

std::vector<std::string> keyArgs(TKeyBench& bench, const char* command)
{
    return {VELLORA_BINARY_DIR "/medium/vellora/vellora-key",
            "--data",
            bench.FData.toStdString(),
            "--user",
            (bench.FTemp.path() + "/User").toStdString(),
            command};
}

// Arguments: species count, criteria (0: none, every species listed; 1: a cross-section and a
// medulla), JSON (0/1).
void BM_KeyMatch(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    std::vector<std::string> args = keyArgs(bench, "match");
    if (state.range(1)) {
        args.emplace_back("--cross-section=2");
        args.emplace_back("--medulla=7");
    }
    if (state.range(2))
        args.emplace_back("--json");
    timeChild(state, args, "vellora-key did not run to a successful end");
}

// Arguments: species count, JSON (0/1). The synthetic species have no pictures, maps or notes,
// so the report is long; it names no errors, so the tool ends with status 0.
void BM_KeyCheck(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    std::vector<std::string> args = keyArgs(bench, "check");
    if (state.range(1))
        args.emplace_back("--json");
    timeChild(state, args, "vellora-key check did not run to its end");
}

// Arguments: species count, criteria (as BM_KeyMatch).
void BM_SqliteShell(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    const std::string where = state.range(1) ? " WHERE xct = 2 AND Medulla = 7" : "";
    const std::vector<std::string> args{
        "/usr/bin/sqlite3", (bench.FData + "/Hierarchy/species.dat").toStdString(),
        "SELECT id, Latin, Common FROM species" + where + " ORDER BY id"};
    timeChild(state, args, "the sqlite3 shell did not run to a successful end");
}

} // namespace

BENCHMARK(BM_KeyMatch)
    ->ArgNames({"species", "criteria", "json"})
    ->ArgsProduct({{65535}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_SqliteShell)
    ->ArgNames({"species", "criteria"})
    ->ArgsProduct({{65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_KeyCheck)
    ->ArgNames({"species", "json"})
    ->ArgsProduct({{146, 8000, 65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The floor of the check: every species read by the sqlite3 shell, at the check's counts.
BENCHMARK(BM_SqliteShell)
    ->ArgNames({"species", "criteria"})
    ->ArgsProduct({{146, 8000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
