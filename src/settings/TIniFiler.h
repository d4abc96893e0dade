#pragma once

#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QString>

// The one settings object of the running program.
class TIniFiler
{
public:
    TIniFiler() = default;
    TIniFiler(const TIniFiler&) = delete;
    TIniFiler& operator=(const TIniFiler&) = delete;

    void initialise(TMainFormLink* mainForm);
    void SetDefaults();

    void InitUserDir();
    void ReadPathsAndData(bool make);
    void DoStartUp();
    void UpdateSpecListFile(bool useDefault);
    void WriteUserProfile();
    void FlushPrivateDir();

    void SetSelectLevelId(int levelId) { FSelectLevelId = levelId; }

    // Clears the nine feature criteria and both location criteria.
    void DefaultSearch();
    // Set a location criterion together with its coded single bit.
    void SetLocState(TLocation loc);
    void SetLocRegion(TLocation loc);

    TErrorType FErrorType = etNone;
    TMainFormLink* FMainForm = nullptr;
    bool FWriteToWindows = true;
    QString FProgramPath;
    QString FUserDir;
    QString FDataDir;
    bool FStartup = false;
    TMode FMode = mdLook;

    // Search criteria: state positions, diameter in microns, length in millimetres; 0 = unknown.
    int FXct = 0;
    int FScMargin = 0;
    int FScDistance = 0;
    int FScPattern = 0;
    int FMedulla = 0;
    int FDiameter = 0;
    int FLength = 0;
    int FHairtip = 0;
    int FProfile = 0;
    TLocation FLocState = lsNone;
    TLocation FLocRegion = lsNone;
    int FLocStateCoded = 0;
    int FLocRegionCoded = 0;

    int FComName = 0;
    int FExactMatch = 0;
    bool FLocStateMap = false;
    int FSelectLevelId = 0;
};
