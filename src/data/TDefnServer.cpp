#include "TDefnServer.h"

void TDefnServer::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
}

// The databases, the species lists and the match arrive with the data services work.
void TDefnServer::CheckUserDataTables() {}

void TDefnServer::ResetSelectSpecies() {}

void TDefnServer::ResetMatchSpecies() {}

void TDefnServer::CloseDataSets() {}

// Shells until the reference species table can be read: the "Default" group file is then
// checked against and rebuilt from it. Until then the file is left as it is.
bool TDefnServer::CheckDefSpecFile(const QString&)
{
    return true;
}

void TDefnServer::CreateDefSpecFile(const QString&) {}
