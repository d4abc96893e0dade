#include "BenchData.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// vellora-key key, printing a dichotomous key as text to a pipe as a script or a pager reads it,
// on the sample-data tool's synthetic species. The time is from the start of the process to the
// first line of the key read from the pipe, as the user waits to see it; counters: the whole key
// read and the tool's exit, and the tool's own CPU time. The peer from the same run: match with
// no criteria, which loads the same species and lists every one of them.
namespace {

class TKeyBench
{
public:
    explicit TKeyBench(int count) { FData = WriteBenchData(FTemp.path(), count); }

    std::vector<std::string> Args(const char* command, bool fuzzy) const
    {
        std::vector<std::string> args{VELLORA_BINARY_DIR "/medium/vellora/vellora-key",
                                      "--data",
                                      FData.toStdString(),
                                      "--user",
                                      (FTemp.path() + "/User").toStdString(),
                                      command};
        if (fuzzy)
            args.emplace_back("--fuzzy");
        return args;
    }

    QTemporaryDir FTemp;
    QString FData;
};

TBenchCache<TKeyBench> gBenches;

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

struct TRun
{
    double FirstLine = -1; // seconds from the start to the first line read
    double Whole = -1;     // to the end of the output and the tool's exit
    double Cpu = -1;
};

// Runs the program with its output into a pipe read here to the end.
TRun run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    TRun result;
    char buffer[65536];
    for (ssize_t got = 0; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        if (result.FirstLine < 0 && std::find(buffer, buffer + got, '\n') != buffer + got)
            result.FirstLine = double(clock.nsecsElapsed()) / 1e9;
    close(pipeEnds[0]);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    result.Whole = double(clock.nsecsElapsed()) / 1e9;
    result.Cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& args)
{
    double whole = 0;
    double cpu = 0;
    for (auto _ : state) {
        const TRun r = run(args);
        if (r.Cpu < 0) {
            state.SkipWithError("vellora-key did not run to a successful end");
            break;
        }
        state.SetIterationTime(r.FirstLine);
        whole += r.Whole;
        cpu += r.Cpu;
    }
    state.counters["whole_ms"] = 1000 * whole / double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
}

// Arguments: species count, exact matching (0/1).
void BM_KeyToolKey(benchmark::State& state)
{
    timeRuns(state, gBenches.Of(int(state.range(0))).Args("key", state.range(1) == 0));
}

void BM_KeyToolMatchPeer(benchmark::State& state)
{
    timeRuns(state, gBenches.Of(int(state.range(0))).Args("match", false));
}

} // namespace

BENCHMARK(BM_KeyToolMatchPeer)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK(BM_KeyToolKey)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{146, 65535}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
