#pragma once

#include "../tests/common/RandomSpecies.h"
#include "BenchMain.h"
#include "core/TSpeciesLists.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// A random species set of the given size.
inline void FillRandomSpecies(TSpeciesLists& lists, TIniFiler* ini, TDefn* defn, int count)
{
    std::mt19937 random(20260101);
    for (int id = 1; id <= count; ++id)
        lists.AddItem(RandomSpecies(random, ini, defn, id));
}

// The main of a benchmark of the core library: the settings object asks the application for
// its directory.
inline int RunCoreBenchmarks(int argc, char** argv)
{
    return RunBenchmarksIn<QCoreApplication>(argc, argv);
}
