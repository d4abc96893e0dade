#include "BenchData.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"
#include "keygen/TKeyBuilder.h"

#include <benchmark/benchmark.h>

// Dichotomous keys to the sample-data tool's synthetic species, loaded by the real services,
// with the key's quality as counters: its couplets, how deep a species lies, its largest leaf
// and the leaves it left whole to stay short. The peak counter is the process's resident high
// water mark over the build, the loaded species included. The floor, run beside it, is one pass
// over every species' states, which any key must read.
namespace {

class TKeySpecies : public TBenchServices
{
public:
    explicit TKeySpecies(int count) : TBenchServices(count)
    {
        const TSpeciesList& list = *FDefnServer.GetServer()->SpeciesLists()->FSelectList;
        for (int i = 0; i < list.Count(); ++i)
            FItems.push_back(list.Item(i));
    }

    std::vector<const TSpeciesItem*> FItems;
};

TBenchCache<TKeySpecies> gBenches;

// Arguments: species count, exact matching (0/1).
void BM_SyntheticKey(benchmark::State& state)
{
    TKeySpecies& bench = gBenches.Of(int(state.range(0)));
    const TAcceptedStates states(bench.FItems, state.range(1) == 0, true);
    TDichotomousKey key;
    RestartPeakMemory();
    for (auto _ : state)
        key = TKeyBuilder::Build(states);
    state.counters["peak_MB"] = MemoryMegabytes("VmHWM");
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    const TDichotomousKey::TLeaves leaves = key.Leaves();
    state.counters["couplets"] = double(key.FCouplets.size());
    state.counters["mean_depth"] = depths.FMean;
    state.counters["max_depth"] = depths.FMax;
    state.counters["largest_leaf"] = leaves.FLargest;
    state.counters["shortened"] = leaves.FShortened;
    state.counters["largest_shortened"] = leaves.FLargestShortened;
}

void BM_SyntheticKeyFloor(benchmark::State& state)
{
    TKeySpecies& bench = gBenches.Of(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TAcceptedStates(bench.FItems, state.range(1) == 0, true).SpeciesCount());
}

void keySizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"species", "exact"})
        ->ArgsProduct({{146, 1000, 8000, 65535}, {1, 0}})
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_SyntheticKeyFloor)->Apply(keySizes);
BENCHMARK(BM_SyntheticKey)->Apply(keySizes);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
