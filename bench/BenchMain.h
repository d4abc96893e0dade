#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// Runs the benchmarks the command line names inside an application of type App, made first
// because the code measured asks it for its directory, fonts or screen. freeBenches runs while
// the application still stands, for data whose destructors need it.
template <class App>
int RunBenchmarksIn(int argc, char** argv, const std::function<void()>& freeBenches = {})
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (freeBenches)
        freeBenches();
    return 0;
}
