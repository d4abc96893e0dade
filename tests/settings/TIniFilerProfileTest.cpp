/*
 * Exercises TIniFiler's user profile, the userprofile.ini file kept in FUserDir. Most tests follow
 * one path: point FUserDir at a fresh folder from the fixture, call ReadUserProfile to load
 * defaults or a planted file, change fields, call WriteUserProfile, then read the file back into a
 * second TIniFiler initialised with the fixture's link and compare. Parameterised suites cover
 * keys left out at their defaults, damaged files and the update codes Equals returns. Smaller
 * tests cover assign, level id packing and DefaultSearch. FUserDir is always set before
 * ReadUserProfile, and every profile path is derived from it.
 */
#include "SettingsFixture.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "settings/TIniFile.h"

#include <QCoreApplication>

#include <optional>

namespace {
// Builds the path of the profile file the tests read and plant, so it is only meaningful once
// FUserDir has been set.
QString profileOf(const TIniFiler& s)
{
    return s.FUserDir + "/userprofile.ini";
}

// Every stored setting away from its default, in every value form.
void changeEverything(TIniFiler& s)
{
    // The non-ASCII letter checks that paths are written as UTF-8; the section test expects this
    // path's UTF-8 bytes right after the opening of the file.
    s.FDataDir = "/srv/vellora/Dàta";
    s.FExportDir = "/srv/export";
    s.FImagePath = "/srv/images";
    // Written as the entries joined by bars with a trailing bar, "/srv/vellora/Dàta|/mnt/data|".
    s.FSaveDataDirs = {"/srv/vellora/Dàta", "/mnt/data"};
    // Keeps the current user folder in the list, next to a second non-ASCII entry.
    s.FSaveUserDirs = {s.FUserDir, "/home/zoë/User"};
    // mdSearch is written as "0", while the default mdLook is written as "1".
    s.FMode = mdSearch;
    s.FVidcap = 3;
    // The default state is 2, so 0 must be written to survive the round trip.
    s.FState = 0;
    s.Fx = 10;
    s.Fy = 20;
    s.Fw = 800;
    s.Fh = 600;
    s.FTabPos = 1;
    // SaveOpt defaults to 1 and is left out of the file at that value, so 0 forces the key to be
    // written.
    s.FSaveOpt = 0;
    s.FPrefPage = 2;
    // Bold and italic make StdStyle " 0  1 ", the form the section test checks.
    s.FStdFont = QFont("DejaVu Sans", 10);
    s.FStdFont.setBold(true);
    s.FStdFont.setItalic(true);
    // Blue comes back as the number 16711680, which is 255 shifted left by 16 bits, so red sits in
    // the low byte of the stored colour.
    s.FStdFontColor = QColor(0, 0, 255);
    s.FMainSplitPos = 111;
    s.FSearchSplit = 122;
    s.FLookSplit = 133;
    s.FEditSplit = 144;
    s.FTwainSplit = 155;
    s.FActivePage = apCut;
    // Underline plus strike-out make TitleStyle "2  3". The default title font is bold, which is
    // style 0.
    s.FTitleFont = QFont("Liberation Serif", 30);
    s.FTitleFont.setUnderline(true);
    s.FTitleFont.setStrikeOut(true);
    // Red is stored as 255, the low byte, the mirror of the blue standard colour.
    s.FTitleFontColor = QColor(255, 0, 0);
    s.FExpHeight = 11;
    s.FExpWidth = 16;
    s.FExpMeta = 1;
    // ReportHair defaults on and ReportUserNotes and ReportDiagnosis default off, so each of those
    // three is moved away from its default here.
    s.FReportNotes = false;
    s.FReportUserNotes = true;
    s.FReportHair = false;
    s.FReportDiagnosis = true;
    // Every search criterion is nonzero, which makes each of them a set criterion; Equals then
    // reports them even when nothing changed (cSetCriteria).
    s.FXct = 1;
    s.FScMargin = 2;
    s.FScDistance = 3;
    s.FScPattern = 4;
    s.FMedulla = 5;
    s.FDiameter = 60;
    s.FLength = 7;
    s.FHairtip = 8;
    s.FProfile = 9;
    // The setter also fills FLocStateCoded, which reads back as EncodeFeatureInt(dfLocation,
    // lsNSW); assigning FLocState directly would leave the coded value behind.
    s.SetLocState(lsNSW);
    s.SetLocRegion(lsNCoast);
    // Decodes to SubClass, Order, Species and Class, which drops Family from the default set, and
    // is written back as "4".
    s.FLevelTypeSet = DecodeTypeSet(4);
    s.FComName = 1;
    s.FShowAll = 1;
    s.FExactMatch = 1;
    s.FMismatches = 2;
    s.FLocStateMap = true;
    // ltSpecies packs as 4 in the high 16 bits, so this is 4 << 16 | 42 = 262186, the
    // SelectLevelId the section test expects.
    s.FSelectLevelId = TIniFiler::PackLevelId(ltSpecies, 42);
    s.FSpecFile = "Possums";
    s.FUsePhotos = 1;
    s.FSearchTwain = 1;
    s.FSearchTwainSplit = 210;
    // Holds a space and a slash, so the value is stored as plain text and not split as a path
    // list.
    s.FLocationURL = "Hair characteristics/Cuticle.htm";
    s.FFindTopic = false;
    s.FFindString = "scale";
    s.FSmallImage = 1;
    s.FLookTwain = 1;
    s.FLookTwainSplit = 220;
    s.FAllSamples = false;
    s.FTwainIdXct = 65793;
    s.FTwainIdMed = 131842;
    s.FTwainIdCut = 197891;
    // The nested edit settings are written to the EDIT section.
    s.FEditSettor.FActivePage = 2;
    s.FEditSettor.FEditSplit = 160;
    s.FEditSettor.FImageSplit = 170;
    // Reading this back also sets FOldImageMatch to 1, which the round-trip test checks.
    s.FEditSettor.FImageMatch = 1;
    s.FEditSettor.FImagePath = "/srv/édit";
    s.FEditSettor.FExactMatch = 1;
    s.FEditSettor.FCapture = 1;
    s.FEditSettor.FSmallImage = true;
}

// The codes Equals gives for criteria that are set, whether or not they changed.
const TByteSet cSetCriteria{cUpdateTree,   cOptXct,     cOptScMargin, cOptScDistance,
                            cOptScPattern, cOptMedulla, cOptDiameter, cOptLength,
                            cOptHairtip,   cOptProfile, cOptLocation, cOptExactMatch,
                            cOptLocMap};
} // namespace

// No profile exists in the new folder, so every field must keep the value ReadUserProfile starts
// from.
TEST_F(SettingsTest, FirstStartWithoutProfileHasTheDefaults)
{
    ini->FUserDir = makeUserDir(path("User"));
    ini->ReadUserProfile();
    const TIniFiler& s = *ini;
    EXPECT_EQ(s.FMode, mdLook);
    EXPECT_EQ(s.FState, 2);
    EXPECT_EQ(s.FMainSplitPos, 260) << "wide enough for the species' names";
    EXPECT_EQ(s.FSpecFile, "Default");
    EXPECT_EQ(s.FExactMatch, 0);
    for (int criterion : {s.FXct, s.FScMargin, s.FScDistance, s.FScPattern, s.FMedulla, s.FDiameter,
                          s.FLength, s.FHairtip, s.FProfile})
        EXPECT_EQ(criterion, 0);
    EXPECT_EQ(s.FLocState, lsNone);
    EXPECT_EQ(s.FLocRegion, lsNone);
    EXPECT_EQ((std::vector<int>{s.Fx, s.Fy, s.Fw, s.Fh}), (std::vector<int>{0, 0, 500, 400}));
    EXPECT_EQ((std::vector<int>{s.FSearchSplit, s.FLookSplit, s.FEditSplit, s.FTwainSplit,
                                s.FSearchTwainSplit, s.FLookTwainSplit}),
              (std::vector<int>{150, 150, 150, 200, 200, 200}));
    EXPECT_EQ(s.FStdFont.family(), "Arial");
    EXPECT_EQ(s.FStdFont.pointSize(), 8);
    // An empty style string means no bold, italic, underline or strike-out; the title font's " 0 "
    // is bold alone.
    EXPECT_EQ(EncodeStyle(s.FStdFont), "");
    EXPECT_EQ(s.FTitleFont.pointSize(), 25);
    EXPECT_EQ(EncodeStyle(s.FTitleFont), " 0 ");
    EXPECT_EQ(s.FStdFontColor, QColor(Qt::black));
    // The default level set has all five types, Family and Order included.
    EXPECT_EQ(s.FLevelTypeSet, (TLevelTypeSet{ltSubClass, ltOrder, ltFamily, ltSpecies, ltClass}));
    EXPECT_EQ(s.FSaveOpt, 1);
    EXPECT_EQ((std::vector<int>{s.FExpHeight, s.FExpWidth, s.FExpMeta}),
              (std::vector<int>{10, 15, 0}));
    EXPECT_EQ(s.FLocationURL, "Vellora.htm");
    EXPECT_TRUE(s.FFindTopic);
    EXPECT_TRUE(s.FAllSamples);
    EXPECT_EQ(s.FEditSettor.FEditSplit, 150);
    EXPECT_EQ(s.FEditSettor.FImageSplit, 150);
    // The run-state fields come from the running process and the fixture, not from the profile.
    EXPECT_EQ(s.FProgramPath, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(s.FStartup);
    EXPECT_EQ(s.FErrorType, etNone);
    EXPECT_TRUE(s.FWriteToWindows);
    // The fixture's XDG config folder has to be the root of the Windows directory the program
    // reports.
    EXPECT_TRUE(TIniFiler::GetWindowsDir().startsWith(xdg.config()));
}

TEST_F(SettingsTest, EveryValueFormRoundTripsAndWritingTwiceGivesIdenticalFiles)
{
    // The folder name has a space and a non-ASCII letter, to check that the profile path is
    // handled in both.
    ini->FUserDir = makeUserDir(path("Usér dir"));
    // Reading first loads the defaults that changeEverything then overrides.
    ini->ReadUserProfile();
    changeEverything(*ini);
    ini->WriteUserProfile();
    const QByteArray first = readFile(profileOf(*ini));
    // A second write of the same settings has to produce the same bytes, so nothing in the output
    // depends on the order of earlier writes.
    ini->WriteUserProfile();
    EXPECT_EQ(readFile(profileOf(*ini)), first);

    // A separate instance shares the link and the folder, so the values can only come from the
    // file.
    TIniFiler back;
    back.initialise(&link);
    back.FUserDir = ini->FUserDir;
    back.ReadUserProfile();
    // Equals compares nearly every stored setting; set criteria always report themselves.
    EXPECT_EQ(back.Equals(*ini), cSetCriteria);
    // Lists, geometry and a few criteria are compared field by field, because Equals only reports
    // update codes.
    EXPECT_EQ(back.FSaveDataDirs, ini->FSaveDataDirs);
    EXPECT_EQ(back.FSaveUserDirs, ini->FSaveUserDirs);
    EXPECT_EQ((std::vector<int>{back.FState, back.Fx, back.Fy, back.Fw, back.Fh}),
              (std::vector<int>{0, 10, 20, 800, 600}));
    EXPECT_EQ((std::vector<int>{back.FXct, back.FScMargin, back.FScDistance, back.FScPattern,
                                back.FMedulla, back.FDiameter, back.FLength, back.FHairtip,
                                back.FProfile}),
              (std::vector<int>{1, 2, 3, 4, 5, 60, 7, 8, 9}));
    EXPECT_EQ(back.FMismatches, 2);
    EXPECT_EQ((std::vector<bool>{back.FReportNotes, back.FReportUserNotes, back.FReportHair,
                                 back.FReportDiagnosis}),
              (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(back.FLocState, lsNSW);
    // Both coded location values are restored from the file, not only the plain state.
    EXPECT_EQ(back.FLocStateCoded, EncodeFeatureInt(dfLocation, lsNSW));
    EXPECT_EQ(back.FLocRegionCoded, EncodeFeatureInt(dfLocation, lsNCoast));
    EXPECT_EQ(back.FLevelTypeSet, (TLevelTypeSet{ltSubClass, ltOrder, ltSpecies, ltClass}));
    EXPECT_TRUE(back.FStdFont.bold() && back.FStdFont.italic());
    EXPECT_EQ(back.FStdFontColor, QColor(0, 0, 255));
    // The edit page's image match is read into both the current and the old value, so the value
    // read counts as unchanged.
    EXPECT_EQ(back.FEditSettor.FOldImageMatch, 1);
    EXPECT_EQ(back.FEditSettor.FImagePath, "/srv/édit");

    // The copy read back writes the very same file.
    back.WriteUserProfile();
    // Reading and writing again must reproduce the first file exactly, which shows nothing is lost
    // or reordered.
    EXPECT_EQ(readFile(profileOf(back)), first);
}

// Checks the file's layout: the order of its sections and the text form of one key for each kind
// of value.
TEST_F(SettingsTest, ProfileHasTheSectionsInOrderAndTheDocumentedValueForms)
{
    ini->FUserDir = makeUserDir(path("User"));
    ini->ReadUserProfile();
    changeEverything(*ini);
    ini->WriteUserProfile();
    TIniFile file(profileOf(*ini));
    // Sections appear in the fixed order in which WriteUserProfile writes them, PATHS first and
    // EDIT last.
    EXPECT_EQ(file.ReadSections(), (QStringList{"PATHS", "STARTUP", "Desktop", "EXPORT", "SEARCH",
                                                "EXPLORER", "LEARN", "LOOK", "TWAIN", "EDIT"}));
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } forms[] = {
        {"PATHS", "SaveDataDirs", "/srv/vellora/Dàta|/mnt/data|"},
        {"STARTUP", "Mode", "0"},
        {"Desktop", "StdStyle", "0  1"}, // " 0  1 " as written; values are read trimmed
        {"Desktop", "StdColor", "16711680"},
        {"EXPORT", "TitleStyle", "2  3"},
        {"EXPORT", "TitleColor", "255"},
        {"SEARCH", "LocState", "2"},
        {"EXPLORER", "LevelTypeSet", "4"},
        {"EXPLORER", "LocStateMap", "1"},
        {"EXPLORER", "SelectLevelId", "262186"},
        {"LEARN", "FindTopic", "0"},
        {"EDIT", "SmallImage", "1"},
    };
    // The default "<absent>" makes a missing key fail the comparison instead of matching an empty
    // value.
    for (const auto& f : forms)
        EXPECT_EQ(file.ReadString(f.section, f.key, "<absent>"), QString::fromUtf8(f.value))
            << f.key;
    const QByteArray text = readFile(profileOf(*ini));
    // ReadString trims values, so the spaces around the style codes are checked in the raw text.
    EXPECT_TRUE(text.contains("\nStdStyle= 0  1 \n"));
    // PATHS must be the first line and Data its first key, with the path written as UTF-8 bytes.
    EXPECT_TRUE(text.startsWith("[PATHS]\nData=/srv/vellora/D\xc3\xa0ta\nExport="));
}

// One key's expected presence in the file after a change made on top of the defaults.
struct OmitCase
{
    const char* name;
    // Applied after the defaults are read and before writing.
    std::function<void(TIniFiler&)> change;
    const char* section;
    const char* key;
    std::optional<QString> written; // nullopt: the key is left out
};

// Prints only the case name, so GoogleTest does not dump the bytes of the std::function members.
void PrintTo(const OmitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileOmission : public SettingsTest, public ::testing::WithParamInterface<OmitCase>
{
};

// Checks whether the key is written or left out, then checks that reading the file gives settings
// Equals finds identical.
TEST_P(ProfileOmission, KeyIsLeftOutExactlyAtItsDefaultAndReadsBackUnchanged)
{
    const OmitCase& c = GetParam();
    ini->FUserDir = makeUserDir(path("User"));
    ini->ReadUserProfile();
    c.change(*ini);
    ini->WriteUserProfile();
    TIniFile file(profileOf(*ini));
    // An empty expected string, as for TitleStyleNone, means the key is present with an empty
    // value, which differs from being absent.
    if (c.written)
        EXPECT_EQ(file.ReadString(c.section, c.key, "<absent>"), *c.written);
    else
        EXPECT_FALSE(file.ValueExists(c.section, c.key));

    TIniFiler back;
    back.initialise(&link);
    back.FUserDir = ini->FUserDir;
    back.ReadUserProfile();
    // None of these cases sets a search criterion, so an exact read-back gives an empty set of
    // update codes.
    EXPECT_TRUE(back.Equals(*ini).isEmpty());
}

// Leaves the defaults as they are, so the key is checked at its default value.
const auto nothing = [](TIniFiler&) {};

// The cases mostly come in pairs: at the default the key is absent, and once changed it is
// written. TitleStyle is written empty when the default bold is cleared. EditSplit and Mode are
// written even at their defaults, and Mismatches is absent at zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProfileOmission,
    ::testing::Values(
        OmitCase{"StdSize8", nothing, "Desktop", "StdSize", std::nullopt},
        OmitCase{"StdSize10", [](TIniFiler& s) { s.FStdFont.setPointSize(10); }, "Desktop",
                 "StdSize", "10"},
        OmitCase{"StdNameArial", nothing, "Desktop", "StdName", std::nullopt},
        OmitCase{"StdNameOther", [](TIniFiler& s) { s.FStdFont.setFamily("Noto Sans"); }, "Desktop",
                 "StdName", "Noto Sans"},
        OmitCase{"StdColorBlack", nothing, "Desktop", "StdColor", std::nullopt},
        OmitCase{"StdStyleNone", nothing, "Desktop", "StdStyle", std::nullopt},
        OmitCase{"StdStyleUnderline", [](TIniFiler& s) { s.FStdFont.setUnderline(true); },
                 "Desktop", "StdStyle", "2"},
        OmitCase{"TitleStyleBold", nothing, "EXPORT", "TitleStyle", std::nullopt},
        OmitCase{"TitleStyleNone", [](TIniFiler& s) { s.FTitleFont.setBold(false); }, "EXPORT",
                 "TitleStyle", ""},
        OmitCase{"TitleColorBlue", [](TIniFiler& s) { s.FTitleFontColor = Qt::blue; }, "EXPORT",
                 "TitleColor", "16711680"},
        OmitCase{"TitleColorBlack", nothing, "EXPORT", "TitleColor", std::nullopt},
        OmitCase{"TitleSize25", nothing, "EXPORT", "TitleSize", std::nullopt},
        OmitCase{"Tabpos0", nothing, "Desktop", "Tabpos", std::nullopt},
        OmitCase{"Tabpos1", [](TIniFiler& s) { s.FTabPos = 1; }, "Desktop", "Tabpos", "1"},
        OmitCase{"SaveOpt1", nothing, "Desktop", "SaveOpt", std::nullopt},
        OmitCase{"SaveOpt0", [](TIniFiler& s) { s.FSaveOpt = 0; }, "Desktop", "SaveOpt", "0"},
        OmitCase{"PrefPage0", nothing, "Desktop", "PrefPage", std::nullopt},
        OmitCase{"ExpHeight10", nothing, "EXPORT", "ExpHeight", std::nullopt},
        OmitCase{"ExpWidth20", [](TIniFiler& s) { s.FExpWidth = 20; }, "EXPORT", "ExpWidth", "20"},
        OmitCase{"ExpMeta0", nothing, "EXPORT", "ExpMeta", std::nullopt},
        OmitCase{"ReportHairOn", nothing, "EXPORT", "ReportHair", std::nullopt},
        OmitCase{"ReportHairOff", [](TIniFiler& s) { s.FReportHair = false; }, "EXPORT",
                 "ReportHair", "0"},
        OmitCase{"ReportUserNotesOff", nothing, "EXPORT", "ReportUserNotes", std::nullopt},
        OmitCase{"ReportDiagnosisOff", nothing, "EXPORT", "ReportDiagnosis", std::nullopt},
        OmitCase{"ReportDiagnosisOn", [](TIniFiler& s) { s.FReportDiagnosis = true; }, "EXPORT",
                 "ReportDiagnosis", "1"},
        OmitCase{"EditActivePage0", nothing, "EDIT", "ActivePage", std::nullopt},
        OmitCase{"EditImagePathEmpty", nothing, "EDIT", "ImagePath", std::nullopt},
        OmitCase{"EditImagePath", [](TIniFiler& s) { s.FEditSettor.FImagePath = "/srv/x"; }, "EDIT",
                 "ImagePath", "/srv/x"},
        OmitCase{"EditSmallImageFalse", nothing, "EDIT", "SmallImage", std::nullopt},
        OmitCase{"EditCapture", [](TIniFiler& s) { s.FEditSettor.FCapture = 2; }, "EDIT", "Capture",
                 "2"},
        OmitCase{"AlwaysWrittenEvenAtDefault", nothing, "EDIT", "EditSplit", "150"},
        OmitCase{"ModeAlwaysWritten", nothing, "STARTUP", "Mode", "1"},
        OmitCase{"NoMismatchesAllowed", nothing, "EXPLORER", "Mismatches", std::nullopt},
        OmitCase{"TwoMismatchesAllowed", [](TIniFiler& s) { s.FMismatches = 2; }, "EXPLORER",
                 "Mismatches", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Raw file bytes to plant as the profile, and the checks on what ReadUserProfile makes of them.
struct CorruptCase
{
    const char* name;
    // Written to disk unchanged, so it can hold CR LF line ends, truncation and binary bytes.
    QByteArray text;
    std::function<void(const TIniFiler&)> check;
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

class CorruptProfile : public SettingsTest, public ::testing::WithParamInterface<CorruptCase>
{
};

// The damaged file is written before the first read, so whatever a check does not name keeps its
// default.
TEST_P(CorruptProfile, ReadsWhatItCanAndKeepsTheDefaultsForTheRest)
{
    ini->FUserDir = makeUserDir(path("User"));
    writeFile(profileOf(*ini), GetParam().text);
    ini->ReadUserProfile();
    GetParam().check(*ini);
}

// Each case shows a kind of damage being confined to the keys it touches: unparsable numbers, a
// file cut short, binary noise, section and key names in another case, values out of range, a
// group name leaving its folder, and malformed folder lists.
INSTANTIATE_TEST_SUITE_P(
    Texts, CorruptProfile,
    ::testing::Values(
        CorruptCase{"NotNumbers", "[STARTUP]\nMode=abc\n[Desktop]\nW=12x\nH=\nState=1\n",
                    [](const TIniFiler& s) {
                        EXPECT_EQ(s.FMode, mdLook);
                        EXPECT_EQ(s.Fw, 500);
                        EXPECT_EQ(s.Fh, 400);
                        // The bad W and H lines fall back to 500 and 400, but State in the same
                        // section is still read.
                        EXPECT_EQ(s.FState, 1);
                    }},
        CorruptCase{"TruncatedInAKey", "[SEARCH]\r\nXct=3\r\nScMar",
                    [](const TIniFiler& s) {
                        EXPECT_EQ(s.FXct, 3);
                        // The cut-off key "ScMar" does not count as ScMargin, which keeps its
                        // default of 0.
                        EXPECT_EQ(s.FScMargin, 0);
                        EXPECT_EQ(s.FMode, mdLook);
                    }},
        CorruptCase{"TruncatedInAValue", "[PATHS]\nData=/srv/da",
                    [](const TIniFiler& s) { EXPECT_EQ(s.FDataDir, "/srv/da"); }},
        CorruptCase{"Garbage", QByteArray("\x00\xff\xfe[\x01=\x02\n==\n[\n]]]\n", 16),
                    [](const TIniFiler& s) {
                        EXPECT_EQ(s.FMode, mdLook);
                        EXPECT_EQ(s.FSpecFile, "Default");
                    }},
        CorruptCase{"KeysInOtherCase", "[desktop]\nw=640\n[explorer]\nSPECFILE=Possums\n",
                    [](const TIniFiler& s) {
                        EXPECT_EQ(s.Fw, 640);
                        EXPECT_EQ(s.FSpecFile, "Possums");
                    }},
        CorruptCase{"LevelTypeSetZero", "[EXPLORER]\nLevelTypeSet=0\n",
                    [](const TIniFiler& s) {
                        // Zero does not empty the set: SubClass, Species and Class remain in every
                        // decoded set.
                        EXPECT_EQ(s.FLevelTypeSet, (TLevelTypeSet{ltSubClass, ltSpecies, ltClass}));
                    }},
        CorruptCase{"LevelTypeSetFamiliesOnly", "[EXPLORER]\nLevelTypeSet=8\n",
                    [](const TIniFiler& s) {
                        // Bit 8 adds Family, just as 4 adds Order in changeEverything.
                        EXPECT_EQ(s.FLevelTypeSet,
                                  (TLevelTypeSet{ltSubClass, ltFamily, ltSpecies, ltClass}));
                    }},
        CorruptCase{"GroupNameLeavingTheGroupFolder", "[EXPLORER]\nSpecFile=../../../etc/evil\n",
                    [](const TIniFiler& s) { EXPECT_EQ(s.FSpecFile, "Default"); }},
        CorruptCase{"FontPartsOutOfRange", "[Desktop]\nStdSize=0\nStdColor=-2147483643\nStdName=\n",
                    [](const TIniFiler& s) {
                        // A size of 0, a negative colour and an empty name are each rejected on
                        // their own, which restores 8 points, black and Arial.
                        EXPECT_EQ(s.FStdFont.pointSize(), 8);
                        EXPECT_EQ(s.FStdFontColor, QColor(Qt::black));
                        EXPECT_EQ(s.FStdFont.family(), "Arial");
                    }},
        CorruptCase{
            "SaveDataDirsWithoutBar", "[PATHS]\nData=/a\nSaveDataDirs=/srv/one\n",
            [](const TIniFiler& s) { EXPECT_EQ(s.FSaveDataDirs, QStringList{"/srv/one"}); }},
        CorruptCase{
            "SaveDataDirsAbsent", "[PATHS]\nData=/srv/current\n",
            [](const TIniFiler& s) { EXPECT_EQ(s.FSaveDataDirs, QStringList{"/srv/current"}); }},
        CorruptCase{"SaveDirsStopAtAnEmptyEntry", "[PATHS]\nSaveUserDirs=/u1| |/u2|\n",
                    [](const TIniFiler& s) { EXPECT_EQ(s.FSaveUserDirs, QStringList{"/u1"}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers stored for enumerations are taken as they are, even out of range, and kept.
TEST_F(SettingsTest, OutOfRangeStoredNumbersAreKeptAsTheyAre)
{
    // Read values pass straight into the enumerations and are written back unchanged.
    ini->FUserDir = makeUserDir(path("User"));
    const QByteArray text = "[STARTUP]\nMode=7\n[Desktop]\nActivePage=99\n[SEARCH]\nLocState=40\n"
                            "LocRegion=-1\n[EXPLORER]\nSelectLevelId=13107205\n";
    writeFile(profileOf(*ini), text);
    ini->ReadUserProfile();
    EXPECT_EQ(int(ini->FMode), 7);
    EXPECT_EQ(int(ini->FActivePage), 99);
    EXPECT_EQ(int(ini->FLocState), 40);
    EXPECT_EQ(int(ini->FLocRegion), -1);
    // 13107205 is 200 << 16 | 5, so the level unpacks as 200 and the id as 5.
    EXPECT_EQ(int(ini->GetSelectLevel()), 200);
    EXPECT_EQ(ini->GetSelectId(), 5);
    // Writing must keep every out-of-range value as it was read.
    ini->WriteUserProfile();
    const TIniFile file(profileOf(*ini));
    const struct
    {
        const char* section;
        const char* key;
        int value;
    } kept[] = {{"STARTUP", "Mode", 7},
                {"Desktop", "ActivePage", 99},
                {"SEARCH", "LocState", 40},
                {"SEARCH", "LocRegion", -1},
                {"EXPLORER", "SelectLevelId", 13107205}};
    for (const auto& k : kept)
        EXPECT_EQ(file.ReadInteger(k.section, k.key, 0), k.value) << k.key;
}

// A profile from before the tolerance of mismatches reads the plain match; a number of
// mismatches out of range is brought within it, since a negative one would hide every species.
TEST_F(SettingsTest, MismatchesReadFromTheProfileStayInRange)
{
    ini->FUserDir = makeUserDir(path("User"));
    // An old profile with ExactMatch=1 and no Mismatches key reads as 0. A value of -2 is raised
    // to 0, 40 is capped at cMaxMismatches, and a value that is not a number gives 0.
    const struct
    {
        QByteArray explorer;
        int mismatches;
    } cases[] = {{"ExactMatch=1\n", 0},
                 {"Mismatches=3\n", 3},
                 {"Mismatches=-2\n", 0},
                 {"Mismatches=40\n", TIniFiler::cMaxMismatches},
                 {"Mismatches=x\n", 0}};
    for (const auto& c : cases) {
        // The profile is overwritten for each case and read by a new instance, so no value carries
        // over from the case before.
        writeFile(profileOf(*ini), "[EXPLORER]\n" + c.explorer);
        TIniFiler read;
        read.initialise(&link);
        read.FUserDir = ini->FUserDir;
        read.ReadUserProfile();
        EXPECT_EQ(read.FMismatches, c.mismatches) << c.explorer.toStdString();
    }
}

// A profile the program read and did not change is written back as it was, whatever its line
// ends, stray sections or text that is not UTF-8.
TEST_F(SettingsTest, AnUnchangedProfileIsWrittenBackByteForByte)
{
    // Builds a full profile, then damages its form in ways that still parse, and checks that a
    // read and a write with no changes leave the bytes alone.
    ini->FUserDir = makeUserDir(path("User"));
    ini->ReadUserProfile();
    changeEverything(*ini);
    ini->WriteUserProfile();
    QByteArray text = readFile(profileOf(*ini));
    // Every line end becomes CR LF.
    text.replace("\n", "\r\n");
    // The Data line gets bytes that are not valid UTF-8 and a doubled CR.
    text.replace("Data=/srv/vellora/D\xc3\xa0ta\r\n", "Data=/srv/Donn\xe9"
                                                      "es\r\r\n");
    // Adds a comment line, a section with an empty name and a key outside any section at the top
    // of the file.
    text.prepend("; mine\r\n[]\r\nloose=1\r\n");
    writeFile(profileOf(*ini), text);

    TIniFiler back;
    back.initialise(&link);
    back.FUserDir = ini->FUserDir;
    back.ReadUserProfile();
    // Nothing was changed between reading and writing, so the written file must equal the planted
    // text.
    back.WriteUserProfile();
    EXPECT_EQ(readFile(profileOf(back)), text);
}

struct EqualsCase
{
    const char* name;
    std::function<void(TIniFiler&)> before; // applied to the settings in use before copying
    std::function<void(TIniFiler&)> change; // applied to the copy only
    // The update codes that copy.Equals(original) must return.
    TByteSet expected;
};

void PrintTo(const EqualsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsEquals : public SettingsTest, public ::testing::WithParamInterface<EqualsCase>
{
};

// Copies the prepared settings with assign, changes only the copy and asks Equals for the
// difference.
TEST_P(SettingsEquals, ReportsTheUpdateCodesOfTheDifference)
{
    const EqualsCase& c = GetParam();
    // Applied before the copy, so both sides share it; that is how an unchanged set criterion is
    // tested.
    c.before(*ini);
    TIniFiler copy;
    copy.initialise(&link);
    copy.assign(ini.get());
    c.change(copy);
    EXPECT_EQ(copy.Equals(*ini), c.expected);
}

// Layout-only values such as split positions, the export folder, mode, preference page and Twain
// ids report only cOptAutoSave. A change to the data folder counts even when only the letter case
// differs, while the edit image path ignores case and surrounding spaces. Clearing ExactMatch
// reports nothing, but any change to Mismatches reports cOptExactMatch. Changes on the edit page
// add cUpdateEdit.
INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsEquals,
    ::testing::Values(
        EqualsCase{"Unchanged", nothing, nothing, {}},
        EqualsCase{"UnchangedAfterEverythingChanged", changeEverything, nothing, cSetCriteria},
        EqualsCase{"SetCriterionReportsItselfUnchanged",
                   [](TIniFiler& s) { s.FXct = 3; },
                   nothing,
                   {cUpdateTree, cOptXct}},
        EqualsCase{"DataDir",
                   nothing,
                   [](TIniFiler& s) { s.FDataDir = "/d"; },
                   {cUpdatePaths, cOptDataDir}},
        EqualsCase{"DataDirCaseOnly",
                   [](TIniFiler& s) { s.FDataDir = "/Data"; },
                   [](TIniFiler& s) { s.FDataDir = "/data"; },
                   {cUpdatePaths, cOptDataDir}},
        EqualsCase{"UserDir",
                   nothing,
                   [](TIniFiler& s) { s.FUserDir = "/u"; },
                   {cUpdatePaths, cOptUserDir}},
        EqualsCase{"ExportDir", nothing, [](TIniFiler& s) { s.FExportDir = "/e"; }, {cOptAutoSave}},
        EqualsCase{"PrefPage", nothing, [](TIniFiler& s) { s.FPrefPage = 2; }, {cOptAutoSave}},
        EqualsCase{
            "TabPos", nothing, [](TIniFiler& s) { s.FTabPos = 1; }, {cUpdateDesk, cOptTabPos}},
        EqualsCase{"StdFontSize",
                   nothing,
                   [](TIniFiler& s) { s.FStdFont.setPointSize(12); },
                   {cUpdateDesk, cOptStdFont}},
        EqualsCase{"StdFontColour",
                   nothing,
                   [](TIniFiler& s) { s.FStdFontColor = Qt::red; },
                   {cUpdateDesk, cOptStdFont}},
        EqualsCase{"TitleFontStyle",
                   nothing,
                   [](TIniFiler& s) { s.FTitleFont.setBold(false); },
                   {cOptAutoSave}},
        EqualsCase{"Mode", nothing, [](TIniFiler& s) { s.FMode = mdLearn; }, {cOptAutoSave}},
        EqualsCase{
            "MainSplitPos", nothing, [](TIniFiler& s) { s.FMainSplitPos = 99; }, {cOptAutoSave}},
        EqualsCase{"LocRegion",
                   nothing,
                   [](TIniFiler& s) { s.SetLocRegion(lsCentral); },
                   {cUpdateTree, cOptLocation}},
        EqualsCase{"LevelSet",
                   nothing,
                   [](TIniFiler& s) { s.FLevelTypeSet = DecodeTypeSet(8); },
                   {cUpdateTree, cOptLevelSet}},
        EqualsCase{
            "ComName", nothing, [](TIniFiler& s) { s.FComName = 1; }, {cUpdateTree, cOptComName}},
        EqualsCase{
            "ShowAll", nothing, [](TIniFiler& s) { s.FShowAll = 1; }, {cUpdateTree, cOptShowAll}},
        EqualsCase{"ExactMatchSet",
                   [](TIniFiler& s) { s.FExactMatch = 1; },
                   nothing,
                   {cUpdateTree, cOptExactMatch}},
        EqualsCase{"MismatchesChanged",
                   nothing,
                   [](TIniFiler& s) { s.FMismatches = 1; },
                   {cUpdateTree, cOptExactMatch}},
        EqualsCase{"MismatchesCleared",
                   [](TIniFiler& s) { s.FMismatches = 3; },
                   [](TIniFiler& s) { s.FMismatches = 0; },
                   {cUpdateTree, cOptExactMatch}},
        EqualsCase{"ExactMatchClearedIsSilent",
                   [](TIniFiler& s) { s.FExactMatch = 1; },
                   [](TIniFiler& s) { s.FExactMatch = 0; },
                   {}},
        EqualsCase{"LocStateMap",
                   nothing,
                   [](TIniFiler& s) { s.FLocStateMap = true; },
                   {cUpdateTree, cOptLocMap}},
        EqualsCase{"Selection",
                   nothing,
                   [](TIniFiler& s) { s.SetSelectLevelId(131077); },
                   {cUpdateTree, cOptSelect}},
        EqualsCase{"SpecIds",
                   nothing,
                   [](TIniFiler& s) { s.FSpecIds.AddInt(7); },
                   {cUpdateTree, cOptSelectSpp}},
        EqualsCase{"SpecFile",
                   nothing,
                   [](TIniFiler& s) { s.FSpecFile = "Bats"; },
                   {cUpdateTree, cOptSelectSpp}},
        EqualsCase{"UsePhotos",
                   nothing,
                   [](TIniFiler& s) { s.FUsePhotos = 1; },
                   {cUpdateSearch, cOptUsePhotos}},
        EqualsCase{"SearchTwain",
                   nothing,
                   [](TIniFiler& s) { s.FSearchTwain = 1; },
                   {cUpdateSearch, cOptSearchTwain}},
        EqualsCase{"SearchTwainSplit",
                   nothing,
                   [](TIniFiler& s) { s.FSearchTwainSplit = 1; },
                   {cOptAutoSave}},
        EqualsCase{"LocationURL",
                   nothing,
                   [](TIniFiler& s) { s.FLocationURL = "a.htm"; },
                   {cUpdateLearn, cOptLocationURL}},
        EqualsCase{
            "FindString", nothing, [](TIniFiler& s) { s.FFindString = "x"; }, {cOptAutoSave}},
        EqualsCase{"SmallImage",
                   nothing,
                   [](TIniFiler& s) { s.FSmallImage = 1; },
                   {cUpdateLook, cOptSmallImage}},
        EqualsCase{"LookTwain",
                   nothing,
                   [](TIniFiler& s) { s.FLookTwain = 1; },
                   {cUpdateLook, cOptLookTwain}},
        EqualsCase{"TwainIdCut", nothing, [](TIniFiler& s) { s.FTwainIdCut = 5; }, {cOptAutoSave}},
        EqualsCase{"EditImageMatch",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FImageMatch = 1; },
                   {cOptImageMatch, cUpdateEdit}},
        EqualsCase{"EditImagePathCaseAndSpacesOnly",
                   [](TIniFiler& s) { s.FEditSettor.FImagePath = "/Srv/Img"; },
                   [](TIniFiler& s) { s.FEditSettor.FImagePath = " /srv/img "; },
                   {}},
        EqualsCase{"EditImagePath",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FImagePath = "/srv"; },
                   {cOptImagePath, cUpdateEdit}},
        EqualsCase{"EditExactMatch",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FExactMatch = 1; },
                   {cOptExactMatch, cUpdateEdit}},
        EqualsCase{"EditCapture",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FCapture = 1; },
                   {cOptAutoSave, cUpdateEdit}},
        EqualsCase{"EditSmallImage",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FSmallImage = true; },
                   {cOptSmallImage, cUpdateEdit}},
        EqualsCase{"EditSplit",
                   nothing,
                   [](TIniFiler& s) { s.FEditSettor.FEditSplit = 1; },
                   {cOptAutoSave}}),
    [](const auto& info) { return std::string(info.param.name); });

// assign copies the stored settings and FImportDir, while the copy keeps its own link and default
// run state.
TEST_F(SettingsTest, AssignCopiesTheSettingsButNotTheRunState)
{
    changeEverything(*ini);
    ini->FImportDir = "/srv/import";
    ini->FStartup = true;
    ini->FErrorType = etDataDir;
    ini->FWriteToWindows = false;
    TIniFiler copy;
    // A separate link shows that assign does not overwrite FMainForm with the source's link.
    TestLink other;
    copy.initialise(&other);
    copy.assign(ini.get());
    EXPECT_EQ(copy.FImportDir, "/srv/import");
    EXPECT_EQ(copy.FLocStateCoded, ini->FLocStateCoded);
    EXPECT_EQ(copy.FEditSettor.FImagePath, "/srv/édit");
    EXPECT_EQ(copy.FMainForm, &other);
    // FStartup, FErrorType and FWriteToWindows stay at the copy's own defaults even though the
    // source changed them.
    EXPECT_FALSE(copy.FStartup);
    EXPECT_EQ(copy.FErrorType, etNone);
    EXPECT_TRUE(copy.FWriteToWindows);

    // Assigning from a null pointer has to throw EVelloraError whose message ends with " not
    // instance of TIniFiler".
    try {
        copy.assign(nullptr);
        FAIL() << "no error";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().endsWith(" not instance of TIniFiler"));
    }
}

TEST(LevelId, PackKeepsTheLow16BitsOfTheIdAndUnpackReverses)
{
    // Only the low 16 bits of the id are kept. 70000 - 65536 = 4464, so 70000 packs with ltSpecies
    // as 4 << 16 | 4464 and unpacks to 4464, while 65535 survives whole.
    const struct
    {
        TLevelType level;
        int id;
        int packed;
        int idBack;
    } cases[] = {{ltSpecies, 70000, (4 << 16) | 4464, 4464},
                 {ltFamily, 12, (3 << 16) | 12, 12},
                 {ltNone, 0, 0, 0},
                 {ltClass, 65535, (5 << 16) | 65535, 65535}};
    for (const auto& c : cases) {
        EXPECT_EQ(TIniFiler::PackLevelId(c.level, c.id), c.packed);
        TLevelType level;
        int id;
        TIniFiler::UnPackLevelId(c.packed, level, id);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(id, c.idBack);
        // An instance that was never initialised is enough for the setter and getters of the
        // packed selection.
        TIniFiler s;
        s.SetSelectLevelId(c.packed);
        EXPECT_EQ(s.GetSelectLevel(), c.level);
        EXPECT_EQ(s.GetSelectId(), c.idBack);
    }
}

// changeEverything sets every criterion; DefaultSearch has to clear them while other fields such
// as the mode stay as they are.
TEST_F(SettingsTest, DefaultSearchClearsTheCriteriaOnly)
{
    changeEverything(*ini);
    ini->DefaultSearch();
    EXPECT_EQ(ini->FXct + ini->FScMargin + ini->FDiameter + ini->FProfile, 0);
    EXPECT_EQ(ini->FLocState, lsNone);
    EXPECT_EQ(ini->FLocRegion, lsNone);
    // ExactMatch is 1 after the reset, the value changeEverything also gave it.
    EXPECT_EQ(ini->FExactMatch, 1);
    EXPECT_EQ(ini->FMode, mdSearch);
    // Matching ignores the coded value while the criterion is lsNone.
    EXPECT_EQ(ini->FLocStateCoded, EncodeFeatureInt(dfLocation, lsNSW));
}
