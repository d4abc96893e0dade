#include "BenchData.h"
#include "data/TSearchDefnServer.h"
#include "webkey/TWebKeyData.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include <cstring>

// The web key's data made by the real services from the sample-data tool's synthetic species:
// the time to make it and its size, bytes per species and feature. With "--write-key DIR COUNT"
// it writes that data for COUNT species as DIR/data/key.js instead, over a published site, for
// bench/webkey/web_bench.py to time in the browser.
namespace {

// The features a species is matched on, each a column of the data, and the location's two maps.
constexpr int cColumns = 9 + 2;

class TWebKeyBench : public TBenchServices
{
public:
    explicit TWebKeyBench(int count) : TBenchServices(count)
    {
        FSearch.initialise(&FMainForm, &FIniFiler, &FDefnServer);
        FData = std::make_unique<TWebKeyData>(FMainForm, FIniFiler, FDefnServer, FSearch);
    }
    ~TWebKeyBench()
    {
        FData.reset();
        FSearch.CloseDataSets();
    }

    QByteArray Script() const
    {
        return "VelloraKey.load(" +
               QJsonDocument(FData->Key(QStringLiteral("Default"), {}))
                   .toJson(QJsonDocument::Compact) +
               ");\n";
    }

    TSearchDefnServer FSearch;
    std::unique_ptr<TWebKeyData> FData;
};

TBenchCache<TWebKeyBench> gBenches;

void BM_WebKeyData(benchmark::State& state)
{
    TWebKeyBench& bench = gBenches.Of(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray script = bench.Script();
        bytes = script.size();
        benchmark::DoNotOptimize(script.data());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["bytes_per_species_feature"] = double(bytes) / double(state.range(0)) / cColumns;
}

int writeKey(const char* dir, int count)
{
    TWebKeyBench bench(count);
    QFile file(QString::fromLocal8Bit(dir) + QStringLiteral("/data/key.js"));
    const QByteArray script = bench.Script();
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size() ? 0 : 1;
}

} // namespace

BENCHMARK(BM_WebKeyData)->ArgName("species")->Arg(146)->Arg(65535)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write-key") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return writeKey(argv[2], std::atoi(argv[3]));
    }
    return RunWidgetBenchmarks(argc, argv, [] { gBenches.Clear(); });
}
