#pragma once

#include "data/TBaseDefnServer.h"

#include <memory>

class TTable;

// The tables a server of species notes reads: the reference notes, the user's own notes and a
// reference image table bound to the hair-data database, created with the server and closed
// with its other data sets.
class TNotesDefnServer : public TBaseDefnServer
{
public:
    TNotesDefnServer();
    ~TNotesDefnServer() override;

    void initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefnServer* defnServer) override;
    void CloseDataSets() override;

protected:
    // Opens the table on its first use; an open table keeps its place.
    static void OpenTable(TTable& table);

    std::unique_ptr<TTable> FNotesTable;
    std::unique_ptr<TTable> FUserNotesTable;
    std::unique_ptr<TTable> FImageTable;
};
