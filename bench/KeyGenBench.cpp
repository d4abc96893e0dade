#include "CoreBench.h"
#include "core/TDefn.h"
#include "keygen/TAcceptedStates.h"
#include "keygen/TDiagnoser.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyDocumentWriter.h"
#include "keygen/TKeyWords.h"
#include "settings/TIniFiler.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

// Random species: far less alike than real ones, so the keys are as large as they come.
struct Species
{
    explicit Species(int count)
    {
        ini.initialise(nullptr);
        defn.initialise(&ini);
        lists.Initialise(&ini, &defn);
        FillRandomSpecies(lists, &ini, &defn, count);
        for (int i = 0; i < lists.FSelectList->Count(); ++i)
            items.push_back(lists.FSelectList->Item(i));
    }

    TIniFiler ini;
    TDefn defn;
    TSpeciesLists lists;
    std::vector<const TSpeciesItem*> items;
};

void BM_KeyBuild(benchmark::State& state)
{
    const Species species(int(state.range(0)));
    const TAcceptedStates states(species.items, state.range(1) == 0, true);
    size_t couplets = 0;
    for (auto _ : state)
        couplets = TKeyBuilder::Build(states).FCouplets.size();
    state.counters["couplets"] = double(couplets);
}

// What the key dialog pays after the build: the key written into the document it shows.
void BM_KeyDocument(benchmark::State& state)
{
    const Species species(int(state.range(0)));
    const TAcceptedStates states(species.items, state.range(1) == 0, true);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    for (auto _ : state) {
        QTextDocument document;
        TKeyDocumentWriter::Write(document, key, states, TKeyWords(), QStringLiteral("Key"));
        benchmark::DoNotOptimize(document.blockCount());
    }
}

void BM_Diagnose(benchmark::State& state)
{
    const Species species(int(state.range(0)));
    const TAcceptedStates states(species.items, state.range(1) == 0, true);
    int s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TDiagnoser::Diagnose(states, s).FFeatures.size());
        s = (s + 1) % states.SpeciesCount();
    }
}

// What the Look line pays once after the group or the matching changed: the states of every
// species; moving between species then pays one diagnosis.
void BM_AcceptedStates(benchmark::State& state)
{
    const Species species(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TAcceptedStates(species.items, state.range(1) == 0, true).SpeciesCount());
}

} // namespace

BENCHMARK(BM_AcceptedStates)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyBuild)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{146, 2000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDocument)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{2000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diagnose)
    ->ArgNames({"species", "exact"})
    ->ArgsProduct({{146, 65535}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The key's document lays out text, which needs the application's fonts.
    return RunBenchmarksIn<QGuiApplication>(argc, argv);
}
