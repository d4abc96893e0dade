#pragma once

#include "TByteSet.h"

#include <QString>

class TIniFiler;

// Where the main window stands: state (0 normal, 1 minimised, 2 maximised), its frame position
// and size in normal state, and the width of its left panel, all in pixels.
struct TWindowPlacement
{
    int state = 2;
    int x = 0;
    int y = 0;
    int w = 500;
    int h = 400;
    // Room for a species' two names below the three levels above it.
    int mainSplitPos = 260;
};

// What the layers below the widgets may ask of the main window: to apply a set of update codes,
// to restore or report its placement, to show the paths dialog and to show an error box.
// The main window implements it; servers and the settings object keep it as their main form.
class TMainFormLink
{
public:
    virtual ~TMainFormLink() = default;
    virtual void UpdateDisplay(const TByteSet& codes) = 0;

    // Gives the window the stored state; position and size apply in normal state only.
    virtual void RestorePlacement(const TWindowPlacement& placement) = 0;
    // The window's current placement; false (placement untouched) while the window has not
    // been placed yet, so that a profile written during start-up keeps the stored placement.
    virtual bool ReadPlacement(TWindowPlacement& placement) const = 0;

    // Shows the paths dialog modally on the settings; which = 0 starts on the user directory,
    // 1 on the data directory. True when the user confirmed and the settings took the choice.
    virtual bool EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt) = 0;
    // The one modal error box.
    virtual void ShowError(const QString& text) = 0;
};
