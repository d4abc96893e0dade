#include "BenchData.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "settings/TIniFiler.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// The load of the sample-data tool's synthetic species, and the match recompute over them,
// loaded by the real services with their names, so the items lie in memory as the program's do.
// The floor beside the match is one pass over the same items summing every number the match can
// look at: a match cannot read less.
namespace {

class TMatchBench : public TBenchServices
{
public:
    using TBenchServices::TBenchServices;

    TSpeciesLists& Lists() { return *FDefnServer.GetServer()->SpeciesLists(); }
};

TBenchCache<TMatchBench> gBenches;

// Cross-section, medulla, diameter and a state on the map: the criteria a user typically sets.
void setCriteria(TIniFiler& ini, int exactMatch)
{
    ini.DefaultSearch();
    ini.FExactMatch = exactMatch;
    ini.FXct = 3;
    ini.FMedulla = 2;
    ini.FDiameter = 60;
    ini.FLocStateMap = true;
    ini.SetLocState(lsWA);
}

int64_t recordSum(const TSpeciesItem& s)
{
    return int64_t(s.FId) + s.FXct + s.FScMargin + s.FScDistance + s.FScPattern + s.FMedulla +
           s.FDiameter + s.FLength + s.FHairtip + s.FProfile + s.FLocState + s.FLocRegion +
           s.FFuzXct + s.FFuzMedulla + s.FFuzScMargin + s.FFuzScDistance + s.FFuzScPattern +
           s.FFuzHairtip + s.FFuzProfile;
}

// Arguments: species count, exact matching (0/1).
void BM_FillHiddenList(benchmark::State& state)
{
    TMatchBench& bench = gBenches.Of(int(state.range(0)));
    setCriteria(bench.FIniFiler, int(state.range(1)));
    TSpeciesLists& lists = bench.Lists();
    for (auto _ : state) {
        lists.FillHiddenList();
        benchmark::DoNotOptimize(lists.FHiddenList->Count());
    }
    state.counters["hidden"] = lists.FHiddenList->Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Argument: species count.
void BM_MatchFloor(benchmark::State& state)
{
    TMatchBench& bench = gBenches.Of(int(state.range(0)));
    const TSpeciesList& list = *bench.Lists().FSelectList;
    for (auto _ : state) {
        int64_t sum = 0;
        for (const std::unique_ptr<TSpeciesItem>& item : list.Items())
            sum += recordSum(*item);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The program's own load of every field of every species of the group, as a change of group
// runs it. Argument: species count.
void BM_ResetSelectSpecies(benchmark::State& state)
{
    TMatchBench& bench = gBenches.Of(int(state.range(0)));
    bench.FIniFiler.DefaultSearch();
    for (auto _ : state) {
        bench.FDefnServer.ResetSelectSpecies();
        benchmark::DoNotOptimize(bench.Lists().FSelectList->Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ResetSelectSpecies)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillHiddenList)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{146, 10000, 65535}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFloor)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
