#include "TBaseDefnServer.h"

void TBaseDefnServer::initialise(TMainFormLink* MainForm, TIniFiler* iniFiler,
                                 TDefnServer* defnServer)
{
    FMainForm = MainForm;
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
}
