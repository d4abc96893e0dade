#pragma once

#include "core/TMainFormLink.h"

class TIniFiler;
class TDefnServer;

// What every mode's definition server shares: the settings, the service and the main form.
class TBaseDefnServer
{
public:
    TBaseDefnServer() = default;
    virtual ~TBaseDefnServer() = default;
    TBaseDefnServer(const TBaseDefnServer&) = delete;
    TBaseDefnServer& operator=(const TBaseDefnServer&) = delete;

    virtual void initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefnServer* defnServer);
    virtual void CloseDataSets() {}

    TMainFormLink* MainForm() const { return FMainForm; }
    TIniFiler* IniFiler() const { return FIniFiler; }
    TDefnServer* DefnServer() const { return FDefnServer; }

protected:
    TMainFormLink* FMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TDefnServer* FDefnServer = nullptr;
};
