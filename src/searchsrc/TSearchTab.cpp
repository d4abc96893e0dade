/*
 * Gives a Search page its server, and a default answer for feature lookups.
 */
#include "TSearchTab.h"

#include "data/TSearchDefnServer.h"

void TSearchTab::initialise(QWidget* form, TSearchDefnServer* searchDefnServer)
{
    TBaseTab::initialise(form, searchDefnServer);
    FSearchDefnServer = searchDefnServer;
}

bool TSearchTab::ShowFeature(TDiagFeature)
{
    // A page that does not override this has no place for any feature.
    return false;
}
