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

    TErrorType FErrorType = etNone;
    TMainFormLink* FMainForm = nullptr;
    bool FWriteToWindows = true;
    QString FProgramPath;
    QString FUserDir;
    QString FDataDir;
    bool FStartup = false;
    TMode FMode = mdLook;
    int FSelectLevelId = 0;
};
