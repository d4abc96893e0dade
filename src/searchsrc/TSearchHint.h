#pragma once

#include <QString>

// The "What's this?" caption and text of a control of the Search form, found by the control's
// name: "RichDraw" (the key summary) and the Search toolbar's buttons ("GroupBn", ...).
struct TSearchHint
{
    const char* name;
    const char* caption;
    const char* text;

    // None for a name without a text.
    static const TSearchHint* Of(const QString& name);
};
