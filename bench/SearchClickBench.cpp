#include "BenchData.h"
#include "data/TDefnServer.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TImagePanelLists.h"
#include "searchsrc/TRichDrawPanel.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSearchTwainTab.h"
#include "shell/TOndrelMainForm.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TSearchTwainTabForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

// A criterion click in Search mode through the real main window, from the click to the tree and
// the key summary redrawn: the cross-section list's SetActiveIndex (which stores the criterion,
// recomputes the match and redraws the tree), the posted summary rebuild, and a synchronous
// repaint of the tree and the summary.
namespace {

const QString cSampleData = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

class TSearchBench
{
public:
    // The 146 species of the sample data, or count synthetic species.
    explicit TSearchBench(int count)
    {
        const QString data = count == 146 ? cSampleData : WriteBenchData(FTemp.path(), count);
        const QString user = FTemp.filePath("User");
        for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
            QDir().mkpath(user + '/' + sub);
        QFile profile(user + "/userprofile.ini");
        profile.open(QIODevice::WriteOnly);
        profile.write(QString("[PATHS]\nData=%1\n[STARTUP]\nMode=0\n").arg(data).toUtf8());
        profile.close();
        qputenv("VELLORAUSER", user.toUtf8());
        FForm = std::make_unique<TOndrelMainForm>();
        FForm->initialise();
        FForm->OpenAndRun();
        FForm->resize(1000, 700);
        Frame();
        auto* page =
            dynamic_cast<TSearchTwainTab*>(FForm->FSearch->TabList()->Tab(TSearchForm::cXctTab));
        FList = page->TwainTab()->ImagePanelLists()->List(0);
    }
    ~TSearchBench() { FForm.reset(); }

    void Frame()
    {
        QApplication::processEvents();
        FForm->FSearchTree->TreeView()->viewport()->repaint();
        FForm->FSearch->RichDraw()->repaint();
    }

    QTemporaryDir FTemp;
    std::unique_ptr<TOndrelMainForm> FForm;
    TImagePanelList* FList = nullptr;
};

TBenchCache<TSearchBench> gBenches;

// Argument: species count. Each click alternates between two cross-section states.
void BM_CriterionClick(benchmark::State& state)
{
    TSearchBench& bench = gBenches.Of(int(state.range(0)));
    int picture = 1;
    for (auto _ : state) {
        bench.FList->SetActiveIndex(picture, true);
        bench.Frame();
        picture = 3 - picture;
    }
    state.counters["matching"] = bench.FForm->FDefnServer->GetMatchCount();
}

} // namespace

BENCHMARK(BM_CriterionClick)
    ->ArgNames({"species"})
    ->Arg(146)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
