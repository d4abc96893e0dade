#pragma once

#include "core/TIntList.h"
#include "core/TMainFormLink.h"
#include "data/TSpeciesLoad.h"
#include "settings/TSpecListService.h"

#include <QString>
#include <functional>
#include <memory>

class TDefn;
class TIniFiler;
class TServer;
class TSpeciesItem;
class TTable;

// The match and selection service: owns the definitions dictionary and the database server,
// keeps the species of the current group and which of them match the search, writes the list
// files of species groups and makes sure the user database has its tables.
class TDefnServer : public TSpecListService
{
public:
    TDefnServer();
    ~TDefnServer() override;
    TDefnServer(const TDefnServer&) = delete;
    TDefnServer& operator=(const TDefnServer&) = delete;

    // Creates the dictionary and opens the databases; on failure nothing is kept.
    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler);

    // Rebuilds the species of the group from the reference and the user's species tables, read
    // as far as the load asks (the user's species always with their names); the match is left
    // to ResetMatchSpecies.
    void ResetSelectSpecies(const TSpeciesLoad& load = {});
    // Reads the names of the species in play after a load without names; those a load for the
    // species in play alone read already are not read again.
    void ReadNamesInPlay();
    // Hands each reference species, read as far as the load asks, to each in id order, keeping
    // none: for a list of every species that need not hold them all at once.
    void WalkReferenceSpecies(const TSpeciesLoad& load,
                              const std::function<void(const TSpeciesItem&)>& each);
    // Recomputes the match; in Look mode a selected species that no longer matches is
    // deselected unless every species is shown.
    void ResetMatchSpecies();
    int GetMatchCount() const;
    bool SelectIdNotFound() const;
    void AddUserNotes(int levelid);

    bool CheckDefSpecFile(const QString& fName) override;
    void CreateDefSpecFile(const QString& fName) override;
    // The species of the group "Default": every species of the reference species table.
    TIntList AllSpeciesIds();
    // Writes the ids of the matching species to the group file fName; false, and no file, when
    // the group has no species.
    bool CreateSpecListFile(const QString& fName);

    bool HasTable(const QString& DatabaseName, const QString& TableName);
    // Creates the user's "Twain" and "UserNotes" tables when they are missing, and gives a
    // "Twain" table of an earlier version the fields it lacks.
    bool CheckUserDataTables();
    static void CreateTwainTable(TTable& table);
    static void CreateUserNotesTable(TTable& table);

    void CloseDataSets();

    TServer* GetServer() const { return FServer.get(); }
    TDefn* GetDefn() const { return FDefn.get(); }

private:
    void UpgradeTwainTable(TTable& table);

    TMainFormLink* FMainForm = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;     // not owned
    std::unique_ptr<TDefn> FDefn;
    std::unique_ptr<TServer> FServer;
};
