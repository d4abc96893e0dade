#include "TKeyData.h"

#include "EKeyUsage.h"
#include "TNameLookup.h"
#include "core/Common.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The messages are the program's own, written for its error box.
QString plain(const QString& message)
{
    QString text = message;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// The program's own messages about a directory ask the user to choose one in a dialog; here
// the directory looked at is named, with the option that names another.
void checkDir(const QString& what, const QString& dir, const QString& missing)
{
    const QString option = QStringLiteral("--%1 DIR").arg(what);
    if (dir.isEmpty())
        throw EKeyUsage(
            QStringLiteral("no %1 directory was found; name one with %2").arg(what, option));
    if (!QFileInfo(dir).isDir())
        throw EKeyUsage(QStringLiteral("the %1 directory %2 does not exist; name the one to use "
                                       "with %3")
                            .arg(what, dir, option));
    if (!missing.isEmpty())
        throw EKeyUsage(QStringLiteral("the %1 directory %2 has no %3; name a complete one with %4")
                            .arg(what, dir, QDir(dir).relativeFilePath(missing), option));
}

void checkUserDir(const QString& dir)
{
    checkDir(QStringLiteral("user"), dir, TIniFiler::MissingFromUserDir(dir));
}

void checkDataDir(const QString& dir)
{
    checkDir(QStringLiteral("data"), dir, TIniFiler::MissingFromDataDir(dir));
}

QString absolute(const QString& dir)
{
    return dir.isEmpty() ? dir : QFileInfo(dir).absoluteFilePath();
}
} // namespace

TKeyData::TKeyData() = default;

TKeyData::~TKeyData()
{
    if (FOpened)
        FSearch.CloseDataSets();
}

void TKeyData::Open(const QString& userDir, const QString& dataDir)
{
    const QString data = absolute(dataDir);
    FIniFiler.initialise(this);
    bool hasUserDir = false;
    try {
        hasUserDir = openUserDir(absolute(userDir));
        if (!data.isEmpty())
            FIniFiler.FDataDir = data;
        checkDataDir(FIniFiler.FDataDir.isEmpty() ? FIniFiler.DefaultDataDir()
                                                  : FIniFiler.FDataDir);
        FIniFiler.CheckDataDir();
    } catch (const EVelloraError& error) {
        throw EKeyUsage(plain(error.message()));
    }
    if (!hasUserDir)
        startWithoutUserDir();
    // Whatever the profile holds, the command line starts from an empty search; only the map
    // the user looks at places on is kept.
    FIniFiler.FMode = mdSearch;
    FIniFiler.FSelectLevelId = 0;
    FIniFiler.FExactMatch = 1;
    FIniFiler.FMismatches = 0;
    FIniFiler.DefaultSearch();
    // Starting the services opens the reference tables and nothing of the user directory. The
    // folders are all there by now, so a failure is a table that cannot be read.
    try {
        FDefnServer.initialise(this, &FIniFiler);
        FSearch.initialise(this, &FIniFiler, &FDefnServer);
    } catch (const EVelloraError& error) {
        throw EVelloraError(QStringLiteral("the data directory %1 cannot be read (%2); name a "
                                           "complete one with --data DIR")
                                .arg(FIniFiler.FDataDir, plain(error.message())));
    }
    FOpened = true;
}

// A directory named on the command line must be there; one found as the program finds it may
// not be yet, before the program's first start has made it. True when there is one, its profile
// read.
bool TKeyData::openUserDir(const QString& userDir)
{
    // Checked before the discovery, which would look elsewhere for a directory that is missing.
    if (!userDir.isEmpty())
        checkUserDir(userDir);
    FIniFiler.InitUserDir(userDir.isEmpty() ? QStringList() : QStringList{userDir});
    if (userDir.isEmpty() && !QFileInfo::exists(FIniFiler.FUserDir))
        return false;
    checkUserDir(FIniFiler.FUserDir);
    FIniFiler.CheckUserDir(false);
    // A profile that cannot be read leaves the defaults, with a warning.
    const qsizetype warnings = FWarnings.size();
    FIniFiler.ReadUserProfile();
    if (FWarnings.size() == warnings && QFileInfo::exists(FIniFiler.GetProfilePath()))
        FMapSource = TMapSource::Profile;
    return true;
}

void TKeyData::startWithoutUserDir()
{
    FUserDirLookedFor = FIniFiler.FUserDir;
    FNoUserDir = std::make_unique<QTemporaryDir>();
    if (!FNoUserDir->isValid())
        throw EVelloraError(QStringLiteral("there is no user directory yet and no scratch "
                                           "directory can be made in its place: %1")
                                .arg(FNoUserDir->errorString()));
    const QString dir = FNoUserDir->path();
    for (QString missing = TIniFiler::MissingFromUserDir(dir); !missing.isEmpty();
         missing = TIniFiler::MissingFromUserDir(dir)) {
        if (!QDir().mkdir(missing))
            throw EVelloraError(QStringLiteral("there is no user directory yet and the scratch "
                                               "directory %1 cannot be made in its place")
                                    .arg(missing));
    }
    FIniFiler.FUserDir = dir;
}

void TKeyData::ChooseMap(bool stateMap)
{
    FIniFiler.FLocStateMap = stateMap;
    FMapSource = TMapSource::Option;
}

QStringList TKeyData::groupNames()
{
    QStringList names{cDefault};
    // Filtered here: a name filter would compile a regular expression for one directory.
    const QStringList files = QDir(FIniFiler.GetSpecListDir()).entryList(QDir::Files);
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".ids"), Qt::CaseInsensitive))
            continue;
        const QString name = QFileInfo(file).completeBaseName();
        if (!equals(name, cDefault))
            names << name;
    }
    return names;
}

void TKeyData::UseGroup(const QString& name)
{
    if (!HasUserDir() && !name.isEmpty() && !equals(name, cDefault)) {
        const QString lookedFor =
            FUserDirLookedFor.isEmpty()
                ? QString()
                : QStringLiteral(" (there is none at %1)").arg(FUserDirLookedFor);
        throw EKeyUsage(
            QStringLiteral("no user folder yet: start vellora once or give --user DIR") +
            lookedFor);
    }
    const QStringList names = groupNames();
    TNameLookup lookup(QStringLiteral("species group"), false);
    for (int i = 0; i < names.size(); ++i)
        lookup.Add(i, names[i]);
    FGroup = name.isEmpty() ? cDefault : names.at(lookup.Find(name));
    FIniFiler.FSpecFile = cDefault;
    if (FGroup != cDefault)
        FIniFiler.SetSpecFile(FGroup);
}

void TKeyData::Match(bool listOnly)
{
    TSpeciesLoad load = listOnly ? TSpeciesLoad::ForMatch(FIniFiler) : TSpeciesLoad();
    // The group of every species is the reference table as it is now, not a file another run
    // may have left behind.
    load.ReferenceTable = FGroup == cDefault;
    // With no criterion every species of the table is in play, failing none: a list of them is
    // read as it is written, rather than held whole first.
    FWalkAll = listOnly && load.ReferenceTable && load.Features == 0 && FIniFiler.FMismatches >= 0;
    if (FWalkAll) {
        FWalkLoad = load;
        return;
    }
    FDefnServer.ResetSelectSpecies(load);
    if (load.ReferenceTable) {
        FIniFiler.FSpecIds.ClearList();
        FIniFiler.FSpecIds.SetSorted(true);
        for (const std::unique_ptr<TSpeciesItem>& item : Species().Items())
            FIniFiler.FSpecIds.AddInt(item->FId);
    }
    FDefnServer.ResetMatchSpecies();
    if (!load.Names)
        FDefnServer.ReadNamesInPlay();
}

int TKeyData::InPlayCount() const
{
    return FWalkAll ? FSearch.SpeciesCount() : FDefnServer.GetMatchCount();
}

void TKeyData::ForEachInPlay(const std::function<void(const TSpeciesItem&)>& each)
{
    if (FWalkAll) {
        FDefnServer.WalkReferenceSpecies(FWalkLoad, each);
        return;
    }
    for (const std::unique_ptr<TSpeciesItem>& item : Species().Items())
        if (!item->FHidden)
            each(*item);
}

TSpeciesList& TKeyData::Species() const
{
    return *FDefnServer.GetServer()->SpeciesLists()->FSelectList;
}

TSpeciesItem& TKeyData::FindSpecies(const QString& name) const
{
    const TSpeciesList& list = Species();
    TNameLookup lookup(QStringLiteral("species"), true, QStringLiteral("in group %1").arg(FGroup));
    for (int i = 0; i < list.Count(); ++i) {
        const TSpeciesItem& item = *list.Item(i);
        lookup.Add(item.FId, item.FLatin);
        lookup.Add(item.FId, item.FCommon);
    }
    return *Species().Find(lookup.Find(name));
}
