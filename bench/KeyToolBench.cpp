#include "BenchData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// vellora-key match as a script runs it, timed as a whole process from start to exit: start-up,
// discovery, loading the sample-data tool's synthetic species, the match and the answer. The
// time reported is the tool's own CPU time (user and system), as wait4 returns it. Its peer is
// the same match as one query in the sqlite3 shell over the species table, timed the same way.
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

// Runs the program with its output thrown away; the child's CPU seconds, or a negative number
// when it could not start or failed.
double childCpu(const std::vector<std::string>& args)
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
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Arguments: species count, criteria (0: none, every species listed; 1: a cross-section and a
// medulla), JSON (0/1).
void BM_KeyMatch(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    std::vector<std::string> args{VELLORA_BINARY_DIR "/medium/vellora/vellora-key",
                                  "--data",
                                  bench.FData.toStdString(),
                                  "--user",
                                  (bench.FTemp.path() + "/User").toStdString(),
                                  "match"};
    if (state.range(1)) {
        args.emplace_back("--cross-section=2");
        args.emplace_back("--medulla=7");
    }
    if (state.range(2))
        args.emplace_back("--json");
    for (auto _ : state) {
        const double cpu = childCpu(args);
        if (cpu < 0) {
            state.SkipWithError("vellora-key did not run to a successful end");
            break;
        }
        state.SetIterationTime(cpu);
    }
}

// Arguments: species count, criteria (as BM_KeyMatch).
void BM_SqliteShell(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    const std::string where = state.range(1) ? " WHERE xct = 2 AND Medulla = 7" : "";
    const std::vector<std::string> args{
        "/usr/bin/sqlite3", (bench.FData + "/Hierarchy/species.dat").toStdString(),
        "SELECT id, Latin, Common FROM species" + where + " ORDER BY id"};
    for (auto _ : state) {
        const double cpu = childCpu(args);
        if (cpu < 0) {
            state.SkipWithError("the sqlite3 shell did not run to a successful end");
            break;
        }
        state.SetIterationTime(cpu);
    }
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

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
