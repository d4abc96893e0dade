#pragma once

#include "core/Vocabulary.h"

#include <QStringList>

class TOndrelMainForm;

// The main window's toolbar buttons and menus as tables: name, caption, kind, hint, picture,
// shortcut and the command each runs.
namespace MainCommands {
using Command = void (TOndrelMainForm::*)();

enum ToolBarId
{
    tbMain,
    tbSearch,
    tbLook,
    tbLearn,
    tbTwain
};

struct ButtonDef
{
    ToolBarId toolBar;
    const char* name;
    const char* caption;
    bool checkable;
    const char* hint;
    int image; // index into the toolbar's image list
    Command click;
};

struct ModeDef
{
    TMode mode;
    const char* button;
};

// A menu item either runs a command of its own or acts as a toolbar button (a check button's
// item toggles it and mirrors its pressed state); with neither it closes the window.
struct MenuItemDef
{
    const char* menu;
    const char* name;
    const char* caption;
    const char* keys;
    const char* button;
    Command click;
};

// A toolbar button offered in a menu as itself, under a caption of the menu and a shortcut.
struct SharedItemDef
{
    const char* button;
    const char* caption;
    const char* keys;
};

// A menu of the menu bar; a mode's own menu carries the mode.
struct MenuDef
{
    const char* name;
    const char* caption;
    int mode;
};

// The image list of each toolbar, in ToolBarId order.
extern const QStringList cImageLists[5];
// Toolbar buttons in their order on each toolbar; the mode buttons are wired by cModes.
extern const ButtonDef cButtons[25];
extern const ModeDef cModes[3];
extern const MenuItemDef cMenuItems[26];
// The recorded-image buttons in the "TwainMu" menu.
extern const SharedItemDef cTwainItems[6];
// The menus of the menu bar in their order.
extern const MenuDef cMenus[8];

// The mode's button, or none for a mode the window does not offer.
const ModeDef* modeDef(TMode mode);
} // namespace MainCommands
