#pragma once

#include "core/Vocabulary.h"

class QMenu;
class QToolBar;
class TOndrelMainForm;

// Switches the main window between Search, Look and Learn: the mode's toolbar, menu, tree pane
// and form are shown, those of the mode left are saved and hidden, and the mode buttons follow.
// The main window owns it and hands it the three modes' menus.
class TModeSwitch
{
public:
    TModeSwitch(TOndrelMainForm& form, QMenu* const (&modeMenus)[3]);

    // Enters the stored mode at start-up.
    void ShowMode();
    void SetMode(TMode mode);
    // A mode button or menu item; one pressed while a mode change runs is undone.
    void ModeBnClick(TMode mode);
    void HideToolBars();

private:
    void pressModeButton(TMode mode);
    void SaveAndHideForms();
    void ShowSearchTree();
    void ShowLearnTree();
    void SetMenus();
    QToolBar* toolBarOf(TMode mode) const;

    TOndrelMainForm& FForm;
    QMenu* FModeMenus[3] = {};
};
