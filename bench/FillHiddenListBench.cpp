#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "settings/TIniFiler.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// A random species set of the given size with primary states, a few variations, measurements
// and distributions in the ranges real records use.
void fillSpecies(TSpeciesLists& lists, TIniFiler* ini, TDefn* defn, int count)
{
    std::mt19937 random(20260101);
    auto state = [&random](int last) { return int(random() % uint32_t(last)) + 1; };
    auto variations = [&random](int last) {
        return int32_t(random() & ((uint32_t(1) << last) - 1) & random());
    };
    for (int id = 1; id <= count; ++id) {
        auto item = std::make_unique<TSpeciesItem>();
        item->initialise(ini, defn);
        item->FId = id;
        item->FXct = state(14);
        item->FMedulla = state(12);
        item->FScPattern = state(11);
        item->FScDistance = state(3);
        item->FScMargin = state(3);
        item->FHairtip = state(6);
        item->FProfile = state(3);
        item->FDiameter = int(random() % 200);
        item->FLength = int(random() % 120);
        item->FFuzXct = variations(14);
        item->FFuzMedulla = variations(12);
        item->FFuzScPattern = variations(11);
        item->FFuzHairtip = variations(6);
        item->FLocState = int32_t(random() & 0xFE);
        item->FLocRegion = int32_t(random() & 0x1FFE0000);
        lists.AddItem(std::move(item));
    }
}

// Cross-section, medulla, diameter and a state on the map: the criteria a user typically sets.
void BM_FillHiddenList(benchmark::State& state)
{
    TIniFiler ini;
    ini.initialise(nullptr);
    TDefn defn;
    defn.initialise(&ini);
    TSpeciesLists lists;
    lists.Initialise(&ini, &defn);
    fillSpecies(lists, &ini, &defn, int(state.range(0)));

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

// The settings object asks the application for its directory.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
