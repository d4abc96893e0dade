/*
 * Holds the program's settings, the TStoredSettings it derives from plus the edit settings in
 * FEditSettor, and finds, checks and makes the directories they live in. At start-up, initialise
 * sets the defaults, InitUserDir picks the user directory, and ReadPathsAndData checks it, reads
 * the profile and checks the data directory; a failure opens the directories dialog through
 * ResetPathsAndData, with FErrorType choosing its page. Exchange reads and writes the profile
 * through a single TProfileExchange routine. Equals turns the differences between two copies into
 * update codes, and assign copies one into another. The path getters build on FDataDir and
 * FUserDir, and madeDir creates the last folder level when it is first needed.
 */
#include "TIniFiler.h"

#include "TIniFile.h"
#include "TProfileExchange.h"
#include "TSpecListService.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString cIniFileName = QStringLiteral("vellora.ini");
const QString cPaths = QStringLiteral("PATHS");
const QString cUserKey = QStringLiteral("User");
const QString cDefaultFontName = QStringLiteral("Arial");
// Checked in this order; a user directory also gets "Import" when it is made.
const QStringList cUserSubDirs = {"UserData", "PrivateDir", "SpecList"};
const QString cImportDir = QStringLiteral("Import");
const QStringList cDataContents = {"Hierarchy", "HairDefn", "HairData", "Learn",
                                   "Learn/Vellora.htm"};
// Added to data-directory messages when the program runs from a drive that is not local.
const QString cNetworkHelp = QStringLiteral(
    "\r\nYou may need to contact your system administrator for help in locating your Data "
    "directory on your network.");
// Added to the directories prompt when the settings folder cannot be written.
const QString cNoPrivileges = QStringLiteral(
    "\r\nWARNING\r\nYou do not have sufficient privileges to update registry and "
    "initialisation files.  Please ask your system administrator to set up your User and Data "
    "paths on your machine.");

bool isDir(const QString& path)
{
    // An empty path is never treated as a directory, so it is not resolved against the current
    // directory.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString messageOf(const std::exception& e)
{
    // The program's own error gives its message; any other exception gives what().
    if (const auto* own = dynamic_cast<const EVelloraError*>(&e))
        return own->message();
    return QString::fromStdString(e.what());
}

// Colours are stored as the integer 0x00BBGGRR.
int ColorToInt(const QColor& color)
{
    // For example red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return color.red() | color.green() << 8 | color.blue() << 16;
}

QColor IntToColor(int value)
{
    // The top byte is ignored; 0x563412 gives back red 0x12, green 0x34 and blue 0x56.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// A directory the program makes when first needed. Only its last level is made: a user or
// export directory that has gone away is reported rather than silently made again.
QString madeDir(const QString& base, const QString& path, const QString& getter)
{
    // An empty base fails even when the path exists, so GetWorkDir raises while FUserDir is empty.
    // mkdir is tried only when the parent folder exists.
    const bool exists =
        !base.isEmpty() &&
        (isDir(path) || (isDir(QFileInfo(path).absolutePath()) && QDir().mkdir(path)));
    if (!exists)
        throw EVelloraError("TIniFiler." + getter + ": Could not find or create" + path);
    return path;
}

// The named folder beside the program (its distribution tree), or the installed one.
QString besideOrInstalled(const QString& programPath, const QString& name)
{
    const QString beside = programPath + "/" + name;
    if (isDir(beside))
        return beside;
    const QString installed = QDir::cleanPath(programPath + "/../share/vellora/" + name);
    // When neither folder exists, the path beside the program is still returned, so callers report
    // that name.
    return isDir(installed) ? installed : beside;
}

// A new user finds the packages shipped with the program (the sample of new species) where the
// import dialog opens. They are a convenience: one that cannot be copied is left behind.
void copyShippedPackages(const QString& shippedDir, const QString& importDir)
{
    const QDir shipped(shippedDir);
    for (const QString& name : shipped.entryList({"*.vpk"}, QDir::Files)) {
        // A package already in the import folder is not overwritten, and the result of the copy is
        // not checked.
        if (!QFileInfo::exists(importDir + "/" + name))
            QFile::copy(shipped.filePath(name), importDir + "/" + name);
    }
}

// A group name from the profile names a file inside the species-group directory.
bool isPlainFileName(const QString& name)
{
    // Whitespace-only names are rejected before the file-name check.
    return !btrim(name).isEmpty() && CheckValidFileName(name);
}

// Whether the settings folder can be written, without making it: one that is not there yet is
// made, when something is first written, under its nearest existing parent.
bool CanWriteSettingsDir(const QString& dir)
{
    if (QFileInfo::exists(dir))
        return IsWriteable(dir);
    QString path = QDir::cleanPath(dir);
    // The loop climbs to the nearest existing parent; reaching the root while nothing exists gives
    // false.
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return false;
        path = parent;
    }
    const QFileInfo existing(path);
    return existing.isDir() && existing.isWritable();
}

// A directory given on the command line or in the environment, relative to where the program
// was started.
QString absoluteDir(const QString& dir)
{
    // An empty value stays empty, so a directory that was not given still reads as not given.
    return dir.isEmpty() ? dir : QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}
} // namespace

void TIniFiler::initialise(TMainFormLink* mainForm)
{
    FMainForm = mainForm;
    FEditSettor.initialise();
    SetDefaults();
    // Decided once here; EditDirectories uses it to choose whether the machine-wide file is
    // written.
    FWriteToWindows = CanWriteSettingsDir(GetWindowsDir());
}

void TIniFiler::SetDefaults()
{
    // Only the TStoredSettings part is reset; members declared outside it keep their values.
    static_cast<TStoredSettings&>(*this) = TStoredSettings();
    FProgramPath = QCoreApplication::applicationDirPath();
    FEditSettor.SetDefaults();
}

// The coded location values are left as they are: matching ignores them while the location
// criterion is lsNone.
void TIniFiler::DefaultSearch()
{
    // Zero means a criterion is not set; Equals asks for a new match for any that are non-zero.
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
    // The coded value is kept in step with the location, so the two never differ.
    FLocStateCoded = EncodeFeatureInt(dfLocation, loc);
}

void TIniFiler::SetLocRegion(TLocation loc)
{
    FLocRegion = loc;
    FLocRegionCoded = EncodeFeatureInt(dfLocation, loc);
}

int TIniFiler::PackLevelId(TLevelType levelType, int id)
{
    // The type sits above bit 16 and the id keeps 16 bits, e.g. type 2 with id 5 gives 0x20005; a
    // larger id loses its upper bits.
    return int(levelType) << 16 | (id & 0xFFFF);
}

void TIniFiler::UnPackLevelId(int levelId, TLevelType& levelType, int& id)
{
    // Eight bits of type and sixteen of id are read back, mirroring PackLevelId.
    levelType = TLevelType((levelId >> 16) & 0xFF);
    id = levelId & 0xFFFF;
}

TLevelType TIniFiler::GetSelectLevel() const
{
    TLevelType levelType;
    int id;
    UnPackLevelId(FSelectLevelId, levelType, id);
    return levelType;
}

int TIniFiler::GetSelectId() const
{
    TLevelType levelType;
    int id;
    UnPackLevelId(FSelectLevelId, levelType, id);
    return id;
}

// ---- The user profile and the machine-wide file ----

void TIniFiler::ReadUserProfile()
{
    TIniFile ini(GetProfilePath());
    // A missing profile has no read error, so it counts as loaded and the defaults can be written
    // later. A profile that cannot be read leaves FProfileLoaded false, which stops
    // WriteUserProfile from overwriting it.
    FProfileLoaded = ini.ReadError().isEmpty();
    if (!FProfileLoaded) {
        if (FMainForm)
            FMainForm->ShowError(
                "TIniFiler.ReadUserProfile: Your settings could not be read from " +
                GetProfilePath() + ": " + ini.ReadError() +
                "\r\nVellora uses its default settings and leaves the file as "
                "it is.");
        return;
    }
    // false selects reading.
    TProfileExchange io(ini, false);
    Exchange(io);
}

// Without a user directory there is no profile to keep.
void TIniFiler::WriteUserProfile()
{
    if (FUserDir.isEmpty() || !FProfileLoaded)
        return;
    // UpdateData first takes the window placement and saves the species list, so the profile holds
    // current values.
    UpdateData();
    // The existing file is read first, so keys, comments and lines this code does not write are
    // kept.
    TIniFile ini(GetProfilePath());
    TProfileExchange io(ini, true);
    Exchange(io);
    ini.UpdateFile();
}

// Sections and keys in the order in which they are written.
void TIniFiler::Exchange(TProfileExchange& io)
{
    // One routine serves both directions, so reading and writing use the same keys in the same
    // order.
    const bool reading = !io.Writing();
    io.Section(cPaths);
    io.Text("Data", FDataDir);
    io.Text("Export", FExportDir);
    io.Text("ImagePath", FImagePath);
    const struct
    {
        const char* key;
        QStringList& list;
        const QString& current;
    } dirLists[] = {{"SaveDataDirs", FSaveDataDirs, FDataDir},
                    {"SaveUserDirs", FSaveUserDirs, FUserDir}};
    for (const auto& dirs : dirLists) {
        // When reading, text starts as the current directory, not the list; SaveDirsFromString
        // ignores empty text and leaves the list as it was.
        QString text = reading ? dirs.current : SaveDirsToString(dirs.list);
        io.Text(dirs.key, text);
        if (reading)
            SaveDirsFromString(dirs.list, text);
    }

    io.Section("STARTUP");
    io.Enum("Mode", FMode);
    io.Int("Vidcap", FVidcap);

    io.Section("Desktop");
    io.Int("State", FState);
    io.Int("X", Fx);
    io.Int("Y", Fy);
    io.Int("W", Fw);
    io.Int("H", Fh);
    io.Int("Tabpos", FTabPos, 0);
    io.Int("SaveOpt", FSaveOpt, 1);
    io.Int("PrefPage", FPrefPage, 0);
    ExchangeFont(io, "Std", FStdFont, FStdFontColor, 8, QString());
    io.Int("MainSplitPos", FMainSplitPos);
    io.Int("SearchSplit", FSearchSplit);
    io.Int("LookSplit", FLookSplit);
    io.Int("EditSplit", FEditSplit);
    io.Int("TwainSplit", FTwainSplit);
    io.Enum("ActivePage", FActivePage);

    io.Section("EXPORT");
    ExchangeFont(io, "Title", FTitleFont, FTitleFontColor, 25, " 0 ");
    io.Int("ExpHeight", FExpHeight, 10);
    io.Int("ExpWidth", FExpWidth, 15);
    io.Int("ExpMeta", FExpMeta, 0);
    io.Bool("ReportNotes", FReportNotes, true);
    io.Bool("ReportUserNotes", FReportUserNotes, false);
    io.Bool("ReportHair", FReportHair, true);
    io.Bool("ReportDiagnosis", FReportDiagnosis, false);

    io.Section("SEARCH");
    io.Int("Xct", FXct);
    io.Int("ScMargin", FScMargin);
    io.Int("ScDistance", FScDistance);
    io.Int("ScPattern", FScPattern);
    io.Int("Medulla", FMedulla);
    io.Int("Diameter", FDiameter);
    io.Int("Length", FLength);
    io.Int("Hairtip", FHairtip);
    io.Int("Profile", FProfile);
    io.Enum("LocState", FLocState);
    io.Enum("LocRegion", FLocRegion);
    if (reading) {
        // Reading fills only the enum fields; the setters work out the coded values again.
        SetLocState(FLocState);
        SetLocRegion(FLocRegion);
    }
    io.Int("UsePhotos", FUsePhotos);
    io.Int("SearchTwain", FSearchTwain);
    io.Int("SearchTwainSplit", FSearchTwainSplit);

    io.Section("EXPLORER");
    // The level-type set is stored as an integer and decoded again after reading.
    int levels = EncodeTypeSet(FLevelTypeSet);
    io.Int("LevelTypeSet", levels);
    if (reading)
        FLevelTypeSet = DecodeTypeSet(levels);
    io.Int("ComName", FComName);
    io.Int("ShowAll", FShowAll);
    io.Int("ExactMatch", FExactMatch);
    // Profiles written before the tolerance existed lack the key and so read the plain match.
    io.Int("Mismatches", FMismatches, 0);
    if (reading)
        FMismatches = std::clamp(FMismatches, 0, cMaxMismatches);
    io.Bool("LocStateMap", FLocStateMap);
    io.Int("SelectLevelId", FSelectLevelId);
    QString specFile = FSpecFile;
    io.Text("SpecFile", specFile);
    // A blank or invalid group name keeps the current one, because the name becomes a file inside
    // the species-group directory.
    if (reading && isPlainFileName(specFile))
        FSpecFile = specFile;

    io.Section("LEARN");
    io.Text("LocationURL", FLocationURL);
    io.Bool("FindTopic", FFindTopic);
    io.Text("FindString", FFindString);

    io.Section("LOOK");
    io.Int("SmallImage", FSmallImage);
    io.Int("LookTwain", FLookTwain);
    io.Int("LookTwainSplit", FLookTwainSplit);

    io.Section("TWAIN");
    io.Bool("AllSamples", FAllSamples);
    io.Int("TwainIdXct", FTwainIdXct);
    io.Int("TwainIdMed", FTwainIdMed);
    io.Int("TwainIdCut", FTwainIdCut);

    // The edit settings come after the TWAIN section, in the same pass.
    FEditSettor.Exchange(io);
}

// A font is stored by parts; each part is left out while it has the value reading falls back
// to at start-up.
void TIniFiler::ExchangeFont(TProfileExchange& io, const QString& prefix, QFont& font,
                             QColor& color, int defaultSize, const QString& defaultStyle)
{
    // The current font and colour seed every part, so writing stores the current values.
    QString name = font.family();
    int colour = ColorToInt(color);
    int size = font.pointSize();
    QString style = EncodeStyle(font);
    io.Text(prefix + "Name", name, cDefaultFontName);
    io.Int(prefix + "Color", colour, 0);
    io.Int(prefix + "Size", size, defaultSize);
    io.Text(prefix + "Style", style, defaultStyle);
    // Writing is finished at this point; the steps below only apply values that were read.
    if (io.Writing())
        return;
    if (!name.isEmpty())
        font.setFamily(name);
    // A colour outside 0..0xFFFFFF, such as -1, leaves the current colour.
    if (colour >= 0 && colour <= 0xFFFFFF)
        color = IntToColor(colour);
    // A size of zero or less leaves the current size.
    if (size > 0)
        font.setPointSize(size);
    DecodeStyle(style, font);
}

QString TIniFiler::ReadIniFile(const QString& path)
{
    // The machine-wide file holds only the User path in PATHS; a missing file or key gives an
    // empty string.
    return TIniFile(path).ReadString(cPaths, cUserKey, QString());
}

void TIniFiler::WriteIniFile()
{
    const QString dir = GetWindowsDir();
    // The result of mkpath is not checked; the writability test that follows decides, and a folder
    // that cannot be written is skipped without a message.
    QDir().mkpath(dir);
    if (!QFileInfo(dir).isWritable())
        return;
    TIniFile ini(GetIniFilePath());
    ini.WriteString(cPaths, cUserKey, FUserDir);
    ini.UpdateFile();
}

// ---- Comparing and copying ----

TByteSet TIniFiler::Equals(const TIniFiler& other) const
{
    TByteSet codes;
    const auto add = [&codes](bool test, const TByteSet& added) {
        if (test)
            codes += added;
    };
    const auto& o = other;
    // Each test adds its codes to one set, so a single call reports every kind of change at once.
    add(FDataDir != o.FDataDir, {cUpdatePaths, cOptDataDir});
    add(FUserDir != o.FUserDir, {cUpdatePaths, cOptUserDir});
    add(FExportDir != o.FExportDir || FImagePath != o.FImagePath || FSaveOpt != o.FSaveOpt ||
            FPrefPage != o.FPrefPage,
        {cOptAutoSave});
    add(FTabPos != o.FTabPos, {cUpdateDesk, cOptTabPos});
    add(!FontEqual(FStdFont, FStdFontColor, o.FStdFont, o.FStdFontColor),
        {cUpdateDesk, cOptStdFont});
    add(FMainSplitPos != o.FMainSplitPos || FSearchSplit != o.FSearchSplit ||
            FLookSplit != o.FLookSplit || FEditSplit != o.FEditSplit ||
            FTwainSplit != o.FTwainSplit || FActivePage != o.FActivePage || FMode != o.FMode ||
            FVidcap != o.FVidcap ||
            !FontEqual(FTitleFont, FTitleFontColor, o.FTitleFont, o.FTitleFontColor) ||
            FExpMeta != o.FExpMeta || FExpWidth != o.FExpWidth || FExpHeight != o.FExpHeight,
        {cOptAutoSave});
    // A criterion that is set always asks for a new match, changed or not.
    add(FXct != 0, {cUpdateTree, cOptXct});
    add(FScMargin != 0, {cUpdateTree, cOptScMargin});
    add(FScDistance != 0, {cUpdateTree, cOptScDistance});
    add(FScPattern != 0, {cUpdateTree, cOptScPattern});
    add(FMedulla != 0, {cUpdateTree, cOptMedulla});
    add(FDiameter != 0, {cUpdateTree, cOptDiameter});
    add(FLength != 0, {cUpdateTree, cOptLength});
    add(FHairtip != 0, {cUpdateTree, cOptHairtip});
    add(FProfile != 0, {cUpdateTree, cOptProfile});
    // Either location set to anything but lsNone asks for a new match.
    add(FLocState != lsNone || FLocRegion != lsNone, {cUpdateTree, cOptLocation});
    add(FLevelTypeSet != o.FLevelTypeSet, {cUpdateTree, cOptLevelSet});
    add(FComName != o.FComName, {cUpdateTree, cOptComName});
    add(FShowAll != o.FShowAll, {cUpdateTree, cOptShowAll});
    add(FExactMatch != 0, {cUpdateTree, cOptExactMatch});
    // A change of tolerance shares the exact-match code, so the tree handles it as a change of
    // match.
    add(FMismatches != o.FMismatches, {cUpdateTree, cOptExactMatch});
    add(FLocStateMap, {cUpdateTree, cOptLocMap});
    add(FSelectLevelId != o.FSelectLevelId, {cUpdateTree, cOptSelect});
    // The group differs by name or by the ids it holds.
    add(FSpecFile != o.FSpecFile || !FSpecIds.equals(o.FSpecIds), {cUpdateTree, cOptSelectSpp});
    add(FUsePhotos != o.FUsePhotos, {cUpdateSearch, cOptUsePhotos});
    add(FSearchTwain != o.FSearchTwain, {cUpdateSearch, cOptSearchTwain});
    add(FSearchTwainSplit != o.FSearchTwainSplit, {cOptAutoSave});
    add(FLocationURL != o.FLocationURL, {cUpdateLearn, cOptLocationURL});
    add(FFindTopic != o.FFindTopic || FFindString != o.FFindString, {cOptAutoSave});
    add(FSmallImage != o.FSmallImage, {cUpdateLook, cOptSmallImage});
    add(FLookTwain != o.FLookTwain, {cUpdateLook, cOptLookTwain});
    add(FLookTwainSplit != o.FLookTwainSplit || FAllSamples != o.FAllSamples ||
            FTwainIdXct != o.FTwainIdXct || FTwainIdMed != o.FTwainIdMed ||
            FTwainIdCut != o.FTwainIdCut,
        {cOptAutoSave});
    // The edit settings add their own codes to the set.
    codes += FEditSettor.Equals(o.FEditSettor);
    return codes;
}

void TIniFiler::assign(const TIniFiler* other)
{
    if (!other)
        throw EVelloraError("TIniFiler.assign: Source not instance of TIniFiler");
    // Only the stored part and the edit settings are copied.
    static_cast<TStoredSettings&>(*this) = *other;
    FEditSettor.assign(other->FEditSettor);
}

// ---- Window placement ----

void TIniFiler::DoStartUp()
{
    // FStartup is set even when there is no main form to place.
    FStartup = true;
    if (FMainForm)
        FMainForm->RestorePlacement({FState, Fx, Fy, Fw, Fh, FMainSplitPos});
}

void TIniFiler::UpdateData()
{
    TWindowPlacement placement;
    if (FMainForm && FMainForm->ReadPlacement(placement)) {
        FMainSplitPos = placement.mainSplitPos;
        FState = placement.state;
        // Position and size are taken only when the state is 0; in any other state the values last
        // taken at state 0 are kept.
        if (FState == 0) {
            Fx = placement.x;
            Fy = placement.y;
            Fw = placement.w;
            Fh = placement.h;
        }
    }
    // The list is written only when it was read whole and holds ids, so a list that was read only
    // in part never overwrites its file.
    if (FSpecIdsWhole && FSpecIds.Count() > 0)
        FSpecIds.WriteToFile(GetSpecListPath());
}

// ---- Derived paths ----

QString TIniFiler::GetHierarchyPath() const
{
    return FDataDir + "/Hierarchy";
}

QString TIniFiler::GetHairDefnPath() const
{
    return FDataDir + "/HairDefn";
}

QString TIniFiler::GetHairDataPath() const
{
    return FDataDir + "/HairData";
}

QString TIniFiler::GetLearnDataPath() const
{
    return FDataDir + "/Learn";
}

QString TIniFiler::userPath(const QString& sub) const
{
    return FUserDir + "/" + sub;
}

QString TIniFiler::GetUserDataPath() const
{
    return userPath("UserData");
}

QString TIniFiler::GetImagePath()
{
    // A missing image folder is replaced by the data directory, and the replacement is stored.
    if (!isDir(FImagePath))
        FImagePath = FDataDir;
    return FImagePath;
}

QString TIniFiler::GetImportDir() const
{
    // Falls back to the user directory when the import folder does not exist.
    return isDir(FImportDir) ? FImportDir : FUserDir;
}

QString TIniFiler::GetExportDir() const
{
    // A chosen export directory is its own base, so only its last level is ever made.
    if (!FExportDir.isEmpty())
        return madeDir(FExportDir, FExportDir, "GetExportDir");
    return madeDir(FUserDir, userPath("Export"), "GetExportDir");
}

QString TIniFiler::GetWorkDir() const
{
    return madeDir(FUserDir, userPath("Work"), "GetWorkDir");
}

QString TIniFiler::GetPrivateDir() const
{
    return madeDir(FUserDir, userPath("PrivateDir"), "GetPrivateDir");
}

QString TIniFiler::GetSpecListDir() const
{
    return madeDir(FUserDir, userPath("SpecList"), "GetSpecListDir");
}

QString TIniFiler::specListPathOf(const QString& group) const
{
    // The file name is the group name followed by cIds, inside the species-group folder, which
    // GetSpecListDir may create or report as missing.
    return GetSpecListDir() + "/" + group + cIds;
}

QString TIniFiler::GetSpecListPath() const
{
    return specListPathOf(FSpecFile);
}

QString TIniFiler::GetInt3List() const
{
    const QString path = GetSpecListDir() + "/int3list.lst";
    // Empty when the list file does not exist.
    return QFileInfo::exists(path) ? path : QString();
}

QString TIniFiler::GetHelpFile() const
{
    return FProgramPath + "/" + cHelpFile;
}

QString TIniFiler::GetTutorialFile() const
{
    return FProgramPath + "/" + cTutorialFile;
}

QString TIniFiler::GetEditTutFile() const
{
    return FProgramPath + "/" + cEditTutFile;
}

QString TIniFiler::GetDefaultURL() const
{
    return GetLearnDataPath() + "/Vellora.htm";
}

QString TIniFiler::GetLocationURL() const
{
    return GetLearnDataPath() + "/" + FLocationURL;
}

QString TIniFiler::GetProfilePath() const
{
    return userPath(cUserProfile);
}

QString TIniFiler::GetWindowsDir()
{
    // The machine-wide settings folder lies under the per-user configuration location, apart from
    // the user directory.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + cVellora;
}

QString TIniFiler::GetIniFilePath()
{
    return GetWindowsDir() + "/" + cIniFileName;
}

QString TIniFiler::DefaultUserDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + cVellora +
           "/User";
}

QString TIniFiler::DefaultDataDir() const
{
    return besideOrInstalled(FProgramPath, "Data");
}

// ---- Finding and checking the directories ----

bool TIniFiler::InitUserDir()
{
    // The program's own path is dropped, so the first argument is the user directory if one is
    // given.
    return InitUserDir(QCoreApplication::arguments().mid(1));
}

bool TIniFiler::InitUserDir(const QStringList& params)
{
    FUserDir.clear();
    if (!params.isEmpty()) {
        // A command-line directory wins over the environment.
        FUserDir = absoluteDir(params.first());
    } else {
        const QString env = qEnvironmentVariable("VELLORAUSER");
        // Values of 0 or more than 254 characters are ignored.
        if (env.size() >= 1 && env.size() <= 254)
            FUserDir = absoluteDir(env);
    }
    // The machine-wide file is consulted only when no existing directory was given; its value
    // replaces the one given, even when empty.
    if (!isDir(FUserDir) && QFileInfo::exists(GetIniFilePath()))
        FUserDir = ReadIniFile(GetIniFilePath());
    if (FUserDir.isEmpty()) {
        // A program on a local drive uses the default data location; otherwise the first writeable
        // drive is tried.
        if (IsLocalDrive(FProgramPath)) {
            FUserDir = DefaultUserDir();
        } else {
            // No writeable place at all leaves the user directory to the paths dialog.
            const QString drive = FindWriteableDrive();
            if (!drive.isEmpty())
                FUserDir = drive + cVellora + "/User";
        }
    }
    if (!FUserDir.isEmpty())
        SetUserDir(FUserDir);
    return !FUserDir.isEmpty();
}

void TIniFiler::ReadPathsAndData(bool make)
{
    // Any exception from the three steps goes to ResetPathsAndData, which reads FErrorType, set by
    // failUserDir or failDataDir, to choose the dialog page.
    try {
        CheckUserDir(make);
        ReadUserProfile();
        CheckDataDir();
    } catch (const std::exception& e) {
        ResetPathsAndData(messageOf(e));
    }
}

void TIniFiler::failUserDir(const QString& message)
{
    FErrorType = etUserDir;
    throw EVelloraError(message);
}

void TIniFiler::failDataDir(const QString& message)
{
    FErrorType = etDataDir;
    throw EVelloraError(message);
}

bool TIniFiler::CheckUserDir(bool make)
{
    // An empty directory fails even when make is true.
    if (FUserDir.isEmpty())
        failUserDir("Please choose your Vellora User directory. ");
    if (!isDir(FUserDir)) {
        if (make)
            return CreateUserDir(FUserDir);
        failUserDir("Your User directory could not be found.\r\nPlease choose the User "
                    "directory you wish to use.");
    }
    const QString missing = MissingFromUserDir(FUserDir);
    if (missing.isEmpty())
        return true;
    // With make true, the missing folders are created instead of reported.
    if (make)
        return CreateUserDir(FUserDir);
    failUserDir("Unable to locate the required folder or file " + missing +
                " in the chosen User directory " + FUserDir);
}

QString TIniFiler::MissingFromUserDir(const QString& dir)
{
    // Only the first missing folder is reported, in the order of cUserSubDirs.
    for (const QString& sub : cUserSubDirs) {
        const QString path = dir + "/" + sub;
        if (!isDir(path))
            return path;
    }
    return {};
}

QString TIniFiler::MissingFromDataDir(const QString& dir)
{
    for (const QString& item : cDataContents) {
        const QString path = dir + "/" + item;
        // Items ending in cHtm must be files; every other item must be a folder.
        const bool present =
            item.endsWith(cHtm) ? QFileInfo(path).isFile() : QFileInfo(path).isDir();
        if (!present)
            return path;
    }
    return {};
}

bool TIniFiler::CreateUserDir(const QString& path)
{
    FUserDir = path;
    QString error;
    // IsValidPath with make true creates the whole path, not just its last level.
    bool made = IsValidPath(FUserDir, true, error);
    // Import is made along with the checked folders; the first failure stops the loop and leaves
    // made false.
    for (const QString& sub : cUserSubDirs + QStringList{cImportDir}) {
        if (!made)
            break;
        const QString subPath = userPath(sub);
        made = isDir(subPath) || QDir().mkdir(subPath);
    }
    if (!made)
        failUserDir("Unable to create your user directory " + FUserDir + "\r\n" +
                    "ERROR: " + error);
    copyShippedPackages(besideOrInstalled(FProgramPath, "User/" + cImportDir),
                        userPath(cImportDir));
    // A profile is written only when none exists. FProfileLoaded is set so that WriteUserProfile
    // does not skip it, and an existing profile is left as it is.
    if (!QFileInfo::exists(GetProfilePath())) {
        FProfileLoaded = true;
        WriteUserProfile();
    }
    // Records the new user directory in the machine-wide file.
    WriteIniFile();
    return true;
}

// A relative path would depend on where the program happened to be started, so only an
// absolute one is accepted.
bool TIniFiler::IsValidPath(const QString& dir, bool make, QString& error)
{
    QString checked = dir;
    // CheckValidPath is given a copy because it takes its path by reference.
    bool valid = QDir::isAbsolutePath(dir) && CheckValidPath(checked, false);
    if (valid && make && !isDir(dir))
        valid = QDir().mkpath(dir);
    // An existing directory must also be writeable to count as valid.
    valid = valid && isDir(dir) && IsWriteable(dir);
    if (!valid)
        error = "The directory " + dir + " is invalid or cannot be accessed for writing.";
    return valid;
}

bool TIniFiler::programOnNetwork() const
{
    return !IsLocalDrive(FProgramPath);
}

bool TIniFiler::CheckDataDir()
{
    bool usedDefault = false;
    // The default is used only when no directory is set; a directory that is set but fails is not
    // replaced.
    if (FDataDir.isEmpty()) {
        FDataDir = DefaultDataDir();
        usedDefault = true;
    }
    const QString missing = MissingFromDataDir(FDataDir);
    if (missing.isEmpty()) {
        SetDataDir(FDataDir);
        return true;
    }
    const QString network = programOnNetwork() ? cNetworkHelp : QString();
    QString message = "The Vellora Data directory is not valid.\r\nCannot find the sub "
                      "directory or file '" +
                      missing + "'.  " + network;
    if (usedDefault) {
        // The default that failed is cleared, so FDataDir is left empty rather than pointing at a
        // folder without the data.
        FDataDir.clear();
        message += "Please set the Data directory for Vellora to use." + network;
    }
    failDataDir(message);
}

// A user directory that failed its check at start-up left the profile unread. Once the dialog
// has repaired it, that directory's profile is read, so that closing the program does not
// write the defaults over it; the directories just chosen in the dialog are kept.
void TIniFiler::ResetPathsAndData(const QString& lastError)
{
    // Copied before the checks below run, because they can set FErrorType again.
    const TErrorType failed = FErrorType;
    switch (failed) {
    case etUserDir:
        // Page 0 of the dialog is for a user-directory failure and page 1 for a data-directory
        // failure.
        SetDirs(0, lastError);
        break;
    case etDataDir:
        SetDirs(1, lastError);
        break;
    default:
        // Errors that did not come from a directory check are raised again with their message.
        throw EVelloraError(lastError);
    }
    // A failure here is not caught and leaves this function as an exception.
    CheckUserDir(true);
    if (failed == etUserDir) {
        // ReadUserProfile replaces FDataDir with the profile's value, so the data directory chosen
        // in the dialog is saved and put back.
        const QString dataDir = FDataDir;
        ReadUserProfile();
        // Reading the profile replaced the recent user directories, so the current one is added
        // again.
        SetUserDir(FUserDir);
        if (!dataDir.isEmpty())
            SetDataDir(dataDir);
    }
    CheckDataDir();
}

void TIniFiler::SetDirs(int which, const QString& prompt)
{
    // Cancelling the dialog, or having no way to show it, raises with the prompt.
    if (!EditDirectories(which, prompt))
        throw EVelloraError(prompt + "\r\n" + "Please contact your system administrator");
}

bool TIniFiler::EditDirectories(int which, const QString& prompt)
{
    if (!FMainForm)
        return false;
    const QString text = FWriteToWindows ? prompt : prompt + cNoPrivileges;
    try {
        // Without write access to the settings folder, even an accepted dialog returns false, so
        // SetDirs raises.
        if (!FMainForm->EditDirectories(*this, which, text) || !FWriteToWindows)
            return false;
        WriteIniFile();
        return true;
    } catch (const std::exception& e) {
        // An exception from the dialog is shown to the user and counts as not edited.
        FMainForm->ShowError("TIniFiler.EditDirectories: \r\n" + messageOf(e));
        return false;
    }
}

void TIniFiler::SetDataDir(const QString& dir)
{
    FDataDir = dir;
    UpdateSaveDirs(FSaveDataDirs, dir);
}

void TIniFiler::SetUserDir(const QString& dir)
{
    FUserDir = dir;
    UpdateSaveDirs(FSaveUserDirs, dir);
}

// ---- Recently used directories ----

void TIniFiler::UpdateSaveDirs(QStringList& list, const QString& dir)
{
    if (dir.isEmpty())
        return;
    // A directory already in the list leaves it unchanged and is not moved to the front.
    for (const QString& known : list)
        if (equals(known, dir))
            return;
    list.prepend(dir);
    // Newest first. The trim removes the entry at index cMaxSaveDirs - 1 until the list holds
    // cMaxSaveDirs - 1 entries.
    while (list.size() >= cMaxSaveDirs)
        list.removeAt(cMaxSaveDirs - 1);
}

QString TIniFiler::SaveDirsToString(const QStringList& list)
{
    QString text;
    // Each entry is followed by '|', e.g. "C:/a|D:/b|".
    for (const QString& dir : list)
        text += dir + "|";
    return text;
}

void TIniFiler::SaveDirsFromString(QStringList& list, const QString& text)
{
    // Empty text keeps the existing list.
    if (text.isEmpty())
        return;
    list.clear();
    QString rest = text;
    // Reading stops at the first empty token that Parse returns.
    for (QString token = Parse(u'|', rest); !token.isEmpty(); token = Parse(u'|', rest))
        list.append(token);
}

// ---- The current species group ----

void TIniFiler::UpdateSpecListFile(bool useDefault)
{
    // With an existing group file, the service only checks the default group's file; otherwise the
    // group falls back to cDefault and its file is created.
    if (!useDefault && QFileInfo::exists(GetSpecListPath())) {
        if (FSpecListService)
            FSpecListService->CheckDefSpecFile(specListPathOf(cDefault));
    } else {
        FSpecFile = cDefault;
        if (FSpecListService)
            FSpecListService->CreateDefSpecFile(GetSpecListPath());
    }
    readSpecIds();
}

void TIniFiler::SetSpecFile(const QString& name)
{
    FSpecFile = name;
    readSpecIds();
}

void TIniFiler::readSpecIds()
{
    // FSpecIdsWhole is cleared first, so a read that raises leaves it false and UpdateData does
    // not write the list back.
    FSpecIdsWhole = false;
    FSpecIds.ClearList();
    bool whole = true;
    FSpecIds.ReadFromFile(GetSpecListPath(), &whole);
    FSpecIdsWhole = whole;
}

// ---- Scratch directories ----

void TIniFiler::FlushPrivateDir()
{
    const QString dir = userPath("PrivateDir");
    // Unlike FlushWorkDir, this never creates the folder and does nothing without a user
    // directory.
    if (!FUserDir.isEmpty() && isDir(dir))
        flushScratchDir(dir, "FlushPrivateDir");
}

void TIniFiler::FlushWorkDir()
{
    // GetWorkDir may create the folder, or raise when there is no user directory.
    flushScratchDir(GetWorkDir(), "FlushWorkDir");
}

// Reported rather than raised: closing the program must not fail over a scratch folder.
void TIniFiler::flushScratchDir(const QString& dir, const QString& who)
{
    // DeleteDirTree fails only for a link; otherwise the contents are removed and the folder
    // itself is kept.
    if (DeleteDirTree(dir) || !FMainForm)
        return;
    FMainForm->ShowError("TIniFiler." + who + ": The folder " + dir + " is a link to " +
                         QFileInfo(dir).symLinkTarget() +
                         ", so Vellora did not empty it.\r\nReplace the link by a folder "
                         "to have it emptied.");
}

bool TIniFiler::DeleteDirTree(const QString& dir)
{
    // A link at the top is never followed, so whatever it points to is left alone.
    if (QFileInfo(dir).isSymLink())
        return false;
    const QDir folder(dir);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString path = dir + "/" + entry.fileName();
        // A linked folder inside is removed as an entry rather than emptied, because QFile::remove
        // deletes the link itself.
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteDirTree(path);
            // Each subfolder is removed after it has been emptied; failures of rmdir and remove
            // are not checked, and the function still returns true.
            folder.rmdir(entry.fileName());
        } else {
            QFile::remove(path);
        }
    }
    return true;
}
