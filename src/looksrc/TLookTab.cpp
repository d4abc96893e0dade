/*
 * Hands the server to the base tab and also keeps it typed as a Look server for the Look pages.
 */
#include "TLookTab.h"

#include "TLookDefnServer.h"

void TLookTab::initialise(QWidget* form, TLookDefnServer* lookDefnServer)
{
    TBaseTab::initialise(form, lookDefnServer);
    FLookDefnServer = lookDefnServer;
}
