#pragma once

#include "TIntList.h"
#include "TSpeciesList.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDefn;
class TIniFiler;

// The species of the current species group and the level ids of those the last match hid.
// Owns both lists.
class TSpeciesLists
{
public:
    TSpeciesLists() = default;
    TSpeciesLists(const TSpeciesLists&) = delete;
    TSpeciesLists& operator=(const TSpeciesLists&) = delete;

    void Initialise(TIniFiler* iniFiler, TDefn* defn);

    void ClearLists();
    bool AddItem(std::unique_ptr<TSpeciesItem> item);
    // Recomputes every hidden flag and the hidden list from the criteria in the settings.
    void FillHiddenList();
    // How many times FillHiddenList has run: each is a pass over every species, and a change of
    // the criteria should cost one.
    int Passes() const { return FPasses; }
    bool IsVisible(int32_t id) const;
    bool NodeInSelect(int32_t levelId) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned
    std::unique_ptr<TSpeciesList> FSelectList;
    std::unique_ptr<TIntList> FHiddenList;

private:
    int FPasses = 0;
    // The last pass's counts of failed criteria, kept so that a pass allocates nothing.
    std::vector<uint8_t> FFailedCounts;
};
