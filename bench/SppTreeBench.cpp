#include "BenchData.h"
#include "core/TMainFormLink.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>

// The species tree on the sample-data tool's synthetic data, in an offscreen window: re-hiding
// after a real match, and a complete refill. Each timed step ends with a synchronous repaint,
// so that the view's own layout of the rows is counted too. The naive peer beside the re-hide is
// a QTreeWidget of the same species under their families, re-hidden item by item.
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

    // A real match on one of two sets of criteria, which hide different species over every
    // family; one mismatch is tolerated, so the species shown with a failed criterion are
    // marked as the user sees them.
    void Match(int pattern)
    {
        FIniFiler.DefaultSearch();
        FIniFiler.FMismatches = 1;
        if (pattern == 0) {
            FIniFiler.FXct = 3;
            FIniFiler.FMedulla = 2;
        } else {
            FIniFiler.FHairtip = 2;
            FIniFiler.FDiameter = 60;
        }
        FDefnServer.ResetMatchSpecies();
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
    bench.Match(0);
    view->RebuildTree(false);
    if (expanded)
        view->expandAll();
    bench.Frame();
    int pattern = 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Match(pattern);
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
    state.counters["shown"] = bench.FDefnServer.GetMatchCount();
}

// The same re-hide in a plain QTreeWidget: every species item's hidden flag set from the match.
void BM_RehideNaive(benchmark::State& state)
{
    TTreeBench& bench = gBenches.Of(int(state.range(0)));
    QTreeWidget tree;
    tree.resize(320, 800);
    QHash<int32_t, QTreeWidgetItem*> families;
    std::vector<QTreeWidgetItem*> species;
    const TSpeciesList& list = *bench.FTree.GetSpeciesList();
    for (const std::unique_ptr<TSpeciesItem>& item : list.Items()) {
        QTreeWidgetItem*& family = families[item->FFamily];
        if (!family)
            family = new QTreeWidgetItem(&tree, {QString::number(item->FFamily)});
        species.push_back(new QTreeWidgetItem(family, {item->FLatin}));
    }
    if (state.range(1) != 0)
        tree.expandAll();
    tree.show();
    int pattern = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Match(pattern);
        pattern = 1 - pattern;
        state.ResumeTiming();
        for (size_t i = 0; i < species.size(); ++i)
            species[i]->setHidden(list.Items()[i]->FHidden);
        tree.viewport()->repaint();
    }
}

void BM_Refill(benchmark::State& state)
{
    TTreeBench& bench = gBenches.Of(int(state.range(0)));
    bench.FIniFiler.FMode = mdSearch;
    bench.Match(0);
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
BENCHMARK(BM_RehideNaive)
    ->ArgNames({"species", "expanded"})
    ->ArgsProduct({{146, 65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refill)->ArgNames({"species"})->Arg(146)->Arg(65535)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
