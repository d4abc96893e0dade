#include "TImportSpeciesForm.h"

#include "core/Vocabulary.h"

TImportSpeciesForm::TImportSpeciesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ImportSpeciesForm");
    setWindowTitle("Select species to Import");
    setProperty("helpContext", cHelpImport);
}

void TImportSpeciesForm::initialise(TIniFiler* iniFiler, TDefnServer* defnServer)
{
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
}
