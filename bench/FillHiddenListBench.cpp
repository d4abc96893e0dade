#include "CoreBench.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "settings/TIniFiler.h"

namespace {

// Cross-section, medulla, diameter and a state on the map: the criteria a user typically sets.
void BM_FillHiddenList(benchmark::State& state)
{
    TIniFiler ini;
    ini.initialise(nullptr);
    TDefn defn;
    defn.initialise(&ini);
    TSpeciesLists lists;
    lists.Initialise(&ini, &defn);
    FillRandomSpecies(lists, &ini, &defn, int(state.range(0)));

    ini.FExactMatch = int(state.range(1));
    ini.FXct = 3;
    ini.FMedulla = 2;
    ini.FDiameter = 60;
    ini.FLocStateMap = true;
    ini.SetLocState(lsWA);

    for (auto _ : state) {
        lists.FillHiddenList();
        benchmark::DoNotOptimize(lists.FHiddenList->Count());
    }
    state.counters["hidden"] = lists.FHiddenList->Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_FillHiddenList)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{110, 10000, 65535}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
