#include "BenchMain.h"
#include "platform/TSqliteConnection.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

// A survey the size of a large diet study, 1,000 samples of 25 hairs each, opened, added to,
// counted and exported as the program does; each beside a floor or a plain peer from the same
// run: the same rows read by one bare SQLite query, or counted and written by the sqlite3 shell.
namespace {

constexpr int cSamples = 1000;
constexpr int cHairsPerSample = 25;

// The highest resident memory of this process so far, in megabytes.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

TSurveyTaxon taxon(int id)
{
    return {id, QStringLiteral("Genus species %1").arg(id), QStringLiteral("Common %1").arg(id)};
}

// The hair's conclusion follows a fixed pattern: mostly one of 40 species, some "one of" two,
// some not identified.
THairRecord hair(qint64 sample, int n)
{
    THairRecord h;
    h.FSample = sample;
    h.FCriteria.FValues = {{dfXct, 1 + n % 5}, {dfMedulla, 1 + n % 4}, {dfDiameter, 20 + n % 90}};
    h.FCriteria.FLocState = lsVic;
    h.FGroup = QStringLiteral("All species");
    h.FDataFolder = QStringLiteral("/usr/share/vellora/Data");
    h.FFingerprint = QStringLiteral("sha256:%1").arg(0, 64, 10, QLatin1Char('0'));
    for (int id = 1 + n % 7; id < 60; id += 7)
        h.FInPlay << id;
    THairConclusion& c = h.FConclusion;
    c.FKind = n % 11 == 0  ? THairConclusion::ckNotIdentified
              : n % 7 == 0 ? THairConclusion::ckOneOf
                           : THairConclusion::ckOne;
    if (c.FKind == THairConclusion::ckNotIdentified)
        c.FReason = QStringLiteral("tip only");
    else
        c.FSpecies << taxon(1 + n % 40);
    if (c.FKind == THairConclusion::ckOneOf)
        c.FSpecies << taxon(41 + n % 3);
    c.FExaminer = QStringLiteral("A. Examiner");
    c.FWhen = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addSecs(n * 60);
    c.FRemark = QStringLiteral("remark %1").arg(n);
    return h;
}

// The generated survey, made once per run.
class SurveyData
{
public:
    SurveyData()
    {
        TSurveyInfo info;
        info.FName = QStringLiteral("Benchmark diet study");
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Create(Path(), info);
        TSurveySamples samples(*file);
        TSurveyHairs hairs(*file);
        // One transaction for the whole survey: the generator is not what is measured.
        file->Write(QStringLiteral("The generated survey"), [&] {
            for (int s = 0; s < cSamples; ++s) {
                TSurveySample sample;
                sample.FLabel = QStringLiteral("Scat %1").arg(s, 4, 10, QLatin1Char('0'));
                sample.FKind = QStringLiteral("scat");
                sample.FCollected = QDate(2025, 1, 1).addDays(s % 365);
                sample.FPlaceName = QStringLiteral("Victoria");
                sample.FLatitude = -37 - s % 100 / 100.0;
                sample.FLongitude = 145 + s % 100 / 100.0;
                sample.FPlannedHairs = cHairsPerSample;
                const qint64 id = samples.Add(sample);
                for (int h = 0; h < cHairsPerSample; ++h)
                    hairs.Record(hair(id, s * cHairsPerSample + h));
            }
        });
    }
    QString Path() const { return FTemp.filePath(QStringLiteral("bench.vsurvey")); }
    QString Scratch() const { return FTemp.filePath(QStringLiteral("scratch.db")); }

private:
    QTemporaryDir FTemp;
};

SurveyData& data()
{
    static SurveyData survey;
    return survey;
}

QString sqliteShell()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

void runShell(benchmark::State& state, const QStringList& args)
{
    if (sqliteShell().isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess shell;
        shell.start(sqliteShell(), args);
        shell.waitForFinished(-1);
        benchmark::DoNotOptimize(shell.readAllStandardOutput().size());
    }
}

// Opening the survey as the window does: the file checked and every sample read for the table.
void BM_Open(benchmark::State& state)
{
    const QString path = data().Path();
    for (auto _ : state) {
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(path);
        benchmark::DoNotOptimize(TSurveySamples(*file).All().size());
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// The floor: a bare connection reading the sample rows and their hair counts.
void BM_OpenFloor(benchmark::State& state)
{
    const QString path = data().Path();
    for (auto _ : state) {
        TSqliteConnection db(path, TSqliteConnection::omReadOnly);
        TSqliteStatement rows = db.Prepare(QStringLiteral(
            "SELECT s.*, (SELECT count(*) FROM hair h WHERE h.sample = s.id) FROM sample s"));
        int count = 0;
        while (rows.Step())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

// Recording one more hair, a transaction of its own that reaches the disk.
void BM_RecordHair(benchmark::State& state)
{
    const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(data().Path());
    const qint64 sample = TSurveySamples(*file).FindLabel(QStringLiteral("Scat 0500"));
    TSurveyHairs hairs(*file);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hairs.Record(hair(sample, n++)));
}
BENCHMARK(BM_RecordHair)->Unit(benchmark::kMillisecond);

// The floor: one row inserted in a transaction of its own on the same disk.
void BM_RecordHairFloor(benchmark::State& state)
{
    TSqliteConnection db(data().Scratch(), TSqliteConnection::omCreate);
    db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, v TEXT)"));
    for (auto _ : state)
        db.WriteTransaction([&] {
            TSqliteStatement insert = db.Prepare(QStringLiteral("INSERT INTO t(v) VALUES (?1)"));
            insert.Bind(1, QStringLiteral("a hair's worth of text"));
            insert.Step();
        });
}
BENCHMARK(BM_RecordHairFloor)->Unit(benchmark::kMillisecond);

void BM_Results(benchmark::State& state)
{
    const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(data().Path(), TSurveyFile::saRead);
    for (auto _ : state)
        benchmark::DoNotOptimize(TSurveyResults::Of(*file).Rows().size());
}
BENCHMARK(BM_Results)->Unit(benchmark::kMillisecond);

// The peer: the sqlite3 shell counting samples and hairs per conclusion with GROUP BY, the
// start of the process included.
void BM_ResultsSqliteShell(benchmark::State& state)
{
    runShell(state, {QStringLiteral("-readonly"), data().Path(),
                     QStringLiteral("SELECT k, count(DISTINCT sample), count(*) FROM (SELECT "
                                    "h.sample, (SELECT group_concat(species) FROM hair_species s "
                                    "WHERE s.hair = h.id) AS k FROM hair h) GROUP BY k")});
}
BENCHMARK(BM_ResultsSqliteShell)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state)
{
    const auto format = TSurveyExport::TFormat(state.range(0));
    const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(data().Path(), TSurveyFile::saRead);
    for (auto _ : state)
        benchmark::DoNotOptimize(TSurveyExport::Bytes(*file, format).size());
}
BENCHMARK(BM_Export)
    ->ArgName("hairs0_samples1_dwc2")
    ->Arg(TSurveyExport::efHairs)
    ->Arg(TSurveyExport::efSamples)
    ->Arg(TSurveyExport::efDarwinCore)
    ->Unit(benchmark::kMillisecond);

// The peer: the sqlite3 shell writing the hair table as CSV.
void BM_ExportSqliteShell(benchmark::State& state)
{
    runShell(state, {QStringLiteral("-readonly"), QStringLiteral("-csv"), QStringLiteral("-header"),
                     data().Path(), QStringLiteral("SELECT * FROM hair")});
}
BENCHMARK(BM_ExportSqliteShell)->Unit(benchmark::kMillisecond);

// What one session costs in memory: the survey opened, its samples and hairs read, the results
// counted and every export made.
void BM_SessionMemory(benchmark::State& state)
{
    const double before = peakMegabytes();
    for (auto _ : state) {
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(data().Path());
        benchmark::DoNotOptimize(TSurveySamples(*file).All().size());
        benchmark::DoNotOptimize(TSurveyHairs(*file).Of(0).size());
        benchmark::DoNotOptimize(TSurveyResults::Of(*file).Rows().size());
        for (const auto format :
             {TSurveyExport::efHairs, TSurveyExport::efSamples, TSurveyExport::efDarwinCore})
            benchmark::DoNotOptimize(TSurveyExport::Bytes(*file, format).size());
    }
    state.counters["peak_rss_growth_mb"] = peakMegabytes() - before;
}
BENCHMARK(BM_SessionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksIn<QCoreApplication>(argc, argv);
}
