#include "TSearchForm.h"

#include "core/Vocabulary.h"

TSearchForm::TSearchForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchForm");
    setProperty("helpContext", cHelpSearch);
}

void TSearchForm::initialise(TMainFormLink* mainForm, TSearchDefnServer* searchDefnServer,
                             TTwainDefnServer* twainDefnServer, QToolBar*, TIniFiler* iniFiler,
                             QToolBar*)
{
    FMainForm = mainForm;
    FSearchDefnServer = searchDefnServer;
    FTwainDefnServer = twainDefnServer;
    FIniFiler = iniFiler;
}
