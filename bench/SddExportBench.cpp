#include "BenchData.h"
#include "sdd/TSddExport.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

// The whole key written as an SDD document, from the sample-data tool's synthetic species
// loaded by the real services to the file on disk.
namespace {

TBenchCache<TBenchServices> gBenches;

void BM_ExportSdd(benchmark::State& state)
{
    TBenchServices& bench = gBenches.Of(int(state.range(0)));
    const QString file = bench.FTemp.path() + QStringLiteral("/key.sdd.xml");
    TSddExport exporter(bench.FDefnServer);
    for (auto _ : state) {
        QString message;
        if (!exporter.Write(file, message))
            state.SkipWithError(message.toStdString().c_str());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ExportSdd)
    ->ArgNames({"species"})
    ->Arg(110)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
