#pragma once

#include "core/TMainFormLink.h"

class TIniFiler;

// The match and selection service: owns the definitions dictionary and the database server.
class TDefnServer
{
public:
    TDefnServer() = default;
    virtual ~TDefnServer() = default;
    TDefnServer(const TDefnServer&) = delete;
    TDefnServer& operator=(const TDefnServer&) = delete;

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler);
    void CheckUserDataTables();
    void ResetSelectSpecies();
    void ResetMatchSpecies();
    void CloseDataSets();

protected:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
