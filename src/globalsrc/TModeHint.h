#pragma once

#include "core/Vocabulary.h"

// The "What's this?" caption and text of a mode, shown for its toolbar button and whenever a
// control offers no text of its own.
struct TModeHint
{
    TMode mode;
    const char* caption;
    const char* text;

    // The texts of Search, Look and Learn mode; none for any other mode.
    static const TModeHint* Of(TMode mode);
};
