#pragma once

#include "core/TMainFormLink.h"
#include "settings/TSpecListService.h"

class TIniFiler;

// The match and selection service: owns the definitions dictionary and the database server.
class TDefnServer : public TSpecListService
{
public:
    TDefnServer() = default;
    ~TDefnServer() override = default;
    TDefnServer(const TDefnServer&) = delete;
    TDefnServer& operator=(const TDefnServer&) = delete;

    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler);
    void CheckUserDataTables();
    void ResetSelectSpecies();
    void ResetMatchSpecies();
    void CloseDataSets();

    bool CheckDefSpecFile(const QString& fName) override;
    void CreateDefSpecFile(const QString& fName) override;

protected:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
