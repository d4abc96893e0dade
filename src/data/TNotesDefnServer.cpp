/*
 * Adds the reference notes, user notes and image tables to the base definition server; they are
 * built on the session of the server the base reaches and closed after the base's own data sets.
 */
#include "data/TNotesDefnServer.h"

#include "core/Common.h"
#include "data/TServer.h"
#include "platform/TTable.h"

TNotesDefnServer::TNotesDefnServer() = default;

TNotesDefnServer::~TNotesDefnServer() = default;

void TNotesDefnServer::initialise(TMainFormLink* MainForm, TIniFiler* iniFiler,
                                  TDefnServer* defnServer)
{
    TBaseDefnServer::initialise(MainForm, iniFiler, defnServer);
    // The base initialise runs first because the session comes from the server reached through it.
    TSession& session = GetServer()->Session();
    try {
        FNotesTable = std::make_unique<TTable>(session, cHairDataDb, QStringLiteral("Notes"));
        FUserNotesTable =
            std::make_unique<TTable>(session, cUserDataDb, QStringLiteral("UserNotes"));
        FImageTable = std::make_unique<TTable>(session);
        FImageTable->SetDatabaseName(cHairDataDb);
    } catch (...) {
        // All three are dropped on failure, and CloseDataSets skips null tables.
        FNotesTable.reset();
        FUserNotesTable.reset();
        FImageTable.reset();
        throw;
    }
}

void TNotesDefnServer::OpenTable(TTable& table)
{
    if (!table.Active())
        table.Open();
}

void TNotesDefnServer::CloseDataSets()
{
    TBaseDefnServer::CloseDataSets();
    for (TTable* table : {FNotesTable.get(), FUserNotesTable.get(), FImageTable.get()})
        if (table)
            table->Close();
}
