#pragma once

#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "settings/TIniFiler.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;
class TSpeciesItem;
class TSpeciesList;

// The program's data as the command line reads it: the directories found as the program finds
// them, the profile read but never written, the databases opened and the species of one group
// loaded. Until the program has made a user directory, everything that needs only the reference
// data is still answered. Stands in for the main window towards the services: it redraws
// nothing, asks nothing and keeps their error boxes as warnings.
class TKeyData : public TMainFormLink
{
public:
    // Where the map the location is matched on was chosen.
    enum class TMapSource
    {
        Default,
        Profile,
        Option
    };

    TKeyData();
    ~TKeyData() override;

    // userDir and dataDir, when not empty, take the place of the ones found. Raises EKeyUsage
    // when a directory named cannot be found or lacks one of its folders, and EVelloraError when
    // the reference tables cannot be read. A user directory that is found but does not exist yet
    // is not needed: the run goes on without one.
    void Open(const QString& userDir, const QString& dataDir);
    // Chooses the group of species; an empty name is the group of every reference species.
    // Matching starts exact with no criterion set. Any other group than that one needs a user
    // directory. The species are loaded by Match, so that criteria set in between cost no pass
    // of their own and tell what the load reads.
    void UseGroup(const QString& name);
    // Loads the species of the group and matches them against the criteria set. With
    // listOnly, each species is read only as far as a list of the species in play needs: the
    // fields of the criteria set, and the names of the species in play; when every species of
    // the reference table is in play, none is loaded and ForEachInPlay reads them as it goes.
    void Match(bool listOnly);
    // The species in play after Match, and each of them in id order (for a list, after Match
    // with listOnly): the item handed over lasts until each returns.
    int InPlayCount() const;
    void ForEachInPlay(const std::function<void(const TSpeciesItem&)>& each);
    QString Group() const { return FGroup; }
    bool HasUserDir() const { return !FNoUserDir; }
    // The map is the profile's, as the program's Search and Look use it, until an option
    // chooses one.
    void ChooseMap(bool stateMap);
    TMapSource MapSource() const { return FMapSource; }

    // Finds a species of the group by its Latin or common name or its id.
    TSpeciesItem& FindSpecies(const QString& name) const;
    TSpeciesList& Species() const;

    TIniFiler& IniFiler() { return FIniFiler; }
    const TIniFiler& IniFiler() const { return FIniFiler; }
    TDefnServer& DefnServer() { return FDefnServer; }
    TSearchDefnServer& Search() { return FSearch; }
    QStringList Warnings() const { return FWarnings; }

    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { FWarnings << text; }

private:
    QStringList groupNames();
    bool openUserDir(const QString& userDir);
    void startWithoutUserDir();

    // Set when there is no user directory: an empty stand-in for the run, which the services
    // open as they open a user directory and which goes with the run, after them.
    std::unique_ptr<QTemporaryDir> FNoUserDir;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TSearchDefnServer FSearch;
    QString FGroup;
    QStringList FWarnings;
    QString FUserDirLookedFor;
    bool FOpened = false;
    TMapSource FMapSource = TMapSource::Default;
    // Set by a Match for a list of every reference species, which nothing loaded.
    bool FWalkAll = false;
    TSpeciesLoad FWalkLoad;
};
