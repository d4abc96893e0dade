/*
 * Search mode's server: it resets the settings' criteria before rematching, and words the summary
 * through FDefnStrings.
 */
#include "TSearchDefnServer.h"

#include "TDefnServer.h"
#include "looksrc/TDefnStrings.h"
#include "settings/TIniFiler.h"

void TSearchDefnServer::DefaultSearch()
{
    FIniFiler->DefaultSearch();
    FDefnServer->ResetMatchSpecies();
}

QString TSearchDefnServer::GetDefnString()
{
    return FDefnStrings->ToSearchString();
}
