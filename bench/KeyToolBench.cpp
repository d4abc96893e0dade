#include "BenchData.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// vellora-key match as a script runs it, timed as a whole process from start to exit: start-up,
// discovery, loading the sample-data tool's synthetic species, the match and the answer.
namespace {

class TKeyBench
{
public:
    explicit TKeyBench(int count) { FData = WriteBenchData(FTemp.path(), count); }

    QTemporaryDir FTemp;
    QString FData;
};

TBenchCache<TKeyBench> gBenches;

// Arguments: species count, criteria (0: none, every species listed; 1: a cross-section and a
// medulla), JSON (0/1).
void BM_KeyMatch(benchmark::State& state)
{
    TKeyBench& bench = gBenches.Of(int(state.range(0)));
    QStringList args{"--data", bench.FData, "--user", bench.FTemp.path() + "/User", "match"};
    if (state.range(1))
        args << "--cross-section=2"
             << "--medulla=7";
    if (state.range(2))
        args << "--json";
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/vellora-key"), args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_KeyMatch)
    ->ArgNames({"species", "criteria", "json"})
    ->ArgsProduct({{65535}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
