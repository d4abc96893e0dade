#pragma once

// The vocabulary every module shares: enumerations, packed identifiers, state counts,
// update codes, window messages, database and file names, help topics and limits.
// Ordinal values are stored in the profile and in tables and must never change. Each
// enumeration has the fixed underlying type int, so that any stored number, in range or not,
// is a valid value that the code can test and reject.

#include "TByteSet.h"

#include <QString>
#include <cstdint>

enum TMode : int
{
    mdSearch = 0,
    mdLook = 1,
    mdLearn = 2,
    mdEdit = 3
};

enum TActivePage : int
{
    apNone = 0,
    apNotes,
    apXct,
    apMed,
    apCut,
    apProf,
    apLoc
};

enum TLevelType : int
{
    ltNone = 0,
    ltSubClass,
    ltOrder,
    ltFamily,
    ltSpecies,
    ltClass
};

enum TDiagFeature : int
{
    dfNone = 0,
    dfXct,
    dfMedulla,
    dfScPattern,
    dfScDistance,
    dfScMargin,
    dfDiameter,
    dfLength,
    dfHairTip,
    dfProfile,
    dfLocation,
    dfCuticle
};

enum TLocation : int
{
    lsNone = 0,
    lsAust,
    lsNSW,
    lsVic,
    lsSA,
    lsWA,
    lsNT,
    lsQLD,
    lsTAS,
    lsRes1,
    lsRes2,
    lsRes3,
    lsRes4,
    lsRes5,
    lsRes6,
    lsRes7,
    lsRes8,
    lsNECoast,
    lsSECoast,
    lsSCoast,
    lsNEXCoast,
    lsSEXCoast,
    lsECentral,
    lsCentral,
    lsWCentral,
    lsSWCoast,
    lsSWXCoast,
    lsNCentral,
    lsNCoast,
    lsXTas
};

enum TErrorType : int
{
    etNone = 0,
    etUserDir,
    etDataDir
};

// Sets of enumeration members share the 256-bit set.
using TLevelTypeSet = TByteSet;
using TLocationSet = TByteSet;

// A level id: the level type in the high half, the record id in the low half; 0 = nothing.
struct TPackedInt
{
    uint16_t low = 0;
    uint16_t high = 0;

    int32_t toInt() const { return int32_t(uint32_t(high) << 16 | low); }
    static TPackedInt fromInt(int32_t value)
    {
        const auto v = uint32_t(value);
        return {uint16_t(v & 0xFFFF), uint16_t((v >> 16) & 0xFF)};
    }
};

// A recorded sample image id: image number, feature and sample number.
struct TTwainInt
{
    uint8_t num = 0;
    uint8_t df = 0;
    uint16_t sample = 0;

    int32_t toInt() const { return int32_t(num + (uint32_t(df) << 8) + (uint32_t(sample) << 16)); }
    static TTwainInt fromInt(int32_t value)
    {
        const auto v = uint32_t(value);
        return {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint16_t(v >> 16)};
    }
};

// Counts of feature states; each includes the state 0 that stands for "no state".
constexpr int cNumXct = 15;
constexpr int cNumMed = 13;
constexpr int cNumScPat = 12;
constexpr int cNumScMarg = 4;
constexpr int cNumScDist = 4;
constexpr int cNumLen = 8;
constexpr int cNumDiam = 6;
constexpr int cNumProf = 4;
constexpr int cNumHairTip = 7;

// Update codes: a code ending in 0 names a group to refresh, the others name what changed.
enum : int
{
    cOptAutoSave = 0,
    cUpdateTree = 20,
    cOptLevelSet = 21,
    cOptComName = 22,
    cOptFind = 23, // reserved
    cOptSelect = 24,
    cOptUserSpecies = 26, // reserved
    cOptXct = 27,
    cOptScMargin = 28,
    cOptScDistance = 29,
    cOptScPattern = 30,
    cOptMedulla = 31,
    cOptDiameter = 33,
    cOptLength = 34,
    cOptHairtip = 35,
    cOptProfile = 36,
    cOptLocation = 37,
    cOptMatchSearch = 38, // reserved
    cOptSearch = 39,
    cOptShowAll = 40,
    cOptExactMatch = 41,
    cOptSpecFile = 42, // reserved
    cOptSelectSpp = 43,
    cOptLocMap = 44,
    cOptImport = 45,
    cOptImageMatch = 46,
    cOptImagePath = 47,
    cUpdateSearch = 60,
    cOptStats = 61,
    cOptResetSearch = 62,
    cOptUsePhotos = 63,
    cOptSearchTwain = 64,
    cUpdateLook = 70,
    cOptSmallImage = 71,
    cOptReload = 72,
    cOptLookTwain = 73,
    cOptStartup = 74,
    cUpdateLearn = 80,
    cOptLocationURL = 81,
    cUpdateEdit = 90,
    cOptSmallImageEdit = 91,
    cUpdatePaths = 100,
    cOptDataDir = 101,
    cOptUserDir = 102,
    cUpdateDesk = 110,
    cOptTabPos = 111,
    cOptStdFont = 112
};

// Private window messages; delivered as direct or queued calls, the numbers are kept.
enum : int
{
    WM_APP_BASE = 0x8000,
    WM_SELECTCHANGED = 0x8064,
    WM_UPDATETWAIN = 0x8078,
    WM_TWAINRESIZE = 0x8082,
    WM_UPDATERICHEDIT = 0x808C,
    WM_CLOSEDATASETS = 0x8096,
    WM_UPDATETREE = 0x80A0,
    WM_IMAGECHANGED = 0x80AA
};

// Names of the databases.
inline const QString cHierarchyDb = QStringLiteral("HierarchyDb");
inline const QString cHairDefnDb = QStringLiteral("HairDefnDb");
inline const QString cUserDataDb = QStringLiteral("UserDataDb");
inline const QString cHairDataDb = QStringLiteral("HairDataDb");
inline const QString cLearnDataDb = QStringLiteral("LearnDataDb");
inline const QString cImportDataDb = QStringLiteral("ImportDataDb");

// File names.
inline const QString cIds = QStringLiteral(".ids");
inline const QString cHtm = QStringLiteral(".htm");
inline const QString cHtml = QStringLiteral(".html");
inline const QString cHelpFile = QStringLiteral("vellora.hlp");
inline const QString cTutorialFile = QStringLiteral("tutorial.hlp");
inline const QString cEditTutFile = QStringLiteral("EditTut.hlp");
inline const QString cUserProfile = QStringLiteral("userprofile.ini");
inline const QString cDefault = QStringLiteral("Default");
inline const QString cVellora = QStringLiteral("Vellora");

// The main window's caption: the program's name, then what is selected, if anything.
inline QString ProgramCaption(const QString& subject)
{
    return subject.isEmpty() ? cVellora : cVellora + QStringLiteral(": ") + subject;
}

// What follows the main window's caption while a survey is in use: the survey's name.
inline const QString cSurveyMark = QStringLiteral(" - Survey: ");
inline QString SurveyCaption(const QString& caption, const QString& survey)
{
    return survey.isEmpty() ? caption : caption + cSurveyMark + survey;
}

// What a caption made by ProgramCaption names, without the survey in use, or the whole caption
// when it names nothing, so that a window titled after the main one names the species, not the
// program.
inline QString CaptionSubject(const QString& caption)
{
    const QString prefix = cVellora + QStringLiteral(": ");
    const QString named = caption.startsWith(prefix) ? caption.mid(prefix.size()) : caption;
    const qsizetype survey = named.indexOf(cSurveyMark);
    return survey < 0 ? named : named.left(survey);
}

// Help topics (context numbers of the help documents).
enum : int
{
    cHelpContent = 100,
    cHelpLook = 110,
    cHelpSearch = 120,
    cHelpGroups = 121,
    cHelpLearn = 130,
    cHelpGlobalDlg = 140,
    cHelpSpeciesGroups = 141,
    cHelpConditions = 150,
    cHelpInstall = 160,
    cHelpContact = 200,
    cHelpImport = 300,
    cHelpPrint = 350,
    cHelpAcknowledge = 400,
    cHelpTwain = 500,
    cHelpEditTwain = 510,
    cHelpCapTwain = 520,
    cHelpTutorial = 1000,
    cHelpEditTut = 2000
};
constexpr int HELP_TAB = 15;

// Layout and list limits.
constexpr int cMargin = 2;
constexpr int cBorder = 5;
constexpr int cMaxImages = 8;
constexpr int cMaxEdImages = 4;
constexpr int crZoomIn = 100;
constexpr int crZoomOut = 101;
constexpr int cMaxSaveDirs = 5;
constexpr int cMaxFindCount = 10;
