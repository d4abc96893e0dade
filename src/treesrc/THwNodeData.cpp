/*
 * Fills a node's record, taking its parent's id and level, and packs the node's level and id into
 * one selection value.
 */
#include "THwNodeData.h"

void THwNodeData::initialise(int32_t id, TLevelType lt, const THwNodeData* parent)
{
    FId = id;
    FLevel = lt;
    FParentId = parent ? parent->FId : 0;
    FParentType = parent ? parent->FLevel : ltClass;
}

int32_t THwNodeData::GetLevelId() const
{
    return int32_t(uint32_t(FLevel) << 16 | uint32_t(FId & 0xFFFF));
}
