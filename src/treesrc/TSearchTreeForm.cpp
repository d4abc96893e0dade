#include "TSearchTreeForm.h"

#include "core/Vocabulary.h"

TSearchTreeForm::TSearchTreeForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchTreeForm");
}

void TSearchTreeForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler,
                                 TTreeDefnServer* treeDefnServer)
{
    FMainForm = mainForm;
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
}

void TSearchTreeForm::FocusTree()
{
    setFocus();
}

QString TSearchTreeForm::GetSelectedName() const
{
    return cVellora;
}
