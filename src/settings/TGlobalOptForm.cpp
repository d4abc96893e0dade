#include "TGlobalOptForm.h"

#include "core/Vocabulary.h"

TGlobalOptForm::TGlobalOptForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GlobalOptForm");
    setWindowTitle("Global Options");
    setProperty("helpContext", cHelpGlobalDlg);
}

void TGlobalOptForm::Initialise(TMainFormLink* mainForm, TIniFiler* iniFiler)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
}
