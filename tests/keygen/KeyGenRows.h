#pragma once

#include "KeyGenFixture.h"

// A species, T, and others each told from it by known features. Cross-section rules out
// O1 to O4; medulla O1, O2, O5 and, in exact matching only, O7, whose variations include T's
// medulla; scale pattern O3, O4 and O6; the state where it is found O8, in exact matching only.
// O9 is found throughout the country, so nothing tells it from T. The fewest features that
// rule out everything they can are therefore medulla, scale pattern and, in exact matching,
// the location; cross-section is never needed.
constexpr int cNSW = 1 << 1;
constexpr int cWA = 1 << 4;
constexpr int cAustralia = 1;

constexpr KeyGenRow cKeyRows[] = {
    {"T", 1, 1, 0, 1, cNSW},        {"O1", 2, 2, 0, 1, cNSW}, {"O2", 2, 2, 0, 1, cNSW},
    {"O3", 2, 1, 0, 2, cNSW},       {"O4", 2, 1, 0, 2, cNSW}, {"O5", 1, 2, 0, 1, cNSW},
    {"O6", 1, 1, 0, 2, cNSW},       {"O7", 1, 2, 1, 1, cNSW}, {"O8", 1, 1, 0, 1, cWA},
    {"O9", 1, 1, 0, 1, cAustralia},
};
