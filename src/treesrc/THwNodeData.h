#pragma once

#include "core/Vocabulary.h"

#include <cstdint>

// What a node of the species tree stands for: a sub-class, order, family or species record,
// and the record of its parent node.
class THwNodeData
{
public:
    THwNodeData() = default;

    // A root node has no parent: its parent is the class, id 0.
    void initialise(int32_t id, TLevelType lt, const THwNodeData* parent);
    // Packed as the settings pack the selection: level in bits 16 to 23, id in the low 16 bits.
    int32_t GetLevelId() const;

    int32_t FId = 0;
    TLevelType FLevel = ltNone;
    int32_t FParentId = 0;
    TLevelType FParentType = ltNone;
};
