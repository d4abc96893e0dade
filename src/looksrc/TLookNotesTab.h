#pragma once

#include "TLookTab.h"

// The Notes page: the reference notes of the selected species or family with the user's own
// notes appended.
class TLookNotesTab : public TLookTab
{
public:
    bool SelectChanged() override;
};
