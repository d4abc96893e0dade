#include "BenchData.h"
#include "core/TMainFormLink.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

// The species tree on the sample-data tool's synthetic data, in an offscreen window: re-hiding
// after a change of the hidden flags, and a complete refill. Each timed step ends with a
// synchronous repaint, so that the view's own layout of the rows is counted too.
// Goal: a refill of 65,535 species within 100 ms, as the user waits on it after choosing a
// group, a level set or the kind of names.
namespace {

// Synthetic reference data of count species with every species in the group, the services
// started as the main window starts them, and the tree pane shown.
class TTreeBench
{
public:
    explicit TTreeBench(int count)
    {
        StartBenchServices(FTemp.path(), count, FMainForm, FIniFiler, FDefnServer);
        FTree.initialise(&FMainForm, &FIniFiler, &FDefnServer);
        FPane = std::make_unique<TSearchTreeForm>(nullptr);
        FPane->resize(320, 800);
        FPane->initialise(&FMainForm, &FIniFiler, &FTree);
        FPane->show();
    }
    ~TTreeBench()
    {
        FPane.reset();
        FTree.CloseDataSets();
    }

    // Hides half of the species: pattern 0 and 1 hide complementary halves, spread over
    // every family, so each change flips every species.
    void HideHalf(int pattern)
    {
        TSpeciesList* list = FTree.GetSpeciesList();
        for (int i = 0; i < list->Count(); ++i) {
            TSpeciesItem* item = list->Item(i);
            item->FHidden = int((uint32_t(item->FId) * 2654435761u) >> 16 & 1) == pattern;
        }
    }

    void Frame() { FPane->TreeView()->viewport()->repaint(); }

    QTemporaryDir FTemp;
    TQuietMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TTreeDefnServer FTree;
    std::unique_ptr<TSearchTreeForm> FPane;
};

TBenchCache<TTreeBench> gBenches;

// Arguments: species count, expanded (0: Search mode, the roots folded by each rebuild;
// 1: Look mode with every group expanded).
void BM_RehideHalf(benchmark::State& state)
{
    TTreeBench& bench = gBenches.Of(int(state.range(0)));
    const bool expanded = state.range(1) != 0;
    bench.FIniFiler.FMode = expanded ? mdLook : mdSearch;
    bench.FIniFiler.SetSelectLevelId(0);
    TSppTreeView* view = bench.FPane->TreeView();
    bench.HideHalf(0);
    view->RebuildTree(false);
    if (expanded)
        view->expandAll();
    bench.Frame();
    int pattern = 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench.HideHalf(pattern);
        pattern = 1 - pattern;
        state.ResumeTiming();
        view->RebuildTree(false);
        bench.Frame();
    }
    int rows = 0;
    for (QModelIndex index = view->model()->index(0, 0); index.isValid();
         index = view->indexBelow(index))
        ++rows;
    state.counters["rows"] = rows;
}

void BM_Refill(benchmark::State& state)
{
    TTreeBench& bench = gBenches.Of(int(state.range(0)));
    bench.FIniFiler.FMode = mdSearch;
    bench.HideHalf(0);
    TSppTreeView* view = bench.FPane->TreeView();
    for (auto _ : state) {
        view->RebuildTree(true);
        bench.Frame();
    }
}

} // namespace

BENCHMARK(BM_RehideHalf)
    ->ArgNames({"species", "expanded"})
    ->ArgsProduct({{146, 65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refill)->ArgNames({"species"})->Arg(146)->Arg(65535)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
