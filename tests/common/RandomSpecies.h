#pragma once

#include "core/TSpeciesItem.h"

#include <cstdint>
#include <memory>
#include <random>

// A species of random hairs, with primary states, a few variations, measurements and a
// distribution in the ranges real records use. Random species are far less alike than real
// ones, so the keys to them are as large as they come.
inline std::unique_ptr<TSpeciesItem> RandomSpecies(std::mt19937& random, TIniFiler* ini,
                                                   TDefn* defn, int32_t id)
{
    const auto state = [&random](int last) { return int(random() % uint32_t(last)) + 1; };
    const auto variations = [&random](int last) {
        return int32_t(random() & ((uint32_t(1) << last) - 1) & random());
    };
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
    return item;
}
