#pragma once

#include <QString>

// The "What's this?" caption and text of a part of the Look form, found by the control's name:
// "RichDraw" (the species summary), "LookView" (the pages, their panels, the notes, the
// photographs and the map) and the Look toolbar's buttons ("LookShowAllBn", ...).
struct TLookHint
{
    const char* name;
    const char* caption;
    const char* text;

    // None for a name without a text.
    static const TLookHint* Of(const QString& name);
    // Puts the text of the named part into gHintCaption and gHintString; false (both
    // unchanged) for a name without a text.
    static bool Set(const QString& name);
    // The Look view's text, also offered by the photographs and the map.
    static void SetLookViewHint();
};
