#include "TLookForm.h"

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
