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
