#pragma once

#include <Qt>

#include <functional>

class QKeyEvent;
class QWidget;

// The key rule of the program's own focusable controls. A form that has key preview (the
// dynamic property "keyPreview" set on its window) sees every key of such a control first, and
// the key then counts as handled. Otherwise the control's own key-down event sees it and may
// swallow it by setting the key to 0; a key left non-zero gets the platform's usual handling.
class TKeyPreview
{
public:
    using TKeyEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;

    static constexpr const char* cProperty = "keyPreview";

    static void SetKeyPreview(QWidget* form, bool on);
    // True when the key was consumed, so the control must not pass it on.
    static bool KeyDown(QWidget* control, QKeyEvent* event, const TKeyEvent& onKeyDown);
};
