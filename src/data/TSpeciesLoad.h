#pragma once

#include "core/Vocabulary.h"

#include <cstdint>

class TIniFiler;

// What a load of the species records reads. The program shows every field of the group's
// species and reads them all; a list of the species a match leaves needs only the fields of the
// criteria set and the names of the species in play, which are then read after the match.
struct TSpeciesLoad
{
    static constexpr uint32_t cEveryFeature = ((1u << (dfLocation + 1)) - 1) & ~((1u << dfXct) - 1);

    // The features whose fields are read, one bit (1 << feature) each.
    uint32_t Features = cEveryFeature;
    // The features' variation fields as well.
    bool Variations = true;
    bool Names = true;
    // The sub-class, order, family and species numbers.
    bool Taxonomy = true;
    // Every species of the reference table, whatever the group, and none of the user's table.
    bool ReferenceTable = false;
    // Only the species the match under the settings keeps in play; the store passes over the
    // others, and those read are named whatever Names says. Holds for the reference table alone:
    // a species of the user's table may share the id of a reference species passed over, which
    // must still win.
    bool InPlayOnly = false;

    bool EveryField() const;
    // What the match under the settings' criteria reads: the fields of the criteria set, their
    // variations for fuzzy matching, and the names only when no criterion is set, since every
    // species is then in play; of the species in play only.
    static TSpeciesLoad ForMatch(const TIniFiler& settings);
};
