/*
 * Turns a table of KeyGenRow into owned TSpeciesItem objects, numbered from 1 in table order, and
 * builds TAcceptedStates over pointers to them for exact or fuzzy matching.
 */
#pragma once

#include "core/TSpeciesItem.h"
#include "keygen/TAcceptedStates.h"

#include <memory>
#include <vector>

// Species written as rows: primary state and coded variations of the features a key asks
// about; 0 leaves a feature unrecorded.
struct KeyGenRow
{
    const char* latin;
    int xct;
    int medulla;
    int fuzMedulla;
    int pattern;
    // A bit set of states, for example cNSW = 1 << 1 in KeyGenRows.h.
    int location;
};

class KeyGenFixture
{
public:
    template <size_t N> explicit KeyGenFixture(const KeyGenRow (&rows)[N])
    {
        int id = 0;
        for (const KeyGenRow& row : rows) {
            auto item = std::make_unique<TSpeciesItem>();
            item->FId = ++id;
            item->FLatin = QString::fromLatin1(row.latin);
            item->FXct = row.xct;
            item->FMedulla = row.medulla;
            item->FFuzMedulla = row.fuzMedulla;
            item->FScPattern = row.pattern;
            item->FLocState = row.location;
            // The pointer is taken before the move; the item stays where it is, owned by FItems,
            // so the pointer stays valid.
            FPointers.push_back(item.get());
            FItems.push_back(std::move(item));
        }
    }

    TAcceptedStates States(bool fuzzy) const { return TAcceptedStates(FPointers, fuzzy, true); }

private:
    std::vector<std::unique_ptr<TSpeciesItem>> FItems;
    std::vector<const TSpeciesItem*> FPointers;
};
