#pragma once

#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "settings/TIniFiler.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

// The sample-data tool's synthetic reference data of count species, written to dir/Data (with
// a Learn folder holding an empty start page), and a user directory dir/User with its
// sub-folders. Returns the data directory.
QString WriteBenchData(const QString& dir, int count);

// The services started as the main window starts them on WriteBenchData's data in dir, with
// every species in the group.
void StartBenchServices(const QString& dir, int count, TMainFormLink& mainForm, TIniFiler& iniFiler,
                        TDefnServer& defnServer);

// Runs the benchmarks named on the command line in an application with widgets (offscreen
// unless a platform is named) whose settings folders are temporary; freeBenches runs before
// the application ends, so that no window outlives it.
int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& freeBenches);

// The kernel keeps the high water mark of the resident set until told to start it again.
void RestartPeakMemory();
// The process's resident set ("VmRSS") or its high water mark ("VmHWM") in megabytes.
double MemoryMegabytes(const char* field);
// The process's CPU time, in milliseconds: on a loaded machine the wall clock counts the others.
double ProcessCpuMilliseconds();

// One bench per species count, made at its first use and kept for the later runs.
template <class TBench> class TBenchCache
{
public:
    TBench& Of(int count)
    {
        auto& bench = FBenches[count];
        if (!bench)
            bench = std::make_unique<TBench>(count);
        return *bench;
    }
    void Clear() { FBenches.clear(); }

private:
    std::map<int, std::unique_ptr<TBench>> FBenches;
};

// The main window as the benchmarks need it: asks nothing and shows nothing.
class TQuietMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString&) override {}
};

// The services started on count synthetic species in a temporary folder of their own.
class TBenchServices
{
public:
    explicit TBenchServices(int count)
    {
        StartBenchServices(FTemp.path(), count, FMainForm, FIniFiler, FDefnServer);
    }

    QTemporaryDir FTemp;
    TQuietMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
};
