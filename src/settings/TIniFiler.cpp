#include "TIniFiler.h"

#include "core/FeatureCode.h"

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
    DefaultSearch();
    FComName = 0;
    FExactMatch = 0;
    FLocStateMap = false;
    FSelectLevelId = 0;
}

// The coded location values are left as they are: matching ignores them while the location
// criterion is lsNone.
void TIniFiler::DefaultSearch()
{
    FXct = 0;
    FScMargin = 0;
    FScDistance = 0;
    FScPattern = 0;
    FMedulla = 0;
    FDiameter = 0;
    FLength = 0;
    FHairtip = 0;
    FProfile = 0;
    FLocState = lsNone;
    FLocRegion = lsNone;
}

void TIniFiler::SetLocState(TLocation loc)
{
    FLocState = loc;
    FLocStateCoded = EncodeFeatureInt(dfLocation, loc);
}

void TIniFiler::SetLocRegion(TLocation loc)
{
    FLocRegion = loc;
    FLocRegionCoded = EncodeFeatureInt(dfLocation, loc);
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
