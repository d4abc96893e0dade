#pragma once

#include "core/TIntList.h"
#include "core/TMainFormLink.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesLists.h"
#include "data/TSpeciesLoad.h"
#include "platform/TDatabase.h"
#include "platform/TQuery.h"
#include "platform/TSession.h"
#include "platform/TSqlStatement.h"
#include "platform/TTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class TDataSet;
class TDefn;
class TIniFiler;

// The program's connection to its data: the store session, the five named databases, a table
// and a query for reuse, and the species of the current group with the hidden flags of the last
// match.
class TServer
{
public:
    TServer() = default;
    ~TServer() = default;
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;

    // Opens the databases in the directories the settings give; on failure nothing stays open.
    void initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefn* defn);
    // Reopens every database in the current directories; reports a failure itself.
    void RefreshDatabases();
    // Closes every open table and query of the five databases; reports a failure itself.
    void CloseDataSets();

    // Appends the species of the group that the database holds and the list does not yet,
    // read as far as the load asks (of the species in play only, when it asks so).
    void FillSelectQuery(const QString& DataBaseName, const TSpeciesLoad& load = {});
    // Reads the names of the species in play that have none yet from the database's species
    // table.
    void FillNamesInPlay(const QString& DataBaseName);
    // Hands each species of the database's table, read as far as the load asks, to each in id
    // order without keeping any: the item handed over lasts until each returns.
    void WalkSpecies(const QString& DataBaseName, const TSpeciesLoad& load,
                     const std::function<void(const TSpeciesItem&)>& each);
    // A species item from the current record of a species table or query; the optional
    // variation fields read as 0 when the record has none.
    std::unique_ptr<TSpeciesItem> createSpeciesItem(const TDataSet& query) const;
    // Adds a record holding only the id unless the table has one with that id.
    void InsertIfNot(const QString& dName, const QString& tName, int Id);
    // "id=name" for every reference species, or with user = 1 only those in specIds; the
    // common name when comName is not 0, else the Latin name.
    void GetSpeciesNames(int user, int comName, QStringList& sl, const TIntList& specIds);

    TSession& Session() { return FSession; }
    TSpeciesLists* SpeciesLists() const { return FSpeciesLists.get(); }

private:
    struct TDatabaseSlot
    {
        const QString* Name;
        std::unique_ptr<TDatabase> TServer::*Database;
        QString (TIniFiler::*Directory)() const;
    };
    static const std::array<TDatabaseSlot, 5>& databaseSlots();
    void setPrivateDir();
    void report(const char* operation, const std::exception& error) const;
    void freeDatabases();
    struct TQueryCleanUp;
    // Opens the shared query on the statement, to be read once from first to last record.
    void openForward(const QString& DataBaseName, const TSqlStatement& statement);
    // The fields of the database's species table.
    QStringList speciesFields(const QString& DataBaseName);
    // The statement that reads the database's species as far as the load asks.
    TSqlStatement selectSpecies(const QString& DataBaseName, const TSpeciesLoad& load);

    TDefn* FDefn = nullptr;             // not owned
    TMainFormLink* FMainForm = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;     // not owned
    // Declared first so that it outlives every database and data set bound to it.
    TSession FSession;
    std::unique_ptr<TDatabase> FHierarchyDb;
    std::unique_ptr<TDatabase> FHairDefnDb;
    std::unique_ptr<TDatabase> FUserDataDb;
    std::unique_ptr<TDatabase> FHairDataDb;
    std::unique_ptr<TDatabase> FLearnDataDb;
    std::unique_ptr<TTable> FTable;
    std::unique_ptr<TQuery> FQuery;
    std::unique_ptr<TSpeciesLists> FSpeciesLists;
};
