/*
 * Builds settings, a definition server and a search of its own for one species group, so that a
 * publish reads the group's data without touching what the windows use, and tears them down again.
 */
#include "TWebKeyServices.h"

#include "TWebKeyData.h"
#include "data/TServer.h"

TWebKeyServices::TWebKeyServices(TMainFormLink& mainForm, const QString& dataDir,
                                 const QString& userDir, const QString& group)
{
    FIniFiler.initialise(&mainForm);
    FIniFiler.FDataDir = dataDir;
    FIniFiler.FUserDir = userDir;
    FIniFiler.FMode = mdSearch;
    FIniFiler.FExactMatch = 1;
    FIniFiler.FMismatches = 0;
    FIniFiler.FLocStateMap = true;
    FIniFiler.DefaultSearch();
    FDefnServer.initialise(&mainForm, &FIniFiler);
    FIniFiler.SetSpecListService(&FDefnServer);
    FIniFiler.FSpecFile = cDefault;
    FIniFiler.UpdateSpecListFile(false);
    FIniFiler.SetSpecFile(group);
    FDefnServer.ResetSelectSpecies();
    FDefnServer.ResetMatchSpecies();
    FSearch.initialise(&mainForm, &FIniFiler, &FDefnServer);
    FData = std::make_unique<TWebKeyData>(mainForm, FIniFiler, FDefnServer, FSearch);
}

TWebKeyServices::~TWebKeyServices()
{
    // The data goes first because it holds references to the filer, the definition server and the
    // search that are closed after it.
    FData.reset();
    FSearch.CloseDataSets();
    FDefnServer.GetServer()->CloseDataSets();
}
