#pragma once

#include "core/TIntList.h"
#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// Every setting that a copy of the settings object takes over from the original, with its
// default. The settings object derives from it, so that copying and defaulting cannot miss a
// field added later.
// A Search criterion measured on a recorded image: the value it was given and the image
// ("image 3 of sample 2"). A criterion changed since is no longer the measured one.
struct TMeasuredOn
{
    int Value = 0;
    QString Image;
};

struct TStoredSettings
{
    static TIntList SortedIntList()
    {
        TIntList list;
        list.SetSorted(true);
        return list;
    }

    QString FProgramPath;
    QString FUserDir;
    QString FDataDir;
    QString FExportDir;
    QString FImportDir;
    QString FImagePath;
    // Recently used directories, newest first.
    QStringList FSaveDataDirs;
    QStringList FSaveUserDirs;

    // Main window: state 0 normal, 1 minimised, 2 maximised; position and size in normal state.
    int FState = 2;
    int Fx = 0;
    int Fy = 0;
    int Fw = 500;
    int Fh = 400;
    int FSaveOpt = 1;
    int FTabPos = 0;
    int FPrefPage = 0;
    // Fonts carry no colour, so each font has its colour beside it.
    QFont FStdFont{QStringLiteral("Arial"), 8};
    QColor FStdFontColor{Qt::black};
    int FMainSplitPos = TWindowPlacement().mainSplitPos;
    int FSearchSplit = 150;
    int FLookSplit = 150;
    int FEditSplit = 150;
    int FTwainSplit = 200;
    TActivePage FActivePage = apNone;
    TMode FMode = mdLook;
    int FVidcap = 0;
    int FExpMeta = 0;
    int FExpHeight = 10;
    int FExpWidth = 15;
    QFont FTitleFont{QStringLiteral("Arial"), 25, QFont::Bold};
    // What a species report holds besides the species' names.
    bool FReportNotes = true;
    bool FReportUserNotes = false;
    bool FReportHair = true;
    bool FReportDiagnosis = false;
    QColor FTitleFontColor{Qt::black};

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
    TMeasuredOn FDiameterMeasured;
    TMeasuredOn FLengthMeasured;
    TLocation FLocState = lsNone;
    TLocation FLocRegion = lsNone;
    int FLocStateCoded = 0;
    int FLocRegionCoded = 0;

    TLevelTypeSet FLevelTypeSet{ltSubClass, ltOrder, ltFamily, ltSpecies, ltClass};
    TIntList FSpecIds = SortedIntList();
    QString FSpecFile = cDefault;
    int FComName = 0;
    int FShowAll = 0;
    int FExactMatch = 0;
    // How many failed criteria a species may have and still be shown; 0 is the plain match.
    int FMismatches = 0;
    bool FLocStateMap = false;
    int FSelectLevelId = 0;
    int FUsePhotos = 0;
    int FSearchTwain = 0;
    int FSearchTwainSplit = 200;
    QString FLocationURL = QStringLiteral("Vellora.htm");
    bool FFindTopic = true;
    QString FFindString;
    int FSmallImage = 0;
    int FLookTwain = 0;
    int FLookTwainSplit = 200;
    bool FAllSamples = true;
    int FTwainIdXct = 0;
    int FTwainIdMed = 0;
    int FTwainIdCut = 0;
};
