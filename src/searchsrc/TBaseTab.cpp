/*
 * Holds the state every tab shares: the form, definition server and settings it works with, and
 * the selection id and laid flag. Each virtual operation gets a default that does nothing or
 * answers false.
 */
#include "TBaseTab.h"

#include "data/TBaseDefnServer.h"
#include "settings/TIniFiler.h"

TBaseTab::TBaseTab() = default;

TBaseTab::~TBaseTab() = default;

void TBaseTab::initialise(QWidget* parentForm, TBaseDefnServer* baseDefnServer)
{
    FParentForm = parentForm;
    FBaseDefnServer = baseDefnServer;
    FIniFiler = baseDefnServer->IniFiler();
}

void TBaseTab::ResetFlags()
{
    FSelectLevelId = 0;
    FLaid = false;
}

TTwainSplitForm* TBaseTab::ComparePage() const
{
    return nullptr;
}

void TBaseTab::WriteIniFiler() {}

void TBaseTab::ReadIniFiler() {}

bool TBaseTab::SelectChanged()
{
    // Example: with the settings at 3 and the page built for 3, the answer is false. With the
    // settings at 5, the tab stores 5 and clears FLaid, so the next Layout redoes the page.
    if (FIniFiler->FSelectLevelId == FSelectLevelId)
        return false;
    FSelectLevelId = FIniFiler->FSelectLevelId;
    FLaid = false;
    return true;
}

bool TBaseTab::PostEdits()
{
    // Forgetting the selection makes the next SelectChanged report a change, unless the settings'
    // id is 0.
    FSelectLevelId = 0;
    return false;
}

void TBaseTab::Hide(bool) {}

void TBaseTab::Reload() {}

void TBaseTab::Layout()
{
    FLaid = true;
}

void TBaseTab::ResetSearch() {}

void TBaseTab::ShowCriteria() {}

void TBaseTab::ResetImages() {}

QString TBaseTab::GetDefnStrings()
{
    return QString();
}

void TBaseTab::EnterMode() {}

void TBaseTab::ExitMode() {}
