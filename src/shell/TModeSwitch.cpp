/*
 * Switches the main window between its modes by driving the window's toolbars, trees, mode forms
 * and menus through the reference it holds. The current mode lives in the settings object's FMode,
 * and gChangingMode is raised for the whole of a change so that re-entrant clicks and other
 * handlers can tell a change is running. ModeBnClick is the entry for user clicks and passes to
 * SetMode, which leaves the old mode's form, records the new mode, shows its toolbar, tree pane
 * and form, lets pending events run, then refreshes caption and menus. The checked mode button is
 * realigned with FMode at the end whatever happened meanwhile.
 */
#include "TModeSwitch.h"

#include "Globals.h"
#include "MainCommands.h"
#include "TOndrelMainForm.h"
#include "data/TDefnServer.h"
#include "learnsrc/TLearnForm.h"
#include "learnsrc/TLearnTreeForm.h"
#include "looksrc/TLookForm.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <iterator>

using namespace MainCommands;

// The three menus are kept in mode order, because SetMenus indexes them by the mode value.
TModeSwitch::TModeSwitch(TOndrelMainForm& form, QMenu* const (&modeMenus)[3]) : FForm(form)
{
    std::copy(std::begin(modeMenus), std::end(modeMenus), std::begin(FModeMenus));
}

void TModeSwitch::ShowMode()
{
    // A stored mode outside Search, Look and Learn (a damaged profile, or the editing mode that
    // this program does not offer) starts in Search mode: in no mode the window could not close.
    const TMode mode = modeDef(FForm.FIniFiler->FMode) ? FForm.FIniFiler->FMode : mdSearch;
    // At start-up FStartup is set, so SetMode does the full entry even though FMode already equals
    // the stored mode.
    pressModeButton(mode);
    ModeBnClick(mode);
}

void TModeSwitch::pressModeButton(TMode mode)
{
    // The mode buttons sit in the main window's exclusive action group, so checking one unchecks
    // the others; a mode without a definition leaves them as they are.
    if (const ModeDef* def = modeDef(mode))
        FForm.action(def->button)->setChecked(true);
}

void TModeSwitch::ModeBnClick(TMode mode)
{
    // SetMode pumps events while the flag is set, so a click can arrive in the middle of a change;
    // it only re-checks the button of the recorded mode.
    if (gChangingMode) {
        // A mode button pressed during a mode change stays as the change leaves it.
        pressModeButton(FForm.FIniFiler->FMode);
        return;
    }
    pressModeButton(mode);
    SetMode(mode);
}

void TModeSwitch::HideToolBars()
{
    // The image toolbar is hidden here too, and toolBarOf never returns it, so SetMode does not
    // show it again.
    for (QToolBar* bar : {FForm.SearchTBar, FForm.LookTBar, FForm.LearnTBar, FForm.TwainTBar})
        bar->hide();
}

void TModeSwitch::SaveAndHideForms()
{
    HideToolBars();
    // FMode still holds the mode being left, so the form that exits is the old one.
    switch (FForm.FIniFiler->FMode) {
    case mdSearch:
        FForm.FSearch->ExitMode();
        break;
    case mdLook:
        FForm.FLook->ExitMode();
        break;
    case mdLearn:
        FForm.FLearn->ExitMode();
        break;
    default:
        break;
    }
}

void TModeSwitch::ShowSearchTree()
{
    FForm.FLearnTree->hide();
    FForm.FSearchTree->show();
    FForm.FSearchTree->RefreshDisplay();
}

void TModeSwitch::ShowLearnTree()
{
    FForm.FSearchTree->hide();
    FForm.FLearnTree->show();
}

void TModeSwitch::SetMode(TMode mode)
{
    // Choosing the mode already in force does nothing, except at start-up.
    if (!FForm.FIniFiler->FStartup && mode == FForm.FIniFiler->FMode)
        return;
    gChangingMode = true;
    try {
        // At start-up no form has been entered yet, so there is nothing to save or hide.
        if (!FForm.FIniFiler->FStartup)
            SaveAndHideForms();
        // The new mode is recorded before its forms are entered, so anything they run already sees
        // it.
        FForm.FIniFiler->FMode = mode;
        if (QToolBar* bar = toolBarOf(mode))
            bar->show();
        switch (mode) {
        case mdSearch:
            ShowSearchTree();
            FForm.FSearch->EnterMode();
            break;
        case mdLook:
            // Without "Show all" a species that does not match cannot stay selected.
            if (FForm.FDefnServer->SelectIdNotFound()) {
                FForm.FIniFiler->SetSelectLevelId(0);
                FForm.FSearchTree->ChangeSelect(0);
            }
            ShowSearchTree();
            // FStartup is still set here, so the Look form learns whether this is the first entry;
            // it is cleared only after the switch.
            FForm.FLook->EnterMode(FForm.FIniFiler->FStartup);
            FForm.FSearchTree->FocusTree();
            break;
        case mdLearn:
            FForm.FLearnTree->RefreshDisplay();
            ShowLearnTree();
            FForm.FLearn->EnterMode();
            break;
        default:
            break;
        }
        FForm.FIniFiler->FStartup = false;
        // Pending events run while gChangingMode is still true, so a mode click arriving now is
        // undone and the idle handler makes no selection change.
        QApplication::processEvents();
        FForm.ShowCaption();
        SetMenus();
    } catch (...) {
        gChangingMode = false;
        pressModeButton(FForm.FIniFiler->FMode);
        throw;
    }
    gChangingMode = false;
    pressModeButton(FForm.FIniFiler->FMode);
}

void TModeSwitch::SetMenus()
{
    for (QMenu* menu : FModeMenus)
        menu->menuAction()->setVisible(false);
    const TMode mode = FForm.FIniFiler->FMode;
    // A mode outside the three leaves all mode menus hidden.
    if (mode >= mdSearch && mode <= mdLearn)
        FModeMenus[mode]->menuAction()->setVisible(true);
    if (mode == mdSearch) {
        // The menu items mirror the stored settings, checked only when the value is exactly 1.
        FForm.action("ExactMu")->setChecked(FForm.FIniFiler->FExactMatch == 1);
        FForm.action("UsePhotosMu")->setChecked(FForm.FIniFiler->FUsePhotos == 1);
    } else if (mode == mdLook) {
        FForm.action("LookShowAllMu")->setChecked(FForm.FIniFiler->FShowAll == 1);
    }
}

QToolBar* TModeSwitch::toolBarOf(TMode mode) const
{
    switch (mode) {
    case mdSearch:
        return FForm.SearchTBar;
    case mdLook:
        return FForm.LookTBar;
    case mdLearn:
        return FForm.LearnTBar;
    default:
        return nullptr;
    }
}
