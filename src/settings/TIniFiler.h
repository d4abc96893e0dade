#pragma once

#include "TEditSettor.h"
#include "TStoredSettings.h"
#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QString>
#include <QStringList>

class TIniFile;
class TProfileExchange;
class TSpecListService;

// The one settings object of the running program: the directories it works in, the layout of
// the main window, the search criteria, the selection, the species group and the options of
// each mode. It finds and checks the data and user directories, keeps the user profile
// "userprofile.ini" in the user directory, and records where the user directory is in the
// machine-wide "vellora.ini".
class TIniFiler : public TStoredSettings
{
public:
    // The most mismatches a species may be allowed: one short of every criterion.
    static constexpr int cMaxMismatches = 9;

    TIniFiler() = default;
    TIniFiler(const TIniFiler&) = delete;
    TIniFiler& operator=(const TIniFiler&) = delete;

    void initialise(TMainFormLink* mainForm);
    void SetDefaults();
    // Clears the nine feature criteria and both location criteria.
    void DefaultSearch();

    // The settings object does not own the service; the main window sets it once it exists.
    void SetSpecListService(TSpecListService* service) { FSpecListService = service; }

    // An unreadable profile is reported to the user and leaves the defaults in place.
    void ReadUserProfile();
    // Writes only a profile that was read, or deliberately created, in this run: otherwise the
    // defaults would replace the user's own settings.
    void WriteUserProfile();
    // The user directory recorded in the machine-wide file at path; empty if none.
    static QString ReadIniFile(const QString& path);
    void WriteIniFile();

    // The update codes for which this object (a changed copy) differs from other (in use).
    TByteSet Equals(const TIniFiler& other) const;
    // Takes over every stored setting of other; not the main window, the start-up flag, the
    // error kind or whether the machine-wide file can be written.
    void assign(const TIniFiler* other);

    // Set a location criterion together with its coded single bit.
    void SetLocState(TLocation loc);
    void SetLocRegion(TLocation loc);

    static int PackLevelId(TLevelType levelType, int id);
    static void UnPackLevelId(int levelId, TLevelType& levelType, int& id);
    void SetSelectLevelId(int levelId) { FSelectLevelId = levelId; }
    TLevelType GetSelectLevel() const;
    int GetSelectId() const;

    // Window placement: DoStartUp restores it, UpdateData takes it back (with the current
    // species group's list file) before the profile is written.
    void DoStartUp();
    void UpdateData();

    // Derived paths. The getters that create their directory raise when it is missing and
    // cannot be made.
    QString GetHierarchyPath() const;
    QString GetHairDefnPath() const;
    QString GetHairDataPath() const;
    QString GetLearnDataPath() const;
    QString GetUserDataPath() const;
    QString GetImagePath();
    QString GetImportDir() const;
    QString GetExportDir() const;
    QString GetWorkDir() const;
    QString GetPrivateDir() const;
    QString GetSpecListDir() const;
    QString GetSpecListPath() const;
    QString GetInt3List() const;
    QString GetHelpFile() const;
    QString GetTutorialFile() const;
    QString GetEditTutFile() const;
    QString GetDefaultURL() const;
    QString GetLocationURL() const;
    QString GetProfilePath() const;

    // The folder that stands for the Windows directory: it holds "vellora.ini".
    static QString GetWindowsDir();
    static QString GetIniFilePath();
    // The user directory proposed when none is known.
    static QString DefaultUserDir();
    // The data directory beside the program, or the installed one.
    QString DefaultDataDir() const;

    // Finds the candidate user directory from the first program parameter, the environment,
    // the machine-wide file or the default; true when there is one.
    bool InitUserDir();
    bool InitUserDir(const QStringList& params);
    // Checks the user directory, reads the profile and checks the data directory; on a failure
    // the paths dialog gets one chance to repair them, otherwise the failure propagates.
    void ReadPathsAndData(bool make);
    bool CheckUserDir(bool make);
    bool CreateUserDir(const QString& path);
    bool CheckDataDir();
    // The first of the things a user or data directory must hold that dir lacks, as its path;
    // empty when nothing is missing. The checks above report the same path.
    static QString MissingFromUserDir(const QString& dir);
    static QString MissingFromDataDir(const QString& dir);
    void ResetPathsAndData(const QString& lastError);
    void SetDirs(int which, const QString& prompt);
    bool EditDirectories(int which, const QString& prompt);
    static bool IsValidPath(const QString& dir, bool make, QString& error);
    void SetDataDir(const QString& dir);
    void SetUserDir(const QString& dir);

    // Recently used directories: newest first, no two equal, at most cMaxSaveDirs - 1.
    static void UpdateSaveDirs(QStringList& list, const QString& dir);
    static void SaveDirsFromString(QStringList& list, const QString& text);
    static QString SaveDirsToString(const QStringList& list);

    void UpdateSpecListFile(bool useDefault);
    void SetSpecFile(const QString& name);

    // Empty the scratch directories. One that is a symbolic link is left alone, and the user
    // is told, since emptying it would delete files outside the user directory.
    void FlushPrivateDir();
    void FlushWorkDir();
    // Deletes everything inside dir but not dir itself. Symbolic links are removed as links:
    // nothing outside dir is ever touched. False, with nothing deleted, when dir is itself a
    // symbolic link.
    static bool DeleteDirTree(const QString& dir);

    TEditSettor FEditSettor;
    TErrorType FErrorType = etNone;
    TMainFormLink* FMainForm = nullptr;
    bool FWriteToWindows = true;
    bool FStartup = false;

private:
    void Exchange(TProfileExchange& io);
    void ExchangeFont(TProfileExchange& io, const QString& prefix, QFont& font, QColor& color,
                      int defaultSize, const QString& defaultStyle);
    QString userPath(const QString& sub) const;
    QString specListPathOf(const QString& group) const;
    void readSpecIds();
    [[noreturn]] void failUserDir(const QString& message);
    [[noreturn]] void failDataDir(const QString& message);
    bool programOnNetwork() const;
    void flushScratchDir(const QString& dir, const QString& who);

    TSpecListService* FSpecListService = nullptr;
    // Whether the profile was read, or created, in this run; a profile never read is never
    // written over.
    bool FProfileLoaded = false;
    // Whether FSpecIds holds the whole group file; after a bad line it holds only the entries
    // before it, and after a line with more than its number it lacks that text: writing it
    // back would delete the rest of the group.
    bool FSpecIdsWhole = true;
};
