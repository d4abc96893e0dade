#include "BenchData.h"
#include "core/TFeatureRanking.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "settings/TIniFiler.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Ranking every feature over the sample-data tool's synthetic species, loaded and matched by
// the real services: with nothing set (every species in play) and after a cross-section, with
// and without a tolerance of mismatches.
namespace {

class TRankBench : public TBenchServices
{
public:
    using TBenchServices::TBenchServices;

    const TSpeciesList& List() { return *FDefnServer.GetServer()->SpeciesLists()->FSelectList; }
};

TBenchCache<TRankBench> gBenches;

// Arguments: species count, cross-section set (0/1), mismatches allowed, exact matching (0/1).
void BM_RankFeatures(benchmark::State& state)
{
    TRankBench& bench = gBenches.Of(int(state.range(0)));
    TIniFiler& ini = bench.FIniFiler;
    ini.DefaultSearch();
    ini.FXct = state.range(1) ? 3 : 0;
    ini.FMismatches = int(state.range(2));
    ini.FExactMatch = int(state.range(3));
    bench.FDefnServer.ResetMatchSpecies();
    size_t ranked = 0;
    for (auto _ : state) {
        const std::vector<TFeatureRank> ranks = TFeatureRanking::Rank(bench.List(), ini);
        ranked = ranks.size();
        benchmark::DoNotOptimize(ranks.data());
    }
    state.counters["in_play"] = bench.FDefnServer.GetMatchCount();
    state.counters["features"] = double(ranked);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RankFeatures)
    ->ArgNames({"species", "xct", "mismatches", "exact"})
    ->ArgsProduct({{110, 146, 65535}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
