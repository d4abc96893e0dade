/*
 * Checks how TIniFiler finds, checks, creates and repairs the user and data directories and keeps
 * the machine-wide file and the user profile. It also covers reading and writing species group
 * files, storing window placement and emptying scratch folders. Tests run on the SettingsTest
 * fixture, whose ini, tmp, path, xdg and link members they use, and they read link's dialogs,
 * errors, restored and current members to see what the settings asked of the window. Failures
 * arrive as EVelloraError, which errorOf turns into message text, while FErrorType tells whether
 * the user or the data directory failed. Each parameterised suite lists its cases as structs whose
 * name labels the test.
 */
#include "../core/ReadOnlyDir.h"
#include "SettingsFixture.h"
#include "core/EVelloraError.h"
#include "settings/TIniFile.h"
#include "settings/TSpecListService.h"

#include <QStandardPaths>

namespace {
// Runs action and returns the message of any EVelloraError it throws, or the marker <no error>
// when it returns normally. Other exceptions pass through.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EVelloraError& e) {
        return e.message();
    }
    return "<no error>";
}

// The text the data-directory messages gain when the program folder is not on a local drive. It
// starts with CRLF so it follows the sentence before it.
const QString cNetwork =
    "\r\nYou may need to contact your system administrator for help in locating your Data "
    "directory on your network.";

// Records what the settings ask of the match and selection service; creating writes a list.
class RecordingService : public TSpecListService
{
public:
    // Logs each check of a default group file and reports it valid, so tests can tell a check from
    // a create.
    bool CheckDefSpecFile(const QString& fName) override
    {
        checked << fName;
        return true;
    }
    // Logs the call and writes three ids, so a test can count what the settings load after
    // creating the default group.
    void CreateDefSpecFile(const QString& fName) override
    {
        created << fName;
        writeFile(fName, "3\r\n17\r\n120\r\n");
    }
    QStringList checked;
    QStringList created;
};
} // namespace

// ---- Finding the user directory ----

struct DiscoveryCase
{
    // Printed by PrintTo and used as the case label.
    const char* name;
    const char* param;  // "" for none; names below tmp, or an absolute path
    const char* env;    // nullptr: unset
    const char* iniDir; // nullptr: no machine-wide file
    // Resolved like the other fields. Empty means no directory should be chosen, and <default>
    // means the user folder under the standard data location.
    const char* expected;
};

// Prints only the case name, so gtest does not fall back to dumping the struct's raw bytes.
void PrintTo(const DiscoveryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Discovery : public SettingsTest, public ::testing::WithParamInterface<DiscoveryCase>
{
protected:
    // Turns a case string into a path. <default> gives the user folder under xdg.data(). Text
    // starting with / or #, or empty text, is kept, except #long, which becomes 255 u characters.
    // Any other name is placed below tmp through path().
    QString resolve(const char* name) const
    {
        const QString text = QString::fromUtf8(name);
        if (text == "<default>")
            return xdg.data() + "/Vellora/User";
        if (text.startsWith('/') || text.isEmpty() || text.startsWith('#'))
            return text == "#long" ? QString(255, 'u') : text;
        return path(text);
    }
};

TEST_P(Discovery, FollowsParameterEnvironmentMachineFileThenDefault)
{
    const DiscoveryCase& c = GetParam();
    // All three candidate folders exist in every case, so a candidate named by bare name is only
    // passed over because of the order of choice.
    for (const char* dir : {"param", "env", "inidir"})
        QDir().mkpath(path(dir));
    QStringList params;
    if (*c.param)
        params << resolve(c.param);
    if (c.env)
        qputenv("VELLORAUSER", resolve(c.env).toUtf8());
    if (c.iniDir)
        writeFile(TIniFiler::GetIniFilePath(),
                  ("[PATHS]\r\nUser=" + resolve(c.iniDir) + "\r\n").toUtf8());

    const QString expected = resolve(c.expected);
    // The result is expected true whenever a directory should be chosen, and the chosen directory
    // must become the only entry of the recently used user list.
    EXPECT_EQ(ini->InitUserDir(params), !expected.isEmpty());
    EXPECT_EQ(ini->FUserDir, expected);
    EXPECT_EQ(ini->FSaveUserDirs, QStringList{expected});
}

// An existing parameter wins. A parameter that does not exist skips the environment and goes to
// the machine file when there is one, and is kept as given when there is none. An existing
// environment value comes next, and a missing one falls to the machine file, whose value is taken
// even for a missing folder. An empty machine value, an overlong environment value or nothing at
// all gives the default.
INSTANTIATE_TEST_SUITE_P(
    Order, Discovery,
    ::testing::Values(
        DiscoveryCase{"ParameterWinsEvenWithoutSubFolders", "param", "env", "inidir", "param"},
        DiscoveryCase{"EnvironmentWithoutParameter", "", "env", "inidir", "env"},
        DiscoveryCase{"MissingParameterFallsToMachineFile", "/no/such/dir", "env", "inidir",
                      "inidir"},
        DiscoveryCase{"MissingParameterStaysWithoutMachineFile", "/no/such/dir", "env", nullptr,
                      "/no/such/dir"},
        DiscoveryCase{"MissingEnvironmentFallsToMachineFile", "", "/no/such/env", "inidir",
                      "inidir"},
        DiscoveryCase{"MachineFileNamingAMissingFolderIsStillTaken", "", nullptr, "/gone/User",
                      "/gone/User"},
        DiscoveryCase{"EmptyMachineFileValueGivesTheDefault", "", nullptr, "", "<default>"},
        DiscoveryCase{"OverlongEnvironmentIsIgnored", "", "#long", nullptr, "<default>"},
        DiscoveryCase{"NothingGivesTheDefault", "", nullptr, nullptr, "<default>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, RelativeParameterIsTakenFromWhereTheProgramStarted)
{
    // InitUserDir resolves a relative parameter against the current folder at the time of the
    // call. The current folder is switched to tmp for the call and restored straight after, so
    // later tests are not affected.
    const QString old = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    ini->InitUserDir({"./mine/../User"});
    QDir::setCurrent(old);
    // The . and .. parts are resolved, so ./mine/../User becomes tmp/User.
    EXPECT_EQ(ini->FUserDir, path("User"));
}

TEST_F(SettingsTest, ProgramOnANetworkDriveProposesTheUserFolderOnTheWriteableDrive)
{
    if (!QFileInfo("/dev/shm").isDir())
        GTEST_SKIP() << "no memory file system to stand for a drive that is not local";
    // /dev/shm plays a program folder that is not on a local drive. The proposal then goes to the
    // user folder under the writable data location.
    ini->FProgramPath = "/dev/shm";
    ASSERT_TRUE(ini->InitUserDir({}));
    EXPECT_EQ(ini->FUserDir, xdg.data() + "/Vellora/User");

    // Once the data location is read-only no candidate can be proposed, so InitUserDir fails and
    // leaves FUserDir empty.
    ReadOnlyDir readOnly(xdg.data());
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make the data folder read-only here";
    EXPECT_FALSE(ini->InitUserDir({}));
    EXPECT_TRUE(ini->FUserDir.isEmpty());
}

// ---- Checking and creating ----

struct FailureCase
{
    const char* name;
    // Sets up the failing state; it receives the tmp path so cases can build paths below it.
    std::function<void(TIniFiler&, const QString& tmp)> arrange;
    // The call expected to raise.
    std::function<void(TIniFiler&)> act;
    // Builds the exact expected message from the tmp path.
    std::function<QString(const QString& tmp)> message;
    // The expected FErrorType after the failure.
    TErrorType errorType;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckFailure : public SettingsTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(CheckFailure, RaisesTheMessageAndRecordsWhichDirectoryFailed)
{
    const FailureCase& c = GetParam();
    c.arrange(*ini, tmp.path());
    EXPECT_EQ(errorOf([&] { c.act(*ini); }), c.message(tmp.path()));
    // FErrorType is compared as well, since it records which directory failed. The getter cases
    // expect etNone.
    EXPECT_EQ(ini->FErrorType, c.errorType);
}

const auto checkUser = [](TIniFiler& s) { s.CheckUserDir(false); };
const auto checkData = [](TIniFiler& s) { s.CheckDataDir(); };
// Builds a data directory under tmp lacking one entry, stores it in FDataDir, and puts the program
// folder at tmp.
const auto dataLacking = [](const char* missing) {
    return [missing](TIniFiler& s, const QString& t) {
        s.FDataDir = makeDataDir(t + "/Data", missing);
        s.FProgramPath = t;
    };
};
// The expected message when FDataDir was set: it names the missing entry and ends with two spaces.
// Compare DefaultDataDirectoryMissing, where an empty FDataDir adds a request to set the
// directory.
const auto dataMessage = [](const char* missing) {
    return [missing](const QString& t) {
        return "The Vellora Data directory is not valid.\r\nCannot find the sub directory or "
               "file '" +
               t + "/Data/" + missing + "'.  ";
    };
};

INSTANTIATE_TEST_SUITE_P(
    Messages, CheckFailure,
    ::testing::Values(
        FailureCase{
            "NoUserDirectory", [](TIniFiler& s, const QString&) { s.FUserDir.clear(); }, checkUser,
            [](const QString&) { return QString("Please choose your Vellora User directory. "); },
            etUserDir},
        FailureCase{"UserDirectoryMissing",
                    [](TIniFiler& s, const QString& t) { s.FUserDir = t + "/none"; }, checkUser,
                    [](const QString&) {
                        // The same text is the prompt the repair dialog shows for a missing user
                        // directory.
                        return QString("Your User directory could not be found.\r\nPlease "
                                       "choose the User directory you wish to use.");
                    },
                    etUserDir},
        FailureCase{"UserSubFolderMissing",
                    [](TIniFiler& s, const QString& t) {
                        // Only UserData exists, and the message names PrivateDir as the missing
                        // folder.
                        QDir().mkpath(t + "/U/UserData");
                        s.FUserDir = t + "/U";
                    },
                    checkUser,
                    [](const QString& t) {
                        return "Unable to locate the required folder or file " + t +
                               "/U/PrivateDir in the chosen User directory " + t + "/U";
                    },
                    etUserDir},
        FailureCase{"UserDirectoryRelative", [](TIniFiler&, const QString&) {},
                    [](TIniFiler& s) { s.CreateUserDir("U"); },
                    [](const QString&) {
                        // A relative path is refused with the write-access message and nothing is
                        // created.
                        return QString("Unable to create your user directory U\r\nERROR: The "
                                       "directory U is invalid or cannot be accessed for "
                                       "writing.");
                    },
                    etUserDir},
        FailureCase{"UserDirectoryWithForbiddenCharacter", [](TIniFiler&, const QString&) {},
                    [](TIniFiler& s) { s.CreateUserDir("/tmp/a*b"); },
                    [](const QString&) {
                        // A path containing * is refused in the same way, even though it is
                        // absolute.
                        return QString("Unable to create your user directory /tmp/a*b\r\nERROR: "
                                       "The directory /tmp/a*b is invalid or cannot be accessed "
                                       "for writing.");
                    },
                    etUserDir},
        FailureCase{"UserSubFolderBlockedByAFile",
                    [](TIniFiler& s, const QString& t) {
                        // A plain file named SpecList blocks that folder. The expected message
                        // ends right after ERROR: with no further text.
                        writeFile(t + "/U/SpecList", "not a folder");
                        s.FUserDir = t + "/U";
                    },
                    [](TIniFiler& s) { s.CheckUserDir(true); },
                    [](const QString& t) {
                        return "Unable to create your user directory " + t + "/U\r\nERROR: ";
                    },
                    etUserDir},
        FailureCase{"DataWithoutHierarchy", dataLacking("Hierarchy"), checkData,
                    dataMessage("Hierarchy"), etDataDir},
        FailureCase{"DataWithoutHairDefn", dataLacking("HairDefn"), checkData,
                    dataMessage("HairDefn"), etDataDir},
        FailureCase{"DataWithoutHairData", dataLacking("HairData"), checkData,
                    dataMessage("HairData"), etDataDir},
        FailureCase{"DataWithoutLearn", dataLacking("Learn"), checkData, dataMessage("Learn"),
                    etDataDir},
        FailureCase{"DataWithoutStartPage", dataLacking("Learn/Vellora.htm"), checkData,
                    dataMessage("Learn/Vellora.htm"), etDataDir},
        FailureCase{"DefaultDataDirectoryMissing",
                    [](TIniFiler& s, const QString& t) {
                        // With FDataDir empty the check looks for Data beside the program folder,
                        // and the message adds a request to set the Data directory.
                        s.FDataDir.clear();
                        s.FProgramPath = t;
                    },
                    checkData,
                    [](const QString& t) {
                        return "The Vellora Data directory is not valid.\r\nCannot find the sub "
                               "directory or file '" +
                               t +
                               "/Data/Hierarchy'.  Please set the Data directory for Vellora "
                               "to use.";
                    },
                    etDataDir},
        FailureCase{"GetterCannotCreate",
                    [](TIniFiler& s, const QString& t) { s.FUserDir = t + "/gone"; },
                    [](TIniFiler& s) { s.GetWorkDir(); },
                    [](const QString& t) {
                        // The user folder gone does not exist, so Work cannot be made below it,
                        // and the getter raises with FErrorType left at etNone.
                        return "TIniFiler.GetWorkDir: Could not find or create" + t + "/gone/Work";
                    },
                    etNone},
        FailureCase{
            "GetterWithoutUserDirectory", [](TIniFiler& s, const QString&) { s.FUserDir.clear(); },
            [](TIniFiler& s) { s.GetSpecListDir(); },
            [](const QString&) {
                // With no user directory the failed path is just /SpecList.
                return QString("TIniFiler.GetSpecListDir: Could not find or create/SpecList");
            },
            etNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, DataDirectoryMessageNamesTheNetworkWhenTheProgramIsNotLocal)
{
    if (!QFileInfo("/dev/shm").isDir())
        GTEST_SKIP() << "no memory file system to stand for a drive that is not local";
    // A temporary folder inside /dev/shm holds the program folder, so the data check sees a
    // program that is not local.
    QTemporaryDir shm("/dev/shm/vellora-XXXXXX");
    ini->FProgramPath = shm.path();
    ini->FDataDir.clear();
    // The network text follows both the missing-entry sentence and the closing request.
    EXPECT_EQ(errorOf([&] { ini->CheckDataDir(); }),
              "The Vellora Data directory is not valid.\r\nCannot find the sub directory or "
              "file '" +
                  shm.path() + "/Data/Hierarchy'.  " + cNetwork +
                  "Please set the Data directory for Vellora to use." + cNetwork);
    // A failed check leaves FDataDir empty rather than filled with the guessed folder.
    EXPECT_TRUE(ini->FDataDir.isEmpty());
}

TEST_F(SettingsTest, CompleteDirectoriesPassAndJoinTheRecentlyUsedLists)
{
    ini->FProgramPath = tmp.path();
    makeDataDir(path("Data"));
    ini->FDataDir.clear();
    // With FDataDir empty, CheckDataDir finds Data beside the program folder, stores it and adds
    // it to FSaveDataDirs.
    EXPECT_TRUE(ini->CheckDataDir());
    EXPECT_EQ(ini->FDataDir, path("Data"));
    EXPECT_EQ(ini->FSaveDataDirs, QStringList{path("Data")});

    ini->FUserDir = makeUserDir(path("User"));
    EXPECT_TRUE(ini->CheckUserDir(false));
    // A complete user directory passes the check without creation and leaves FErrorType at etNone.
    EXPECT_EQ(ini->FErrorType, etNone);
}

TEST_F(SettingsTest, InstalledDataDirectoryIsFoundBesideTheProgramsShareFolder)
{
    ini->FProgramPath = path("bin");
    QDir().mkpath(ini->FProgramPath);
    // An installed layout: the program sits in bin, and Data lies under share/vellora beside it.
    makeDataDir(path("share/vellora/Data"));
    ini->FDataDir.clear();
    EXPECT_TRUE(ini->CheckDataDir());
    EXPECT_EQ(ini->FDataDir, path("share/vellora/Data"));
}

TEST_F(SettingsTest, CreatingAUserDirectoryMakesItsFoldersProfileAndMachineFile)
{
    // Several missing parent levels and a non-ASCII name; CheckUserDir(true) must create them all.
    const QString dir = path("deep/new/Usér");
    ini->FUserDir = dir;
    EXPECT_TRUE(ini->CheckUserDir(true));
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
        EXPECT_TRUE(QFileInfo(dir + "/" + sub).isDir()) << sub;
    EXPECT_TRUE(QFileInfo(dir + "/userprofile.ini").isFile());
    // Creating the directory also records it in the machine-wide file.
    EXPECT_EQ(TIniFiler::ReadIniFile(TIniFiler::GetIniFilePath()), dir);

    // An existing profile is kept as it is.
    writeFile(dir + "/userprofile.ini", "[STARTUP]\nMode=2\n");
    // With one folder removed and a profile of the user's own, a second create fills the gap and
    // keeps the profile unchanged.
    QDir(dir).rmdir("PrivateDir");
    EXPECT_TRUE(ini->CheckUserDir(true));
    EXPECT_EQ(readFile(dir + "/userprofile.ini"), QByteArray("[STARTUP]\nMode=2\n"));
    EXPECT_TRUE(QFileInfo(dir + "/PrivateDir").isDir());
}

// Packages shipped with the program reach a new user's import folder, from the distribution tree
// or from an installed share folder, and never replace a package of the same name.
TEST_F(SettingsTest, NewUserDirectoryGetsTheShippedPackages)
{
    // Two layouts: a distribution tree where User/Import sits inside the program folder, and an
    // installed one where it sits under share/vellora.
    const struct
    {
        const char* program;
        const char* shipped;
    } cases[] = {{"medium", "medium/User/Import"}, {"usr/bin", "usr/share/vellora/User/Import"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ini->FProgramPath = path(c.program);
        QDir().mkpath(ini->FProgramPath);
        QDir().mkpath(path(c.shipped));
        writeFile(path(c.shipped) + "/sample.vpk", "sample");
        writeFile(path(c.shipped) + "/notes.txt", "not a package");
        const QString dir = path(QString(c.program) + "-user");
        QDir().mkpath(dir + "/Import");
        // A package the user already has under the same name as a shipped one must survive the
        // copy.
        writeFile(dir + "/Import/sample.vpk", "the user's own");
        writeFile(path(c.shipped) + "/second.vpk", "second");
        ini->FUserDir = dir;
        EXPECT_TRUE(ini->CheckUserDir(true));
        EXPECT_EQ(readFile(dir + "/Import/sample.vpk"), QByteArray("the user's own"));
        EXPECT_EQ(readFile(dir + "/Import/second.vpk"), QByteArray("second"));
        // notes.txt is not a package and must not be copied.
        EXPECT_FALSE(QFileInfo::exists(dir + "/Import/notes.txt"));
    }
}

TEST_F(SettingsTest, UserDirectoryThatCannotBeWrittenIsRefused)
{
    const QString parent = path("locked");
    QDir().mkpath(parent);
    ReadOnlyDir readOnly(parent);
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";
    QString error;
    // With the write flag, IsValidPath fails on a read-only folder and fills error with a fixed
    // text. A new folder below it fails too.
    EXPECT_FALSE(TIniFiler::IsValidPath(parent, true, error));
    EXPECT_EQ(error, "The directory " + parent + " is invalid or cannot be accessed for writing.");
    EXPECT_FALSE(TIniFiler::IsValidPath(parent + "/User", true, error));
}

// ---- The machine-wide file ----

TEST_F(SettingsTest, MachineFileRoundTripsANonAsciiUserDirectory)
{
    // A space and non-ASCII letters check that the machine file stores UTF-8.
    ini->FUserDir = "/home/zoë/Véllora Usér";
    ini->WriteIniFile();
    EXPECT_EQ(TIniFiler::ReadIniFile(TIniFiler::GetIniFilePath()), ini->FUserDir);
    // The machine file is written with bare LF line ends.
    EXPECT_EQ(readFile(TIniFiler::GetIniFilePath()),
              QString("[PATHS]\nUser=/home/zoë/Véllora Usér\n").toUtf8());
    // A machine file that does not exist reads as an empty string.
    EXPECT_EQ(TIniFiler::ReadIniFile(path("absent.ini")), "");
}

TEST_F(SettingsTest, MachineFileIsNotWrittenIntoAReadOnlyFolder)
{
    QDir().mkpath(TIniFiler::GetWindowsDir());
    // GetWindowsDir is the folder of the machine-wide file, and making it read-only must stop the
    // write.
    ReadOnlyDir readOnly(TIniFiler::GetWindowsDir());
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";
    ini->FUserDir = "/somewhere";
    ini->WriteIniFile();
    EXPECT_FALSE(QFileInfo::exists(TIniFiler::GetIniFilePath()));
    // A fresh TIniFiler must find during initialise that the machine file cannot be written.
    TIniFiler fresh;
    fresh.initialise(&link);
    EXPECT_FALSE(fresh.FWriteToWindows);
}

// Reading the settings makes no folder; the first write does, where the folder above allows.
TEST_F(SettingsTest, TheMachineFolderIsMadeOnlyWhenTheFileIsWritten)
{
    const QString dir = TIniFiler::GetWindowsDir();
    // With the folder gone, initialise must not create it, yet it still reports the file writable
    // because the folder above allows creation.
    QDir(dir).removeRecursively();
    TIniFiler fresh;
    fresh.initialise(&link);
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_TRUE(fresh.FWriteToWindows);
    fresh.FUserDir = "/somewhere";
    fresh.WriteIniFile();
    EXPECT_EQ(TIniFiler::ReadIniFile(TIniFiler::GetIniFilePath()), "/somewhere");

    QDir(dir).removeRecursively();
    // A read-only parent means the folder cannot be made, so FWriteToWindows is false and no
    // folder appears.
    ReadOnlyDir readOnly(QFileInfo(dir).absolutePath());
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";
    TIniFiler locked;
    locked.initialise(&link);
    EXPECT_FALSE(locked.FWriteToWindows);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

// ---- Repair through the paths dialog ----

class Repair : public SettingsTest
{
protected:
    // Every Repair test starts with a valid Data folder beside the program, so only the user
    // directory needs repair unless a test breaks the data side.
    void SetUp() override
    {
        SettingsTest::SetUp();
        ini->FProgramPath = tmp.path();
        makeDataDir(path("Data"));
    }
};

TEST_F(Repair, FirstStartAsksForTheUserDirectoryAndCreatesIt)
{
    // On first start InitUserDir proposes a candidate that does not exist yet.
    ASSERT_TRUE(ini->InitUserDir({}));
    const QString candidate = ini->FUserDir;
    // The dialog callback answers OK without changing what the dialog proposes.
    link.dialog = [](TIniFiler&) { return true; }; // OK on what the dialog proposes
    ini->ReadPathsAndData(false);

    ASSERT_EQ(link.dialogs.size(), 1u);
    // which 0 is the user directory; the data directory test below expects 1.
    EXPECT_EQ(link.dialogs[0].which, 0);
    EXPECT_EQ(link.dialogs[0].prompt, "Your User directory could not be found.\r\nPlease choose "
                                      "the User directory you wish to use.");
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import"})
        EXPECT_TRUE(QFileInfo(candidate + "/" + sub).isDir()) << sub;
    EXPECT_TRUE(QFileInfo(candidate + "/userprofile.ini").isFile());
    EXPECT_EQ(TIniFiler::ReadIniFile(TIniFiler::GetIniFilePath()), candidate);
    EXPECT_EQ(ini->FDataDir, path("Data"));
    // A repair that ends in OK reports no error.
    EXPECT_TRUE(link.errors.isEmpty());
}

TEST_F(Repair, CancelEndsStartUpWithoutCreatingAnything)
{
    ini->InitUserDir({});
    const QString candidate = ini->FUserDir;
    // link.dialog is left unset here, and the test expects start-up to end with the prompt and a
    // request to contact the administrator.
    const QString message = errorOf([&] { ini->ReadPathsAndData(false); });
    EXPECT_EQ(message, "Your User directory could not be found.\r\nPlease choose the User "
                       "directory you wish to use.\r\nPlease contact your system administrator");
    // Ending start-up this way creates nothing.
    EXPECT_FALSE(QFileInfo::exists(candidate));
}

TEST_F(Repair, InvalidDataDirectoryOpensTheDialogOnTheDataDirectory)
{
    ini->FUserDir = makeUserDir(path("User"));
    // Bad lacks Learn/Vellora.htm, and the profile points Data at it, so the data check fails
    // after the user check passes.
    makeDataDir(path("Bad"), "Learn/Vellora.htm");
    writeFile(path("User/userprofile.ini"), ("[PATHS]\nData=" + path("Bad") + "\n").toUtf8());
    // The dialog sets the good Data folder, which must then lead the recently used data list.
    link.dialog = [this](TIniFiler& s) {
        s.SetDataDir(path("Data"));
        return true;
    };
    ini->ReadPathsAndData(false);
    ASSERT_EQ(link.dialogs.size(), 1u);
    EXPECT_EQ(link.dialogs[0].which, 1);
    EXPECT_EQ(link.dialogs[0].prompt, "The Vellora Data directory is not valid.\r\nCannot find "
                                      "the sub directory or file '" +
                                          path("Bad") + "/Learn/Vellora.htm'.  ");
    EXPECT_EQ(ini->FDataDir, path("Data"));
    EXPECT_EQ(ini->FSaveDataDirs.first(), path("Data"));
}

TEST_F(Repair, ChosenExistingUserDirectoryKeepsItsProfile)
{
    // An existing user folder whose profile names another data folder and holds a mode and a tab
    // position.
    const QString chosen = makeUserDir(path("Mine"));
    writeFile(
        chosen + "/userprofile.ini",
        ("[PATHS]\nData=" + path("Other") + "\n[STARTUP]\nMode=0\n[Desktop]\nTabpos=1\n").toUtf8());
    ini->FUserDir = path("Moved");
    link.dialog = [&](TIniFiler& s) {
        s.SetUserDir(chosen);
        s.SetDataDir(path("Data"));
        return true;
    };
    ini->ReadPathsAndData(false);
    // Mode 0 from the chosen profile is loaded as mdSearch, so the profile was read from the
    // folder chosen in the dialog.
    EXPECT_EQ(ini->FMode, mdSearch);
    EXPECT_EQ(ini->FTabPos, 1);
    EXPECT_EQ(ini->FDataDir, path("Data")); // the dialog's choice, not the profile's
    EXPECT_EQ(ini->FSaveUserDirs.first(), chosen);

    // Writing the profile back stores mdSearch as Mode 0 again.
    ini->WriteUserProfile();
    EXPECT_EQ(TIniFile(chosen + "/userprofile.ini").ReadInteger("STARTUP", "Mode", -1), 0);
}

TEST_F(Repair, UserDirectoryWithSomeFoldersIsCompletedAfterTheDialog)
{
    // Only UserData exists. The prompt names PrivateDir, and after OK the missing folders are
    // created.
    QDir().mkpath(path("User/UserData"));
    ini->FUserDir = path("User");
    link.dialog = [](TIniFiler&) { return true; };
    ini->ReadPathsAndData(false);
    ASSERT_EQ(link.dialogs.size(), 1u);
    EXPECT_EQ(link.dialogs[0].prompt, "Unable to locate the required folder or file " +
                                          path("User/PrivateDir") +
                                          " in the chosen User directory " + path("User"));
    EXPECT_TRUE(QFileInfo(path("User/PrivateDir")).isDir());
    EXPECT_TRUE(QFileInfo(path("User/SpecList")).isDir());
}

// Start-up that stops before the profile was read (here: a folder lost in a restore, then
// Cancel) must not put the defaults over the user's own profile on its way out.
TEST_F(Repair, AProfileThatWasNeverReadIsNeverWritten)
{
    // The profile holds values other than the defaults, so any overwrite would show in the bytes.
    const QString user = makeUserDir(path("User"));
    QDir(user + "/PrivateDir").removeRecursively();
    const QByteArray profile = "[STARTUP]\nMode=0\n[Desktop]\nW=900\nTabpos=1\n";
    writeFile(user + "/userprofile.ini", profile);
    ini->InitUserDir({user});
    // PrivateDir is missing and no dialog answer is set, so start-up throws before the profile is
    // read.
    EXPECT_THROW(ini->ReadPathsAndData(false), EVelloraError);
    ini->WriteUserProfile();
    // A profile that was never read is left untouched by WriteUserProfile.
    EXPECT_EQ(readFile(user + "/userprofile.ini"), profile);
}

TEST_F(Repair, AProfileThatCannotBeReadIsReportedAndLeftAsItIs)
{
    const QString user = makeUserDir(path("User"));
    // A folder in the profile's place: it exists, and reading it fails even for root.
    QDir().mkpath(user + "/userprofile.ini");
    ini->InitUserDir({user});
    ini->ReadPathsAndData(false);
    // Exactly one error is reported, naming the profile path, and start-up goes on with the
    // default mode mdLook.
    ASSERT_EQ(link.errors.size(), 1);
    EXPECT_TRUE(link.errors[0].contains(user + "/userprofile.ini")) << link.errors[0].toStdString();
    EXPECT_EQ(ini->FMode, mdLook);
    // WriteUserProfile neither throws nor replaces the folder.
    EXPECT_NO_THROW(ini->WriteUserProfile());
    EXPECT_TRUE(QFileInfo(user + "/userprofile.ini").isDir());
}

TEST_F(Repair, WithoutRightsToTheMachineFileTheDialogWarnsAndStartUpEnds)
{
    // False means the machine-wide file cannot be written. The prompt then gains a warning, and
    // start-up ends even after OK.
    ini->FWriteToWindows = false;
    link.dialog = [](TIniFiler&) { return true; };
    const QString message = errorOf([&] { ini->ReadPathsAndData(false); });
    ASSERT_EQ(link.dialogs.size(), 1u);
    EXPECT_EQ(link.dialogs[0].prompt,
              "Please choose your Vellora User directory. \r\nWARNING\r\nYou do not have "
              "sufficient privileges to update registry and initialisation files.  Please ask "
              "your system administrator to set up your User and Data paths on your machine.");
    EXPECT_EQ(message, "Please choose your Vellora User directory. \r\nPlease contact your "
                       "system administrator");
}

TEST_F(Repair, ErrorInsideTheDialogIsShownAndCountsAsCancel)
{
    // An error thrown inside the dialog is reported with the method name in front and counts as
    // Cancel. EditDirectories returns false, and SetDirs raises the prompt with the contact
    // request.
    link.dialog = [](TIniFiler&) -> bool { throw EVelloraError("disk gone"); };
    EXPECT_FALSE(ini->EditDirectories(0, "prompt"));
    EXPECT_EQ(link.errors, QStringList{"TIniFiler.EditDirectories: \r\ndisk gone"});
    EXPECT_EQ(errorOf([&] { ini->SetDirs(1, "prompt"); }),
              "prompt\r\nPlease contact your system administrator");
}

TEST_F(Repair, FailureOfNoKnownDirectoryIsPassedOnUnchanged)
{
    // etNone means no directory is known to have failed, so the message is raised again unchanged
    // and no dialog opens.
    ini->FErrorType = etNone;
    EXPECT_EQ(errorOf([&] { ini->ResetPathsAndData("something else"); }), "something else");
    EXPECT_TRUE(link.dialogs.empty());
}

// ---- Recently used directories ----

TEST(SaveDirs, NewestFirstNoDuplicatesAtMostFour)
{
    // Each new entry goes to the front.
    QStringList list;
    for (const char* dir : {"/a", "/b", "/c", "/d"})
        TIniFiler::UpdateSaveDirs(list, dir);
    EXPECT_EQ(list, (QStringList{"/d", "/c", "/b", "/a"}));
    // Once trimmed, " /B " matches /b without regard to case, and a match leaves the list in its
    // order. An empty entry is ignored.
    TIniFiler::UpdateSaveDirs(list, " /B ");
    TIniFiler::UpdateSaveDirs(list, "");
    EXPECT_EQ(list, (QStringList{"/d", "/c", "/b", "/a"}));
    // A fifth entry drops the oldest.
    TIniFiler::UpdateSaveDirs(list, "/e");
    EXPECT_EQ(list, (QStringList{"/e", "/d", "/c", "/b"}));

    // A hand-made profile with more entries is cut back as soon as one is added.
    QStringList long_{"/1", "/2", "/3", "/4", "/5", "/6"};
    // Six entries plus a new one keep only the new one and the first three.
    TIniFiler::UpdateSaveDirs(long_, "/new");
    EXPECT_EQ(long_, (QStringList{"/new", "/1", "/2", "/3"}));
}

TEST(SaveDirs, StringFormIsEachEntryFollowedByABar)
{
    const struct
    {
        const char* text;
        QStringList list;
    } cases[] = {{"/srv/a|/srv/b|", {"/srv/a", "/srv/b"}},
                 {"/srv/a", {"/srv/a"}},
                 {" /srv/a | /srv/b |", {"/srv/a", "/srv/b"}},
                 {"/srv/a||/srv/b|", {"/srv/a"}},
                 {"/home/zoë/Usér|", {"/home/zoë/Usér"}}};
    for (const auto& c : cases) {
        QStringList list{"old"};
        TIniFiler::SaveDirsFromString(list, QString::fromUtf8(c.text));
        EXPECT_EQ(list, c.list) << c.text;
    }
    QStringList kept{"/kept"};
    // Empty text keeps the list as it was.
    TIniFiler::SaveDirsFromString(kept, "");
    EXPECT_EQ(kept, QStringList{"/kept"});
    EXPECT_EQ(TIniFiler::SaveDirsToString({"/a", "/b"}), "/a|/b|");
    EXPECT_EQ(TIniFiler::SaveDirsToString({}), "");
}

// ---- The species group ----

TEST_F(SettingsTest, MissingGroupFileSwitchesToDefaultAndRebuildsIt)
{
    RecordingService service;
    ini->SetSpecListService(&service);
    ini->FUserDir = makeUserDir(path("User"));
    ini->FSpecFile = "Possums";
    // The Possums file does not exist, so the group switches to Default. That file is created
    // through the service rather than checked, and its three ids are loaded.
    ini->UpdateSpecListFile(false);
    EXPECT_EQ(ini->FSpecFile, "Default");
    EXPECT_EQ(service.created, QStringList{path("User/SpecList/Default.ids")});
    EXPECT_TRUE(service.checked.isEmpty());
    EXPECT_EQ(ini->FSpecIds.Count(), 3);
}

TEST_F(SettingsTest, ExistingGroupIsKeptAndTheDefaultGroupChecked)
{
    RecordingService service;
    ini->SetSpecListService(&service);
    ini->FUserDir = makeUserDir(path("User"));
    // Ids 9 and 4, out of order.
    writeFile(path("User/SpecList/Possums.ids"), "9\r\n4\r\n");
    ini->FSpecFile = "Possums";
    ini->UpdateSpecListFile(false);
    EXPECT_EQ(ini->FSpecFile, "Possums");
    EXPECT_EQ(service.checked, QStringList{path("User/SpecList/Default.ids")});
    EXPECT_TRUE(service.created.isEmpty());
    ASSERT_EQ(ini->FSpecIds.Count(), 2);
    EXPECT_EQ(ini->FSpecIds.GetInt(0), 4); // the group list is kept sorted

    // After a change of directories the default group is rebuilt whatever was chosen.
    ini->UpdateSpecListFile(true);
    // The change of directories switches back to Default and creates that file once.
    EXPECT_EQ(ini->FSpecFile, "Default");
    EXPECT_EQ(service.created.size(), 1);

    // SetSpecFile loads the named group, and a name with no file gives an empty list.
    ini->SetSpecFile("Possums");
    EXPECT_EQ(ini->FSpecIds.Count(), 2);
    ini->SetSpecFile("Nothing");
    EXPECT_EQ(ini->FSpecIds.Count(), 0);
}

// A line that lists no species, and a note after a number, are passed over when the group is
// read, and writing the profile leaves the group file byte for byte.
TEST_F(SettingsTest, AGroupFileNotReadWholeIsNeverWrittenBack)
{
    ini->FUserDir = makeUserDir(path("User"));
    // The profile is read first, as in start-up.
    ini->ReadUserProfile();
    const QString group = path("User/SpecList/Possums.ids");
    QByteArray badLine;
    for (int id = 1; id <= 100; ++id)
        badLine += (id == 42 ? "x" : "") + QByteArray::number(id) + "\r\n";
    // Both ways of loading a group are checked, UpdateSpecListFile and SetSpecFile.
    const std::function<void()> reads[] = {[&] { ini->UpdateSpecListFile(false); },
                                           [&] { ini->SetSpecFile("Possums"); }};
    for (const auto& read : reads) {
        writeFile(group, badLine);
        ini->FSpecFile = "Possums";
        EXPECT_EQ(errorOf(read), "<no error>");
        EXPECT_EQ(ini->FSpecIds.Count(), 99);
        ini->WriteUserProfile();
        EXPECT_EQ(readFile(group), badLine);

        // The note after 7 still yields 7, so both ids are read, but the file was not read whole
        // and keeps its bytes.
        const QByteArray noted = "7 brushtail\r\n5\r\n";
        writeFile(group, noted);
        ini->FSpecFile = "Possums";
        read();
        EXPECT_EQ(ini->FSpecIds.Count(), 2);
        ini->WriteUserProfile();
        EXPECT_EQ(readFile(group), noted);
    }
    // A group read whole gains a line for an id added to it; its own lines keep their ends.
    writeFile(group, "5\r3\r9\r");
    ini->SetSpecFile("Possums");
    ini->FSpecIds.AddInt(2);
    ini->WriteUserProfile();
    EXPECT_EQ(readFile(group), QByteArray("2\r\n5\r3\r9\r"));
}

// ---- Window placement ----

TEST_F(SettingsTest, PlacementGoesToTheWindowAndComesBackOnlyOncePlaced)
{
    ini->FUserDir = makeUserDir(path("User"));
    // Placement is set by hand: state 0, x 5, width 640 and split 180.
    ini->FState = 0;
    ini->Fx = 5;
    ini->Fw = 640;
    ini->FMainSplitPos = 180;
    ini->UpdateData(); // not placed yet: nothing changes
    EXPECT_EQ(ini->Fw, 640);

    // DoStartUp hands the stored placement to the window through link.restored and sets FStartup.
    ini->DoStartUp();
    EXPECT_TRUE(ini->FStartup);
    EXPECT_EQ(link.restored.state, 0);
    EXPECT_EQ(link.restored.x, 5);
    EXPECT_EQ(link.restored.w, 640);
    EXPECT_EQ(link.restored.mainSplitPos, 180);

    // The fields of current in order: state, x, y, w, h and main split position, matching the
    // vector compared below.
    link.current = {0, 30, 40, 700, 500, 210};
    ini->UpdateData();
    EXPECT_EQ(
        (std::vector<int>{ini->FState, ini->Fx, ini->Fy, ini->Fw, ini->Fh, ini->FMainSplitPos}),
        (std::vector<int>{0, 30, 40, 700, 500, 210}));
    // With state 2, only state and split are taken, and the stored normal position and size stay
    // as they were.
    link.current = {2, 0, 0, 1280, 900, 220};
    ini->UpdateData(); // maximised: the normal position and size stay
    EXPECT_EQ(
        (std::vector<int>{ini->FState, ini->Fx, ini->Fy, ini->Fw, ini->Fh, ini->FMainSplitPos}),
        (std::vector<int>{2, 30, 40, 700, 500, 220}));

    // UpdateData also writes the Default group: 12 and 3 come out as 3 then 12, with CRLF ends.
    ini->FSpecIds.AddInt(12);
    ini->FSpecIds.AddInt(3);
    ini->UpdateData();
    EXPECT_EQ(readFile(path("User/SpecList/Default.ids")), QByteArray("3\r\n12\r\n"));
}

// ---- Derived paths ----

TEST_F(SettingsTest, DerivedPathsAndTheDirectoriesMadeOnDemand)
{
    // Non-ASCII folder names check that derived paths keep the text unchanged.
    ini->FUserDir = makeUserDir(path("Usér"));
    ini->FDataDir = path("Dàta");
    EXPECT_EQ(ini->GetHierarchyPath(), path("Dàta/Hierarchy"));
    EXPECT_EQ(ini->GetHairDefnPath(), path("Dàta/HairDefn"));
    EXPECT_EQ(ini->GetHairDataPath(), path("Dàta/HairData"));
    EXPECT_EQ(ini->GetUserDataPath(), path("Usér/UserData"));
    EXPECT_EQ(ini->GetDefaultURL(), path("Dàta/Learn/Vellora.htm"));
    // FLocationURL is taken relative to Data/Learn.
    ini->FLocationURL = "Using the key/Start.htm";
    EXPECT_EQ(ini->GetLocationURL(), path("Dàta/Learn/Using the key/Start.htm"));
    EXPECT_EQ(ini->GetHelpFile(), ini->FProgramPath + "/vellora.hlp");
    EXPECT_EQ(ini->GetTutorialFile(), ini->FProgramPath + "/tutorial.hlp");

    // Work and Export are created below the user folder the first time they are asked for.
    EXPECT_EQ(ini->GetWorkDir(), path("Usér/Work"));
    EXPECT_EQ(ini->GetExportDir(), path("Usér/Export"));
    EXPECT_TRUE(QFileInfo(path("Usér/Work")).isDir());
    EXPECT_TRUE(QFileInfo(path("Usér/Export")).isDir());
    // A set export folder is used and created if missing.
    ini->FExportDir = path("Reports");
    EXPECT_EQ(ini->GetExportDir(), path("Reports"));
    EXPECT_TRUE(QFileInfo(path("Reports")).isDir());

    EXPECT_EQ(ini->GetSpecListPath(), path("Usér/SpecList/Default.ids"));
    // GetInt3List gives an empty string until int3list.lst exists in SpecList.
    EXPECT_EQ(ini->GetInt3List(), "");
    writeFile(path("Usér/SpecList/int3list.lst"), "1 2 3\n");
    EXPECT_EQ(ini->GetInt3List(), path("Usér/SpecList/int3list.lst"));

    // A missing image folder falls back to the data folder, and the getter also stores that
    // fallback in FImagePath.
    ini->FImagePath = path("nowhere");
    EXPECT_EQ(ini->GetImagePath(), path("Dàta"));
    EXPECT_EQ(ini->FImagePath, path("Dàta"));
    // A missing import folder falls back to the user folder, while an existing one is kept.
    ini->FImportDir = path("nowhere");
    EXPECT_EQ(ini->GetImportDir(), path("Usér"));
    ini->FImportDir = path("Reports");
    EXPECT_EQ(ini->GetImportDir(), path("Reports"));
}

// ---- Scratch directories ----

TEST_F(SettingsTest, FlushingEmptiesTheScratchFolderButNeverFollowsALinkOutOfIt)
{
    ini->FUserDir = makeUserDir(path("User"));
    const QString scratch = path("User/PrivateDir");
    // Files outside the scratch folder that the links below point at; they must survive the flush.
    writeFile(path("Precious/keep.txt"), "keep");
    writeFile(path("precious.txt"), "keep");
    writeFile(scratch + "/a.tmp", "x");
    writeFile(scratch + "/.hidden", "x");
    writeFile(scratch + "/nested/deeper/b.tmp", "x");
    writeFile(scratch + "/nested/.c", "x");
    // A link to a folder, a link to a file and a broken link. The flush must remove the links
    // themselves without touching their targets.
    ASSERT_TRUE(QFile::link(path("Precious"), scratch + "/linkToDir"));
    ASSERT_TRUE(QFile::link(path("precious.txt"), scratch + "/nested/linkToFile"));
    ASSERT_TRUE(QFile::link(path("gone"), scratch + "/broken"));

    ini->FlushPrivateDir();
    EXPECT_TRUE(QFileInfo(scratch).isDir());
    // Hidden and system entries are listed too, so dot files must have been removed.
    EXPECT_TRUE(
        QDir(scratch)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .isEmpty());
    EXPECT_EQ(readFile(path("Precious/keep.txt")), QByteArray("keep"));
    EXPECT_EQ(readFile(path("precious.txt")), QByteArray("keep"));

    // FlushWorkDir empties Work, nested folders included.
    writeFile(path("User/Work/import/x.dat"), "x");
    ini->FlushWorkDir();
    EXPECT_TRUE(QDir(path("User/Work")).isEmpty());

    // A user directory without its scratch folder is left alone.
    QDir(scratch).removeRecursively();
    ini->FlushPrivateDir();
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

// A scratch folder that is itself a link would lead the emptying into the folder it points to.
TEST_F(SettingsTest, AScratchFolderThatIsALinkIsNeitherFollowedNorEmptied)
{
    ini->FUserDir = makeUserDir(path("User"));
    const QStringList names{"PrivateDir", "Work"};
    for (const QString& name : names) {
        // Each scratch folder is replaced by a link to a folder elsewhere that holds a file to
        // keep.
        QDir(path("User/" + name)).removeRecursively();
        writeFile(path("Elsewhere/" + name + "/precious.txt"), "keep");
        ASSERT_TRUE(QFile::link(path("Elsewhere/" + name), path("User/" + name)));
    }
    ini->FlushPrivateDir();
    ini->FlushWorkDir();
    // One error per linked folder, in PrivateDir then Work order, each naming the link's path.
    ASSERT_EQ(link.errors.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(readFile(path("Elsewhere/" + names[i] + "/precious.txt")), QByteArray("keep"));
        EXPECT_TRUE(QFileInfo(path("User/" + names[i])).isSymLink());
        EXPECT_TRUE(link.errors[i].contains(path("User/" + names[i])))
            << link.errors[i].toStdString();
    }
}

TEST_F(SettingsTest, NonAsciiDirectoriesRoundTripThroughTheProfile)
{
    ini->FUserDir = makeUserDir(path("Usér ü"));
    ini->ReadUserProfile();
    // SetUserDir and SetDataDir also add the folders to the recently used lists, which the profile
    // stores.
    ini->SetUserDir(ini->FUserDir);
    ini->SetDataDir("/srv/Dàta ö");
    ini->FExportDir = "/srv/Éxport";
    ini->WriteUserProfile();
    // A second TIniFiler reads the same profile, so the values must have gone through the file.
    TIniFiler back;
    back.initialise(&link);
    back.FUserDir = ini->FUserDir;
    back.ReadUserProfile();
    EXPECT_EQ(back.FDataDir, "/srv/Dàta ö");
    EXPECT_EQ(back.FExportDir, "/srv/Éxport");
    EXPECT_EQ(back.FSaveUserDirs, QStringList{ini->FUserDir});
    EXPECT_EQ(back.FSaveDataDirs, QStringList{"/srv/Dàta ö"});
}
