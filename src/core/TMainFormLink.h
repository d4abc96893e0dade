#pragma once

#include "TByteSet.h"

// What the layers below the widgets may ask of the main window: to apply a set of update codes.
// The main window implements it; servers and the settings object keep it as their main form.
class TMainFormLink
{
public:
    virtual ~TMainFormLink() = default;
    virtual void UpdateDisplay(const TByteSet& codes) = 0;
};
