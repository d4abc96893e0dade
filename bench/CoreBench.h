#pragma once

#include "BenchMain.h"
#include "core/TSpeciesLists.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// A random species set of the given size with primary states, a few variations, measurements
// and distributions in the ranges real records use.
inline void FillRandomSpecies(TSpeciesLists& lists, TIniFiler* ini, TDefn* defn, int count)
{
    std::mt19937 random(20260101);
    auto state = [&random](int last) { return int(random() % uint32_t(last)) + 1; };
    auto variations = [&random](int last) {
        return int32_t(random() & ((uint32_t(1) << last) - 1) & random());
    };
    for (int id = 1; id <= count; ++id) {
        auto item = std::make_unique<TSpeciesItem>();
        item->initialise(ini, defn);
        item->FId = id;
        item->FXct = state(14);
        item->FMedulla = state(12);
        item->FScPattern = state(11);
        item->FScDistance = state(3);
        item->FScMargin = state(3);
        item->FHairtip = state(6);
        item->FProfile = state(3);
        item->FDiameter = int(random() % 200);
        item->FLength = int(random() % 120);
        item->FFuzXct = variations(14);
        item->FFuzMedulla = variations(12);
        item->FFuzScPattern = variations(11);
        item->FFuzHairtip = variations(6);
        item->FLocState = int32_t(random() & 0xFE);
        item->FLocRegion = int32_t(random() & 0x1FFE0000);
        lists.AddItem(std::move(item));
    }
}

// The main of a benchmark of the core library: the settings object asks the application for
// its directory.
inline int RunCoreBenchmarks(int argc, char** argv)
{
    return RunBenchmarksIn<QCoreApplication>(argc, argv);
}
