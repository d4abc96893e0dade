#include "TIniFiler.h"

#include <QCoreApplication>

void TIniFiler::initialise(TMainFormLink* mainForm)
{
    FMainForm = mainForm;
    SetDefaults();
}

void TIniFiler::SetDefaults()
{
    FProgramPath = QCoreApplication::applicationDirPath();
    FMode = mdLook;
    FSelectLevelId = 0;
}

// Directory discovery, the user profile and the species-group file arrive with the settings
// work; until then the program runs on the defaults.
void TIniFiler::InitUserDir() {}

void TIniFiler::ReadPathsAndData(bool) {}

void TIniFiler::DoStartUp()
{
    FStartup = true;
}

void TIniFiler::UpdateSpecListFile(bool) {}

void TIniFiler::WriteUserProfile() {}

void TIniFiler::FlushPrivateDir() {}
