#include "TExpOptForm.h"

#include "core/Vocabulary.h"

TExpOptForm::TExpOptForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ExpOptForm");
    setWindowTitle("Print and save species information");
    setProperty("helpContext", cHelpPrint);
}

void TExpOptForm::initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer,
                             TDefnServer* defnServer)
{
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    FDefnServer = defnServer;
}
