/*
 * Builds the benchmarks' shared fixture. WriteBenchData lays out a data tree and a user tree and
 * fills the data tree with synthetic species. StartBenchServices points the settings object at
 * those folders and starts the definition server on them. RunWidgetBenchmarks runs the benchmarks
 * in a widget application whose settings folders are temporary. The remaining helpers read the
 * process's memory and CPU time from the kernel.
 */
#include "BenchData.h"

#include "BenchMain.h"

#include "TSampleSources.h"
#include "TSyntheticData.h"
#include "data/TDefnServer.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>

QString WriteBenchData(const QString& dir, int count)
{
    const QString data = dir + "/Data";
    const QString user = dir + "/User";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
        QDir().mkpath(user + '/' + sub);
    QDir().mkpath(data + "/Learn");
    QDir().mkpath(data + "/HairData");
    QFile start(data + "/Learn/Vellora.htm");
    start.open(QIODevice::WriteOnly);
    start.write("<html><body></body></html>");
    TSampleSources sources;
    sources.Load(QStringLiteral(VELLORA_SOURCE_DIR "/data"));
    TSyntheticData(sources).Write(data, count, 1);
    return data;
}

void StartBenchServices(const QString& dir, int count, TMainFormLink& mainForm, TIniFiler& iniFiler,
                        TDefnServer& defnServer)
{
    const QString data = WriteBenchData(dir, count);
    iniFiler.initialise(&mainForm);
    iniFiler.FDataDir = data;
    iniFiler.FUserDir = dir + "/User";
    // Ids run from 1 to count, matching the count species that WriteBenchData wrote.
    for (int id = 1; id <= count; ++id)
        iniFiler.FSpecIds.AddInt(id);
    // The directories and species ids are set on the settings object before the definition server
    // is initialised with it.
    defnServer.initialise(&mainForm, &iniFiler);
    iniFiler.SetSpecListService(&defnServer);
    defnServer.CheckUserDataTables();
    defnServer.ResetSelectSpecies();
    defnServer.ResetMatchSpecies();
}

int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& freeBenches)
{
    // A platform already named in the environment is kept; otherwise offscreen is used, so no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // home lives until RunBenchmarksIn returns, so the XDG folders exist for the whole run.
    QTemporaryDir home;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        QDir().mkpath(home.filePath(folder));
        qputenv(folder, home.filePath(folder).toUtf8());
    }
    return RunBenchmarksIn<QApplication>(argc, argv, freeBenches);
}

void RestartPeakMemory()
{
    // Writing "5" to clear_refs resets VmHWM to the current resident size; if the file cannot be
    // opened, nothing is reset.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double MemoryMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(field) + ':';
    // Values are in kB: "VmRSS:   51200 kB" gives 51200 / 1024 = 50 MB. A missing field or an
    // unreadable file gives 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
