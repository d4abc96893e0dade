#include "TLookForm.h"

#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

TLookForm::TLookForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LookForm");
    setProperty("helpContext", cHelpLook);
}

void TLookForm::initialise(TMainFormLink* mainForm, TLookDefnServer* lookDefnServer,
                           TTwainDefnServer* twainDefnServer, QToolBar*, TIniFiler* iniFiler,
                           QToolBar*)
{
    FMainForm = mainForm;
    FLookDefnServer = lookDefnServer;
    FTwainDefnServer = twainDefnServer;
    FIniFiler = iniFiler;
}

void TLookForm::EnterMode(bool)
{
    // Search mode parks "Show all"; the tree shows Look mode's choice again.
    FMainForm->UpdateDisplay({cUpdateTree, cOptShowAll});
    show();
}
