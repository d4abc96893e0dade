/*
 * Drives the owned TServer to keep the current group's species and their match. ResetSelectSpecies
 * refills the select list from the reference species table and then from any user species table,
 * and ResetMatchSpecies marks which of those species are hidden. Group files are written from that
 * list or from every reference id, and the user database is given its Twain and UserNotes tables.
 * initialise must succeed before any method that reaches FServer is called.
 */
#include "TDefnServer.h"

#include "TServer.h"
#include "TSqlStatements.h"
#include "TTableLayouts.h"
#include "TTableUpgrade.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "core/TIntList.h"
#include "core/Vocabulary.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "settings/TIniFiler.h"

#include <algorithm>

namespace {
const QString cSpecies = QStringLiteral("species");

TIntList sortedList()
{
    TIntList list;
    list.SetSorted(true);
    return list;
}
} // namespace

TDefnServer::TDefnServer() = default;

TDefnServer::~TDefnServer() = default;

void TDefnServer::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler)
{
    FIniFiler = iniFiler;
    FMainForm = mainForm;
    try {
        // The dictionary comes first because the server is initialised with it; if either step
        // throws, both are dropped and the error goes on to the caller.
        FDefn = std::make_unique<TDefn>();
        FDefn->initialise(iniFiler);
        FServer = std::make_unique<TServer>();
        FServer->initialise(mainForm, iniFiler, FDefn.get());
    } catch (...) {
        FServer.reset();
        FDefn.reset();
        throw;
    }
}

void TDefnServer::ResetSelectSpecies(const TSpeciesLoad& load)
{
    // The lists are cleared first because FillSelectQuery skips ids already in the select list, so
    // records left from an earlier load would otherwise stay in place of the new ones.
    FServer->SpeciesLists()->ClearLists();
    const bool userTable = !load.ReferenceTable && HasTable(cUserDataDb, cSpecies);
    TSpeciesLoad reference = load;
    // Example: with load.InPlayOnly set and a user species table present, the reference table is
    // read whole rather than only its species in play.
    reference.InPlayOnly = load.InPlayOnly && !userTable;
    // The species read then are the species in play, named as they are read.
    reference.Names = load.Names || reference.InPlayOnly;
    FServer->FillSelectQuery(cHierarchyDb, reference);
    if (!userTable)
        return;
    // The names are later read from the reference table alone.
    TSpeciesLoad user = reference;
    user.Names = true;
    // The user's records pass the same group filter after the reference ones, so for an id in both
    // tables the reference record is the one kept.
    FServer->FillSelectQuery(cUserDataDb, user);
}

void TDefnServer::ReadNamesInPlay()
{
    FServer->FillNamesInPlay(cHierarchyDb);
}

void TDefnServer::WalkReferenceSpecies(const TSpeciesLoad& load,
                                       const std::function<void(const TSpeciesItem&)>& each)
{
    FServer->WalkSpecies(cHierarchyDb, load, each);
}

void TDefnServer::ResetMatchSpecies()
{
    TSpeciesLists& lists = *FServer->SpeciesLists();
    lists.FillHiddenList();
    // Example: in Look mode with FShowAll 0 and selected id 17 now in the hidden list, the
    // selection is set to 0; with FShowAll nonzero it stays.
    if (FIniFiler->FMode == mdLook && FIniFiler->FShowAll == 0 &&
        lists.FHiddenList->InList(FIniFiler->FSelectLevelId) >= 0)
        FIniFiler->SetSelectLevelId(0);
}

int TDefnServer::GetMatchCount() const
{
    const TSpeciesLists& lists = *FServer->SpeciesLists();
    // Example: 40 species in the group with 15 of them hidden gives 25.
    return lists.FSelectList->Count() - lists.FHiddenList->Count();
}

bool TDefnServer::SelectIdNotFound() const
{
    // When every species is shown, a hidden species is still on view, so the selection always
    // counts as found.
    if (FIniFiler->FShowAll != 0)
        return false;
    return FServer->SpeciesLists()->FHiddenList->InList(FIniFiler->FSelectLevelId) >= 0;
}

void TDefnServer::AddUserNotes(int levelid)
{
    FServer->InsertIfNot(cUserDataDb, QStringLiteral("UserNotes"), levelid);
}

bool TDefnServer::CheckDefSpecFile(const QString& fName)
{
    TIntList ids;
    ids.ReadFromFile(fName);
    TTable table(FServer->Session(), cHierarchyDb, cSpecies);
    table.Open();
    // Only the counts are compared, not the ids: a file of 120 ids against a table of 121 records
    // is rewritten with every id and false comes back, while equal counts leave the file untouched
    // and give true.
    const bool same = table.RecordCount() == ids.Count();
    table.Close();
    if (!same)
        CreateDefSpecFile(fName);
    return same;
}

void TDefnServer::CreateDefSpecFile(const QString& fName)
{
    AllSpeciesIds().WriteToFile(fName);
}

TIntList TDefnServer::AllSpeciesIds()
{
    // Only the ids are read: the whole records of every species cost several times as much.
    TIntList ids = sortedList();
    TQuery query(FServer->Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetStatement(TSqlStatements::SelectSpeciesIds());
    query.SetUniDirectional(true);
    query.Open();
    const TField& id = query.FieldByName(QStringLiteral("id"));
    for (query.First(); !query.Eof(); query.Next())
        ids.AddInt(id.AsInteger());
    return ids;
}

bool TDefnServer::CreateSpecListFile(const QString& fName)
{
    // The group name becomes a file name inside the species-group directory and nowhere else.
    if (btrim(fName).isEmpty() || !CheckValidFileName(fName))
        throw EVelloraError(
            QStringLiteral("TDefnServer.CreateSpecListFile: \"%1\" is not a valid group name")
                .arg(fName));
    const TSpeciesList& select = *FServer->SpeciesLists()->FSelectList;
    // A group whose species are all hidden still gets a file, holding no ids; only an empty group
    // returns false.
    if (select.Count() == 0)
        return false;
    TIntList ids = sortedList();
    for (int i = 0; i < select.Count(); ++i) {
        if (!select.GetHiddenIndex(i))
            ids.AddInt(select.GetId(i));
    }
    ids.WriteToFile(FIniFiler->GetSpecListDir() + QLatin1Char('/') + fName + cIds);
    return true;
}

bool TDefnServer::HasTable(const QString& DatabaseName, const QString& TableName)
{
    const QStringList names = FServer->Session().GetTableNames(DatabaseName);
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return equals(name, TableName); });
}

bool TDefnServer::CheckUserDataTables()
{
    TTable table(FServer->Session());
    table.SetDatabaseName(cUserDataDb);
    // An existing Twain table is never rebuilt, only given the fields the current layout adds; the
    // one TTable bound to the user database serves every step.
    if (!HasTable(cUserDataDb, QStringLiteral("Twain")))
        CreateTwainTable(table);
    else
        UpgradeTwainTable(table);
    if (!HasTable(cUserDataDb, QStringLiteral("UserNotes")))
        CreateUserNotesTable(table);
    // True comes back even when the upgrade failed, since that failure is shown to the user and
    // not thrown.
    return true;
}

void TDefnServer::UpgradeTwainTable(TTable& table)
{
    // The recorded images stay usable without the new fields, so a table that cannot gain them
    // is reported and the program goes on; measuring on it later says why it cannot be kept.
    try {
        TTableUpgrade::AddMissingFields(table, TTableLayouts::Twain());
    } catch (const std::exception& error) {
        FMainForm->ShowError(QStringLiteral("TDefnServer.CheckUserDataTables\r\n%1")
                                 .arg(QString::fromUtf8(error.what())));
    }
}

void TDefnServer::CreateTwainTable(TTable& table)
{
    TTableLayouts::CreateTable(table, TTableLayouts::Twain());
}

void TDefnServer::CreateUserNotesTable(TTable& table)
{
    TTableLayouts::CreateTable(table, TTableLayouts::UserNotes());
}

void TDefnServer::CloseDataSets()
{
    FServer->CloseDataSets();
}
