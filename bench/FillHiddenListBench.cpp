#include "BenchData.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "settings/TIniFiler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

// The load of the sample-data tool's synthetic species, and the match recompute over them,
// loaded by the real services with their names, so the items lie in memory as the program's do.
// Each pass alternates the cross-section between two states, as clicks on two pictures do, so
// that the species' answers change and are stored. Beside the match, in the same iterations, its
// floor: the same criteria counted by a plain loop over contiguous arrays holding only what they
// compare, which no layout of the match can beat.
namespace {

class TMatchBench : public TBenchServices
{
public:
    using TBenchServices::TBenchServices;

    TSpeciesLists& Lists() { return *FDefnServer.GetServer()->SpeciesLists(); }
};

TBenchCache<TMatchBench> gBenches;

const int cXctStates[] = {3, 4};

// Cross-section, medulla, diameter and a state on the map: the criteria a user typically sets.
void setCriteria(TIniFiler& ini, int exactMatch)
{
    ini.DefaultSearch();
    ini.FExactMatch = exactMatch;
    ini.FXct = cXctStates[0];
    ini.FMedulla = 2;
    ini.FDiameter = 60;
    ini.FLocStateMap = true;
    ini.SetLocState(lsWA);
}

uint32_t stateBit(int state)
{
    return 1u << (state - 1);
}

// The values setCriteria's criteria compare, one plain array each, copied from the items.
class TMatchFloor
{
public:
    explicit TMatchFloor(const TSpeciesList& list)
    {
        for (const std::unique_ptr<TSpeciesItem>& item : list.Items()) {
            FXct.push_back(item->FXct);
            FFuzXct.push_back(uint32_t(item->FFuzXct));
            FMedulla.push_back(item->FMedulla);
            FFuzMedulla.push_back(uint32_t(item->FFuzMedulla));
            FDiameter.push_back(item->FDiameter);
            FLocState.push_back(item->FLocState);
        }
        FFailed.resize(FXct.size());
    }

    // The failed count of every species and how many are left, as the match finds them.
    int Count(const TIniFiler& ini)
    {
        const bool fuzzy = ini.FExactMatch == 0;
        const uint32_t xctBit = fuzzy ? stateBit(ini.FXct) : 0;
        const uint32_t medullaBit = fuzzy ? stateBit(ini.FMedulla) : 0;
        const int32_t coded = fuzzy ? 0 : ini.FLocStateCoded;
        int left = 0;
        for (size_t i = 0; i < FFailed.size(); ++i) {
            const int failed = (FXct[i] != ini.FXct && (FFuzXct[i] & xctBit) == 0) +
                               (FMedulla[i] != ini.FMedulla && (FFuzMedulla[i] & medullaBit) == 0) +
                               (ini.FDiameter > FDiameter[i]) + ((FLocState[i] & coded) != coded);
            FFailed[i] = uint8_t(failed);
            left += failed == 0;
        }
        return left;
    }

private:
    std::vector<int32_t> FXct;
    std::vector<uint32_t> FFuzXct;
    std::vector<int32_t> FMedulla;
    std::vector<uint32_t> FFuzMedulla;
    std::vector<int32_t> FDiameter;
    std::vector<int32_t> FLocState;
    std::vector<uint8_t> FFailed;
};

// The CPU time of this thread in microseconds.
double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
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

// Arguments: species count, exact matching (0/1). The time is the match and its floor
// together; "match_us" and "floor_us" are each one's CPU time per pass, measured in turn in the
// same iterations so that the load of the machine weighs on both alike, and "ratio" the one over
// the other.
void BM_MatchFloor(benchmark::State& state)
{
    TMatchBench& bench = gBenches.Of(int(state.range(0)));
    setCriteria(bench.FIniFiler, int(state.range(1)));
    TSpeciesLists& lists = bench.Lists();
    TMatchFloor floor(*lists.FSelectList);
    double match = 0;
    double bound = 0;
    int pass = 0;
    for (auto _ : state) {
        bench.FIniFiler.FXct = cXctStates[pass++ % 2];
        const double start = threadCpuMicroseconds();
        lists.FillHiddenList();
        const double between = threadCpuMicroseconds();
        const int left = floor.Count(bench.FIniFiler);
        bound += threadCpuMicroseconds() - between;
        match += between - start;
        if (left != bench.FDefnServer.GetMatchCount())
            state.SkipWithError("the floor and the match disagree");
    }
    state.counters["match_us"] = benchmark::Counter(match, benchmark::Counter::kAvgIterations);
    state.counters["floor_us"] = benchmark::Counter(bound, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bound > 0 ? match / bound : 0;
    state.counters["hidden"] = lists.FHiddenList->Count();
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
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{146, 10000, 65535}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
